#pragma once

#include "tools/defect/MeshDefects.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Mavix::Graphics {

// Pairs of active faces whose triangles cross, decided by CGAL's exact
// predicates. Faces that only touch where the welded mesh joins them (a
// shared welded corner or edge) are not counted.
std::vector<std::pair<uint32_t, uint32_t>> FindSelfIntersections(const IO::QvmTriMesh& mesh, const WeldedMesh& welded,
                                                                 const std::vector<uint8_t>& active);

} // namespace Mavix::Graphics
