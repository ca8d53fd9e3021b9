#include "formats/OrderedTriangleBuilder.h"

#include "package/MeshStorage.h"

#include <algorithm>
#include <utility>

namespace Mavix::IO::Formats {

namespace {

constexpr size_t kMinGrowth = 1024;

size_t Grown(size_t size, size_t needed)
{
    return needed <= size ? size : std::max(needed, size + std::max(size / 2, kMinGrowth));
}

} // namespace

OrderedTriangleBuilder::OrderedTriangleBuilder(const TriangleSoup& soup, QvmTriMesh& mesh)
    : m_soup(soup), m_mesh(mesh), m_handleOf(soup.positions.size(), -1)
{}

void OrderedTriangleBuilder::build(AssemblyRepairs& repairs)
{
    const size_t vertexCount = m_soup.positions.size();
    const size_t triangleCount = m_soup.triangles.size() / 3;
    // The arrays start at what a mesh of these triangles mostly needs, with
    // room for every edge the triangles could make: split corners and borders
    // then grow the edges in place (room not taken costs no memory pages).
    // Elements past the ones in use keep OpenMesh's defaults until they are
    // taken, as pushed ones would have.
    m_mesh.reserve(vertexCount + triangleCount / 8, 3 * triangleCount, triangleCount);
    Package::MeshStorage::resize(m_mesh, vertexCount, triangleCount * 3 / 2, triangleCount);
    if (!m_soup.verticesInFirstUseOrder && vertexCount > 0)
        addVerticesUpTo(vertexCount - 1);
    for (size_t t = 0; t < triangleCount; ++t) {
        const uint32_t* c = &m_soup.triangles[3 * t];
        addVerticesUpTo(*std::max_element(c, c + 3));
        if (c[0] == c[1] || c[1] == c[2] || c[0] == c[2]) {
            ++m_degenerate;
            continue;
        }
        std::array<Vertex, 3> v{Vertex(m_handleOf[c[0]]), Vertex(m_handleOf[c[1]]), Vertex(m_handleOf[c[2]])};
        Face face = addFace(v);
        if (!face.is_valid()) {
            for (Vertex& vertex : v)
                vertex = duplicate(vertex);
            face = addFace(v);
        }
        setCorners(face, v, t);
    }
    if (vertexCount > 0)
        addVerticesUpTo(vertexCount - 1);
    m_mesh.resize(m_vertices, m_edges, m_faces);
    repairs.degenerate = m_degenerate;
    repairs.split = m_split;
}

void OrderedTriangleBuilder::addVerticesUpTo(size_t last)
{
    const size_t count = m_soup.positions.size();
    const bool normals = m_soup.normals.size() == count && m_mesh.has_vertex_normals();
    const bool colors = m_soup.colors.size() == count && m_mesh.has_vertex_colors();
    for (; m_added <= last && m_added < count; ++m_added) {
        const Vertex v = newVertex(m_soup.positions[m_added]);
        if (normals)
            m_mesh.set_normal(v, m_soup.normals[m_added]);
        if (colors)
            m_mesh.set_color(v, m_soup.colors[m_added]);
        m_handleOf[m_added] = v.idx();
    }
}

OrderedTriangleBuilder::Vertex OrderedTriangleBuilder::newVertex(const OpenMesh::Vec3f& point)
{
    makeRoom(m_vertices + 1, m_edges, m_faces);
    const Vertex v(int(m_vertices++));
    m_mesh.set_point(v, point);
    if (m_mesh.has_vertex_normals())
        m_mesh.set_normal(v, OpenMesh::Vec3f(0, 0, 0));
    if (m_mesh.has_vertex_colors())
        m_mesh.set_color(v, OpenMesh::Vec4uc(255, 255, 255, 255));
    return v;
}

OrderedTriangleBuilder::Vertex OrderedTriangleBuilder::duplicate(Vertex v)
{
    // Copies, not references: making room may move the arrays.
    const OpenMesh::Vec3f point = m_mesh.point(v);
    const Vertex copy = newVertex(point);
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

OrderedTriangleBuilder::Halfedge OrderedTriangleBuilder::newEdge(Vertex from, Vertex to)
{
    makeRoom(m_vertices, m_edges + 1, m_faces);
    const Halfedge h(int(2 * m_edges++));
    m_mesh.set_vertex_handle(h, to);
    m_mesh.set_vertex_handle(m_mesh.opposite_halfedge_handle(h), from);
    return h;
}

OrderedTriangleBuilder::Face OrderedTriangleBuilder::newFace()
{
    makeRoom(m_vertices, m_edges, m_faces + 1);
    return Face(int(m_faces++));
}

void OrderedTriangleBuilder::grow(size_t vertices, size_t edges, size_t faces)
{
    m_mesh.resize(Grown(m_mesh.n_vertices(), vertices), Grown(m_mesh.n_edges(), edges), Grown(m_mesh.n_faces(), faces));
}

bool OrderedTriangleBuilder::isBoundary(Vertex v) const
{
    const Halfedge h = m_mesh.halfedge_handle(v);
    return !(h.is_valid() && m_mesh.face_handle(h).is_valid());
}

// The outgoing halfedges in OpenMesh's order (clockwise from the vertex's
// own), so that the first border one found is the one OpenMesh would pick.
OrderedTriangleBuilder::Halfedge OrderedTriangleBuilder::findHalfedge(Vertex from, Vertex to) const
{
    const Halfedge first = m_mesh.halfedge_handle(from);
    if (!first.is_valid())
        return Halfedge();
    Halfedge h = first;
    do {
        if (m_mesh.to_vertex_handle(h) == to)
            return h;
        h = m_mesh.next_halfedge_handle(m_mesh.opposite_halfedge_handle(h));
    } while (h != first);
    return Halfedge();
}

void OrderedTriangleBuilder::adjustOutgoingHalfedge(Vertex v)
{
    const Halfedge first = m_mesh.halfedge_handle(v);
    if (!first.is_valid())
        return;
    Halfedge h = first;
    do {
        if (isBoundary(h)) {
            m_mesh.set_halfedge_handle(v, h);
            return;
        }
        h = m_mesh.next_halfedge_handle(m_mesh.opposite_halfedge_handle(h));
    } while (h != first);
}

OrderedTriangleBuilder::Face OrderedTriangleBuilder::addFace(const std::array<Vertex, 3>& v)
{
    struct Side {
        Halfedge halfedge;
        bool isNew = false;
        bool needsAdjust = false;
    };
    std::array<Side, 3> side;
    // Links are set only once the triangle is known to fit, in the order found.
    std::array<std::pair<Halfedge, Halfedge>, 18> links;
    size_t linkCount = 0;

    for (size_t i = 0; i < 3; ++i) {
        if (!isBoundary(v[i]))
            return Face(); // a vertex inside a closed fan
        side[i].halfedge = findHalfedge(v[i], v[(i + 1) % 3]);
        side[i].isNew = !side[i].halfedge.is_valid();
        if (!side[i].isNew && !isBoundary(side[i].halfedge))
            return Face(); // an edge with faces on both sides
    }
    // Where two old edges meet at a corner but are not consecutive on the
    // border, the fans between them move to another gap around the vertex.
    for (size_t i = 0; i < 3; ++i) {
        const size_t ii = (i + 1) % 3;
        if (side[i].isNew || side[ii].isNew)
            continue;
        const Halfedge innerPrev = side[i].halfedge;
        const Halfedge innerNext = side[ii].halfedge;
        if (m_mesh.next_halfedge_handle(innerPrev) == innerNext)
            continue;
        Halfedge boundaryPrev = m_mesh.opposite_halfedge_handle(innerNext);
        do
            boundaryPrev = m_mesh.opposite_halfedge_handle(m_mesh.next_halfedge_handle(boundaryPrev));
        while (!isBoundary(boundaryPrev));
        const Halfedge boundaryNext = m_mesh.next_halfedge_handle(boundaryPrev);
        if (boundaryPrev == innerPrev)
            return Face(); // no other gap
        const Halfedge patchStart = m_mesh.next_halfedge_handle(innerPrev);
        const Halfedge patchEnd = m_mesh.prev_halfedge_handle(innerNext);
        links[linkCount++] = {boundaryPrev, patchStart};
        links[linkCount++] = {patchEnd, boundaryNext};
        links[linkCount++] = {innerPrev, innerNext};
    }

    for (size_t i = 0; i < 3; ++i)
        if (side[i].isNew)
            side[i].halfedge = newEdge(v[i], v[(i + 1) % 3]);
    const Face face = newFace();
    m_mesh.set_halfedge_handle(face, side[2].halfedge);

    for (size_t i = 0; i < 3; ++i) {
        const size_t ii = (i + 1) % 3;
        const Vertex corner = v[ii];
        const Halfedge innerPrev = side[i].halfedge;
        const Halfedge innerNext = side[ii].halfedge;
        const int kind = (side[i].isNew ? 1 : 0) | (side[ii].isNew ? 2 : 0);
        if (kind != 0) {
            const Halfedge outerPrev = m_mesh.opposite_halfedge_handle(innerNext);
            const Halfedge outerNext = m_mesh.opposite_halfedge_handle(innerPrev);
            if (kind == 1) { // the edge in is new, the edge out is old
                links[linkCount++] = {m_mesh.prev_halfedge_handle(innerNext), outerNext};
                m_mesh.set_halfedge_handle(corner, outerNext);
            } else if (kind == 2) { // the edge out is new, the edge in is old
                const Halfedge boundaryNext = m_mesh.next_halfedge_handle(innerPrev);
                links[linkCount++] = {outerPrev, boundaryNext};
                m_mesh.set_halfedge_handle(corner, boundaryNext);
            } else if (!m_mesh.halfedge_handle(corner).is_valid()) { // both new, the vertex alone
                m_mesh.set_halfedge_handle(corner, outerNext);
                links[linkCount++] = {outerPrev, outerNext};
            } else { // both new, into a gap of the vertex's fans
                const Halfedge boundaryNext = m_mesh.halfedge_handle(corner);
                const Halfedge boundaryPrev = m_mesh.prev_halfedge_handle(boundaryNext);
                links[linkCount++] = {boundaryPrev, outerNext};
                links[linkCount++] = {outerPrev, boundaryNext};
            }
            links[linkCount++] = {innerPrev, innerNext};
        } else {
            side[ii].needsAdjust = m_mesh.halfedge_handle(corner) == innerNext;
        }
        m_mesh.set_face_handle(side[i].halfedge, face);
    }
    for (size_t i = 0; i < linkCount; ++i)
        m_mesh.set_next_halfedge_handle(links[i].first, links[i].second);
    for (size_t i = 0; i < 3; ++i)
        if (side[i].needsAdjust)
            adjustOutgoingHalfedge(v[i]);
    return face;
}

// The texture index and the corners' coordinates, as MeshBuilder sets them.
void OrderedTriangleBuilder::setCorners(Face face, const std::array<Vertex, 3>& v, size_t triangle)
{
    if (m_mesh.has_face_texture_index())
        m_mesh.set_texture_index(face, m_soup.textureIndices.empty() ? -1 : m_soup.textureIndices[triangle]);
    if (!m_mesh.has_halfedge_texcoords2D())
        return;
    const uint32_t* c = &m_soup.triangles[3 * triangle];
    const bool vertexUVs = !m_soup.vertexUVs.empty();
    const bool cornerUVs = !vertexUVs && !m_soup.cornerUVs.empty();
    Halfedge h = m_mesh.halfedge_handle(face);
    for (int k = 0; k < 3; ++k, h = m_mesh.next_halfedge_handle(h)) {
        OpenMesh::Vec2f uv(0, 0);
        const Vertex into = m_mesh.to_vertex_handle(h);
        const size_t corner = into == v[0] ? 0 : into == v[1] ? 1 : 2;
        if (vertexUVs)
            uv = m_soup.vertexUVs[c[corner]];
        else if (cornerUVs)
            uv = m_soup.cornerUVs[3 * triangle + corner];
        m_mesh.set_texcoord2D(h, uv);
    }
}

} // namespace Mavix::IO::Formats
