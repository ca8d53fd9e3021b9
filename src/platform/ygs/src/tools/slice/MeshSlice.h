#pragma once

#include <mvx_ygs_export.h>

#include <Mavix/Graphics/UndoManager.h>
#include <Mavix/IO/ModelData.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Mavix::Graphics {

// The mesh on one side of a plane: faces wholly on the side `normal` points
// to go, faces crossing the plane are cut along it. The plane is in model
// coordinates. Vertices on the plane stay. With `close` every loop the cut
// leaves is filled with triangles in the plane (no texture, normals along
// `normal`), so that a closed mesh gives a closed one; loops that run into
// the mesh's own boundary stay open. With `only` (face indices of the
// original) just those faces are cut or removed and every other face stays
// whole, wherever it lies; a cut loop then closes only where it runs through
// those faces all round.
struct MeshSliceResult {
    std::shared_ptr<IO::ModelData> edited; // null on failure
    // The undo step: the faces and vertices that went and those that came
    // (FaceReplacement), not the whole mesh.
    std::shared_ptr<const UndoChange> change;
    size_t cutFaces = 0; // faces of the original that the plane crossed
    size_t capFaces = 0; // triangles that close the cut
    std::string error;   // why it failed
};

MVX_YGS_EXPORT MeshSliceResult SliceMesh(const IO::ModelData& original, const OpenMesh::Vec3d& point,
                                         const OpenMesh::Vec3d& normal, bool close,
                                         const std::vector<uint32_t>* only = nullptr);

// What a cut by the same plane and faces would take away, for showing it
// before the cut: the triangles (or their parts) that would go and the
// segments along which the plane crosses the faces, in model coordinates.
struct SliceOutline {
    std::vector<OpenMesh::Vec3f> removed; // three corners a triangle, turned as the faces they come from
    std::vector<OpenMesh::Vec3f> cut;     // two ends a segment
};
MVX_YGS_EXPORT SliceOutline SliceOutlineOf(const IO::ModelData& mesh, const OpenMesh::Vec3d& point,
                                           const OpenMesh::Vec3d& normal, const std::vector<uint32_t>* only = nullptr);

} // namespace Mavix::Graphics
