#pragma once

#include <mvx_mesh_io_export.h>

#include <Mavix/IO/ModelData.h>

#include <cstdint>
#include <vector>

namespace Mavix::IO {

// A mesh as plain arrays, for edits that rebuild the mesh instead of changing
// its halfedges one by one. Corners, texture coordinates and texture indices
// are listed face by face, each face from the corner its halfedge leads into,
// so that FaceArraysOf(BuildFromFaceArrays(a)) gives back `a`.
struct FaceArrays {
    std::vector<OpenMesh::Vec3f> positions;
    std::vector<OpenMesh::Vec3f> normals; // one per vertex while the mesh has normals, else empty
    std::vector<OpenMesh::Vec4uc> colors; // one per vertex while the mesh has colours, else empty
    std::vector<uint32_t> corners;        // three per face
    std::vector<OpenMesh::Vec2f> uvs;     // three per face while the mesh has texture coordinates, else empty
    std::vector<int> textures;            // one per face while the mesh has texture indices, else empty

    size_t vertexCount() const { return positions.size(); }
    size_t faceCount() const { return corners.size() / 3; }
};

MVX_MESH_IO_EXPORT FaceArrays FaceArraysOf(const ModelData& data);

// Replaces out.mesh by the arrays' mesh; the attribute flags follow the
// arrays, everything else of `out` (textures, placement) stays. The arrays are
// emptied. False, with out.mesh empty, when the corners do not form a mesh
// (an index out of range, a directed edge twice, too many elements).
MVX_MESH_IO_EXPORT bool BuildFromFaceArrays(FaceArrays& arrays, ModelData& out);

// Per corner of FaceArraysOf(data).corners the corner on the other side of its
// edge (the edge from it to its face's next corner), or kNoCornerTwin where
// the edge is on the boundary.
constexpr uint32_t kNoCornerTwin = 0xffffffffu;
MVX_MESH_IO_EXPORT std::vector<uint32_t> CornerTwinsOf(const ModelData& data);

// The twins of `corners` when faces were put back among the faces of a mesh
// whose twins are `keptTwins` (its CornerTwinsOf), its face j now face
// keptFace[j]: the kept pairs are renumbered, and only the other corners and
// the kept ones on the boundary are searched, for each other. Empty when the
// sizes do not fit or an index is out of range.
MVX_MESH_IO_EXPORT std::vector<uint32_t> CornerTwinsWithFacesAdded(const std::vector<uint32_t>& corners,
                                                                   uint64_t vertexCount,
                                                                   const std::vector<uint32_t>& keptTwins,
                                                                   const std::vector<uint32_t>& keptFace);

// As BuildFromFaceArrays, for faces whose twins are known, as faces kept from
// a built mesh with their CornerTwinsOf renumbered: the same mesh without the
// search for twins, which is most of a build. False, with out.mesh empty, when
// the twins do not pair up with the corners or a corner is out of range. The
// arrays and the twins are emptied.
MVX_MESH_IO_EXPORT bool BuildFromFaceArraysAndTwins(FaceArrays& arrays, std::vector<uint32_t>& twins, ModelData& out);

// True when both meshes have the same arrays.
MVX_MESH_IO_EXPORT bool SameFaceArrays(const FaceArrays& a, const FaceArrays& b);

} // namespace Mavix::IO
