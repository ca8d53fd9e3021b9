#pragma once

// Small in-place edits of a mesh that keep its attributes: the defect repair
// and the hole tools share them.

#include <Mavix/IO/ModelData.h>

#include <array>

namespace Mavix::Graphics {

using VertexHandle = IO::QvmTriMesh::VertexHandle;
using FaceHandle = IO::QvmTriMesh::FaceHandle;

// A face's corners with the texture coordinates of the halfedges entering them.
struct SavedFace {
    std::array<VertexHandle, 3> corners;
    std::array<OpenMesh::Vec2f, 3> uv{};
    int texture = -1;
};

class MeshEditor {
public:
    explicit MeshEditor(IO::QvmTriMesh& mesh) : m_mesh(mesh) {}

    bool alive(uint32_t face) const
    {
        return face < m_mesh.n_faces() && !m_mesh.status(FaceHandle(int(face))).deleted();
    }

    SavedFace save(FaceHandle face) const
    {
        SavedFace saved;
        int i = 0;
        for (const auto h : m_mesh.fh_range(face)) {
            saved.corners[size_t(i)] = m_mesh.to_vertex_handle(h);
            if (m_mesh.has_halfedge_texcoords2D())
                saved.uv[size_t(i)] = m_mesh.texcoord2D(h);
            ++i;
        }
        if (m_mesh.has_face_texture_index())
            saved.texture = m_mesh.texture_index(face);
        return saved;
    }

    void remove(FaceHandle face)
    {
        if (!m_mesh.status(face).deleted())
            m_mesh.delete_face(face, false);
    }

    // `at` by value: adding the vertex may move the mesh's points, which it may name.
    VertexHandle copyVertex(VertexHandle v, OpenMesh::Vec3f at)
    {
        const VertexHandle copy = m_mesh.add_vertex(at);
        if (m_mesh.has_vertex_normals())
            m_mesh.set_normal(copy, m_mesh.normal(v));
        if (m_mesh.has_vertex_colors())
            m_mesh.set_color(copy, m_mesh.color(v));
        return copy;
    }

    // Adds a face on the given corners; where the surface cannot take it there,
    // on copies of them, so that no face is lost.
    FaceHandle add(std::array<VertexHandle, 3> corners, const SavedFace* from = nullptr)
    {
        FaceHandle face = m_mesh.add_face(corners[0], corners[1], corners[2]);
        if (!face.is_valid()) {
            for (auto& v : corners)
                v = copyVertex(v, m_mesh.point(v));
            face = m_mesh.add_face(corners[0], corners[1], corners[2]);
        }
        if (!face.is_valid())
            return face;
        if (m_mesh.has_face_texture_index())
            m_mesh.set_texture_index(face, from ? from->texture : -1);
        if (m_mesh.has_halfedge_texcoords2D())
            for (const auto h : m_mesh.fh_range(face)) {
                OpenMesh::Vec2f uv(0.0f, 0.0f);
                for (int i = 0; from && i < 3; ++i)
                    if (corners[size_t(i)] == m_mesh.to_vertex_handle(h))
                        uv = from->uv[size_t(i)];
                m_mesh.set_texcoord2D(h, uv);
            }
        return face;
    }

    void dropIsolatedVertices()
    {
        for (const auto v : m_mesh.vertices())
            if (m_mesh.is_isolated(v))
                m_mesh.delete_vertex(v, false);
        m_mesh.garbage_collection();
    }

private:
    IO::QvmTriMesh& m_mesh;
};

} // namespace Mavix::Graphics
