#pragma once

#include "tools/defect/MeshDefects.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Mavix::Graphics {

// Each welded vertex's active faces, as offsets (one more than the vertices)
// and a flat list.
struct VertexFaces {
    std::vector<uint32_t> offset;
    std::vector<uint32_t> faces;
};

// Pairs of active faces whose triangles cross, decided by CGAL's exact
// predicates. Faces that only touch where the welded mesh joins them (a
// shared welded corner or edge) are not counted. `vertexFaces`, when given,
// lists the active faces about each welded vertex; else the search lists them.
std::vector<std::pair<uint32_t, uint32_t>> FindSelfIntersections(const IO::QvmTriMesh& mesh, const WeldedMesh& welded,
                                                                 const std::vector<uint8_t>& active,
                                                                 const VertexFaces* vertexFaces = nullptr);

} // namespace Mavix::Graphics
