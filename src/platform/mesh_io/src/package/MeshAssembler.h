#pragma once

#include <Mavix/IO/ModelData.h>

#include <cstdint>
#include <vector>

namespace Mavix::IO::Package {

// Plain arrays of a mesh in the package's layout, for the paths that gather
// geometry from somewhere else first (salvage, the 1.x layout).
struct MeshArrays {
    std::vector<OpenMesh::Vec3f> positions;
    std::vector<OpenMesh::Vec3f> normals; // empty or one per vertex
    std::vector<OpenMesh::Vec4uc> colors; // empty or one per vertex
    std::vector<uint32_t> faces;          // 3 per face
    std::vector<OpenMesh::Vec2f> uvs;     // empty or 3 per face
    std::vector<int16_t> faceTextures;    // empty or 1 per face
};

class MeshAssembler {
public:
    // Drops faces with out-of-range, repeated or non-finite corners and those
    // that cannot join the faces before them, with their per-face data, and
    // removes vertices whose position is not finite. Returns the faces dropped.
    static uint64_t dropBadFaces(MeshArrays& arrays);
    // Builds out.mesh and its attribute flags from sound arrays (as left by dropBadFaces).
    static bool assemble(const MeshArrays& arrays, ModelData& out);
};

} // namespace Mavix::IO::Package
