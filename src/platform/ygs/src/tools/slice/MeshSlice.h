#pragma once

#include <mvx_ygs_export.h>

#include <Mavix/IO/ModelData.h>

#include <cstdint>
#include <memory>
#include <string>

namespace Mavix::Graphics {

// The mesh on one side of a plane: faces wholly on the side `normal` points
// to go, faces crossing the plane are cut along it. The plane is in model
// coordinates. Vertices on the plane stay. With `close` every loop the cut
// leaves is filled with triangles in the plane (no texture, normals along
// `normal`), so that a closed mesh gives a closed one; loops that run into
// the mesh's own boundary stay open.
struct MeshSliceResult {
    std::shared_ptr<IO::ModelData> edited; // null on failure
    size_t cutFaces = 0;                   // faces of the original that the plane crossed
    size_t capFaces = 0;                   // triangles that close the cut
    std::string error;                     // why it failed
};

MVX_YGS_EXPORT MeshSliceResult SliceMesh(const IO::ModelData& original, const OpenMesh::Vec3d& point,
                                         const OpenMesh::Vec3d& normal, bool close);

} // namespace Mavix::Graphics
