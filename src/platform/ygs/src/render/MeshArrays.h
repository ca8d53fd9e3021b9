#pragma once

#include <Mavix/IO/ModelData.h>

#include <cstdint>
#include <vector>

namespace Mavix::Graphics {

// A run of the index array drawn with one texture (-1: none).
struct TextureRange {
    int32_t texture = -1;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

// A model's mesh as flat vertex arrays for drawing. Vertices are the mesh's,
// split where a vertex's corners carry different texture coordinates, so that
// seams keep their UVs.
struct MeshArrays {
    std::vector<float> positions;      // 3 per vertex
    std::vector<float> normals;        // 3 per vertex: the mesh's, or area-weighted face normals
    std::vector<uint8_t> colors;       // 4 per vertex when the mesh has colours, else empty
    std::vector<float> uvs;            // 2 per vertex when the mesh has texture coordinates, else empty
    std::vector<uint32_t> meshVertex;  // the mesh vertex each drawn vertex came from
    std::vector<uint32_t> faceCorners; // 3 drawn-vertex indices per mesh face, in face order
    std::vector<int32_t> faceTexture;  // per face; -1 for none, or with no texture coordinates
    bool hasMeshNormals = false;

    size_t vertexCount() const { return positions.size() / 3; }
    size_t faceCount() const { return faceTexture.size(); }
};

// False (and `out` empty) for a mesh whose face count, vertex count or index
// range does not fit 32-bit indices, or with a face that is not a triangle.
bool BuildMeshArrays(const IO::ModelData& data, MeshArrays& out);

// The corners of the faces that pass `keep` (all faces when it is empty),
// grouped by texture in ascending order of texture index.
void GroupFacesByTexture(const MeshArrays& arrays, const std::vector<bool>& keep, std::vector<uint32_t>& indices,
                         std::vector<TextureRange>& ranges);

} // namespace Mavix::Graphics
