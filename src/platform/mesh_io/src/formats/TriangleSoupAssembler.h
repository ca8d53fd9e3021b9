#pragma once

#include <Mavix/IO/ModelData.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Mavix::IO::Formats {

// What a reader gathers before the mesh is made: plain arrays, filled in
// parallel where the format allows.
struct TriangleSoup {
    std::vector<OpenMesh::Vec3f> positions;
    std::vector<OpenMesh::Vec3f> normals;   // empty or one per vertex
    std::vector<OpenMesh::Vec4uc> colors;   // empty or one per vertex
    std::vector<uint32_t> triangles;        // 3 per triangle, each below positions.size()
    std::vector<OpenMesh::Vec2f> vertexUVs; // empty or one per vertex, copied to its corners
    std::vector<OpenMesh::Vec2f> cornerUVs; // empty or 3 per triangle (used when vertexUVs is empty)
    std::vector<int> textureIndices;        // empty (no texture) or one per triangle
    // The file's face normals. The mesh keeps none (they are computed where
    // needed), so the assembler leaves these alone.
    std::vector<OpenMesh::Vec3f> faceNormals;
    std::function<OpenMesh::Vec3f(uint64_t triangle)> faceNormalOf;
    // Vertices are numbered by first use and were added to the mesh just
    // before the triangle that first uses them (a welding reader), not all
    // ahead of the triangles. Matters only where corners are split.
    bool verticesInFirstUseOrder = false;
};

struct AssemblyRepairs {
    size_t degenerate = 0; // triangles skipped for a repeated vertex
    size_t split = 0;      // vertices copied for a non-manifold corner
};

// Makes the mesh MeshBuilder makes from the same arrays (addVertex for every
// position, then addTriangle for every triangle): the same vertex and face
// order, repeated corners skipped, non-manifold corners split. When no corner
// needs splitting the connectivity is built in one pass and the properties
// are filled as arrays; otherwise the triangles are added one by one in order.
class TriangleSoupAssembler {
public:
    // Consumes the soup's arrays. False when a corner index is out of range.
    // Does not touch out's has* flags: the reader knows what the file said.
    // Requests storage for the attributes the soup holds; the reader's
    // MatchAttributeStorage settles the rest.
    static bool assemble(TriangleSoup&& soup, ModelData& out, AssemblyRepairs& repairs);

    // The reference path, MeshBuilder triangle by triangle; assemble gives the same mesh.
    static bool assembleOneByOne(const TriangleSoup& soup, ModelData& out, AssemblyRepairs& repairs);
    // The same mesh, element for element, built in order straight into the
    // mesh's arrays: what assemble falls back to where corners need splitting.
    static bool assembleInOrder(const TriangleSoup& soup, ModelData& out, AssemblyRepairs& repairs);
};

} // namespace Mavix::IO::Formats
