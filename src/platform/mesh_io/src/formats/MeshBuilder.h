#pragma once

#include <Mavix/IO/ModelData.h>

#include <array>
#include <cstddef>
#include <string>

namespace Mavix::IO::Formats {

// Adds triangles to a ModelData's mesh the way every reader needs: per-corner
// texture coordinates, a face texture index, repeated corners skipped, and a
// corner that would make the mesh non-manifold given its own copy of the vertex
// (scans have such spots; the connectivity cannot hold them). Attributes go only
// to the storage the mesh has: the reader requests what its file holds.
class MeshBuilder {
public:
    explicit MeshBuilder(ModelData& model);

    OpenMesh::VertexHandle addVertex(const OpenMesh::Vec3f& point);
    // uvs: three coordinates, or null. An invalid handle when the triangle
    // repeats a vertex.
    OpenMesh::FaceHandle addTriangle(std::array<int, 3> corners, const OpenMesh::Vec2f* uvs, int textureIndex);
    // Copies `uv` to the corners of `face` at `vertex`.
    void setCornerUV(OpenMesh::FaceHandle face, OpenMesh::VertexHandle vertex, const OpenMesh::Vec2f& uv);

    // The vertices the last added triangle uses, copies included.
    const std::array<OpenMesh::VertexHandle, 3>& lastCorners() const { return m_lastCorners; }

    size_t skippedDegenerate() const { return m_degenerate; }
    size_t splitCorners() const { return m_split; }
    // One log line about repairs, when there were any.
    void reportRepairs(const std::string& fileName) const;
    static void reportRepairs(const std::string& fileName, size_t degenerate, size_t split);

private:
    bool fitsManifold(const std::array<OpenMesh::VertexHandle, 3>& v) const;
    OpenMesh::VertexHandle duplicate(OpenMesh::VertexHandle v);

    QvmTriMesh& m_mesh;
    std::array<OpenMesh::VertexHandle, 3> m_lastCorners;
    size_t m_degenerate = 0;
    size_t m_split = 0;
};

} // namespace Mavix::IO::Formats
