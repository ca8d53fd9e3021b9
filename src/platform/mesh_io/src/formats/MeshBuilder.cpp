/*
 * Fills a model's mesh vertex by vertex and triangle by triangle, and works around faces that
 * OpenMesh's connectivity cannot hold. Vertices must be added before the triangles that name them
 * by index. A triangle uses the shared vertices where fitsManifold and add_face allow it;
 * otherwise it gets three of its own. The counts of skipped faces and copied vertices grow until
 * reportRepairs logs them. Normals, colors, texture indices and UVs are written only where the
 * mesh already has the property.
 */
#include "formats/MeshBuilder.h"

#include "formats/FormatSupport.h"

namespace Mavix::IO::Formats {

MeshBuilder::MeshBuilder(ModelData& model) : m_mesh(model.mesh) {}

OpenMesh::VertexHandle MeshBuilder::addVertex(const OpenMesh::Vec3f& point)
{
    const OpenMesh::VertexHandle v = m_mesh.add_vertex(point);
    // A new vertex gets defined values, a zero normal and opaque white, for the case that the file
    // gives none.
    if (m_mesh.has_vertex_normals())
        m_mesh.set_normal(v, OpenMesh::Vec3f(0, 0, 0));
    if (m_mesh.has_vertex_colors())
        m_mesh.set_color(v, OpenMesh::Vec4uc(255, 255, 255, 255));
    return v;
}

bool MeshBuilder::fitsManifold(const std::array<OpenMesh::VertexHandle, 3>& v) const
{
    for (int i = 0; i < 3; ++i) {
        // A vertex with no faces yet counts as boundary; one whose faces close around it has no
        // room for another.
        if (!m_mesh.is_boundary(v[i]))
            return false;
        // Each directed edge can carry one face. If (0, 1, 2) is added twice, the halfedge 0 to 1
        // is taken the second time, and the triangle is refused.
        const OpenMesh::HalfedgeHandle h = m_mesh.find_halfedge(v[i], v[(i + 1) % 3]);
        if (h.is_valid() && !m_mesh.is_boundary(h))
            return false;
    }
    return true;
}

OpenMesh::VertexHandle MeshBuilder::duplicate(OpenMesh::VertexHandle v)
{
    // Copies, not references: adding the vertex may move the arrays.
    const OpenMesh::Vec3f point = m_mesh.point(v);
    // The copy goes at the end, so earlier indices stay valid; a vertex added afterwards no longer
    // has its position in the file as its index.
    const OpenMesh::VertexHandle copy = m_mesh.add_vertex(point);
    if (m_mesh.has_vertex_normals()) {
        const OpenMesh::Vec3f normal = m_mesh.normal(v);
        m_mesh.set_normal(copy, normal);
    }
    if (m_mesh.has_vertex_colors()) {
        const OpenMesh::Vec4uc color = m_mesh.color(v);
        m_mesh.set_color(copy, color);
    }
    ++m_split;
    return copy;
}

OpenMesh::FaceHandle MeshBuilder::addTriangle(std::array<int, 3> corners, const OpenMesh::Vec2f* uvs, int textureIndex)
{
    // Returns an invalid handle, which callers must check before using the face. The corners of
    // the last added triangle stay as they were.
    if (corners[0] == corners[1] || corners[1] == corners[2] || corners[0] == corners[2]) {
        ++m_degenerate;
        return OpenMesh::FaceHandle();
    }
    std::array<OpenMesh::VertexHandle, 3> v{OpenMesh::VertexHandle(corners[0]), OpenMesh::VertexHandle(corners[1]),
                                            OpenMesh::VertexHandle(corners[2])};
    OpenMesh::FaceHandle face;
    if (fitsManifold(v))
        face = m_mesh.add_face(v[0], v[1], v[2]);
    // add_face can still refuse what passed the check. Three fresh vertices share no edge with the
    // mesh, so the second attempt has nothing to collide with; the split count rises by 3.
    if (!face.is_valid()) {
        for (auto& vertex : v)
            vertex = duplicate(vertex);
        face = m_mesh.add_face(v[0], v[1], v[2]);
    }
    // Records the vertices really used, which differ from `corners` after a split.
    m_lastCorners = v;
    if (m_mesh.has_face_texture_index())
        m_mesh.set_texture_index(face, textureIndex);
    if (!m_mesh.has_halfedge_texcoords2D())
        return face;
    if (uvs) {
        for (int i = 0; i < 3; ++i)
            setCornerUV(face, v[i], uvs[i]);
    } else {
        for (const OpenMesh::HalfedgeHandle h : m_mesh.fh_range(face))
            m_mesh.set_texcoord2D(h, OpenMesh::Vec2f(0, 0));
    }
    return face;
}

void MeshBuilder::setCornerUV(OpenMesh::FaceHandle face, OpenMesh::VertexHandle vertex, const OpenMesh::Vec2f& uv)
{
    if (!m_mesh.has_halfedge_texcoords2D())
        return;
    for (const OpenMesh::HalfedgeHandle h : m_mesh.fh_range(face)) {
        // A corner's UV sits on the face's halfedge that points to the vertex, so faces sharing a
        // vertex can hold different UVs there.
        if (m_mesh.to_vertex_handle(h) == vertex) {
            m_mesh.set_texcoord2D(h, uv);
            return;
        }
    }
}

void MeshBuilder::reportRepairs(const std::string& fileName) const
{
    reportRepairs(fileName, m_degenerate, m_split);
}

void MeshBuilder::reportRepairs(const std::string& fileName, size_t degenerate, size_t split)
{
    if (degenerate)
        logWarning(fileName + ": skipped " + std::to_string(degenerate) + " faces with a repeated vertex");
    if (split)
        logWarning(fileName + ": gave " + std::to_string(split) + " vertices of non-manifold faces their own copy");
}

} // namespace Mavix::IO::Formats
