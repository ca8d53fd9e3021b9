#pragma once

#include "formats/TriangleSoupAssembler.h"

#include <array>
#include <cstddef>
#include <vector>

namespace Mavix::IO::Formats {

// Builds the mesh MeshBuilder builds from a soup, triangle by triangle in the
// soup's order and with the same repairs, but straight into the mesh's arrays.
// The order decides the result where corners are split (which of two faces
// keeps a shared vertex, how the fans of a vertex are linked), so a mesh that
// needs repairs is built this way; OpenMesh's own add_face grows every
// property array by one for each element and walks a circulator object for
// each lookup, which made this build most of the open of a damaged scan.
class OrderedTriangleBuilder {
public:
    // `mesh` is empty and has the storage the soup's attributes need.
    OrderedTriangleBuilder(const TriangleSoup& soup, QvmTriMesh& mesh);

    void build(AssemblyRepairs& repairs);

private:
    using Vertex = OpenMesh::VertexHandle;
    using Halfedge = OpenMesh::HalfedgeHandle;
    using Face = OpenMesh::FaceHandle;

    void addVerticesUpTo(size_t last);
    Vertex newVertex(const OpenMesh::Vec3f& point);
    Vertex duplicate(Vertex v);
    Halfedge newEdge(Vertex from, Vertex to);
    Face newFace();
    // Grows the mesh's arrays when one of them is full.
    void makeRoom(size_t vertices, size_t edges, size_t faces)
    {
        if (vertices > m_mesh.n_vertices() || edges > m_mesh.n_edges() || faces > m_mesh.n_faces())
            grow(vertices, edges, faces);
    }
    void grow(size_t vertices, size_t edges, size_t faces);

    bool isBoundary(Vertex v) const;
    bool isBoundary(Halfedge h) const { return !m_mesh.face_handle(h).is_valid(); }
    Halfedge findHalfedge(Vertex from, Vertex to) const;
    void adjustOutgoingHalfedge(Vertex v);
    // OpenMesh's add_face for a triangle: an invalid handle, and the mesh
    // untouched, where the triangle does not fit.
    Face addFace(const std::array<Vertex, 3>& v);
    void setCorners(Face face, const std::array<Vertex, 3>& v, size_t triangle);

    const TriangleSoup& m_soup;
    QvmTriMesh& m_mesh;
    std::vector<int> m_handleOf;
    size_t m_added = 0;
    size_t m_vertices = 0;
    size_t m_edges = 0;
    size_t m_faces = 0;
    size_t m_split = 0;
    size_t m_degenerate = 0;
};

} // namespace Mavix::IO::Formats
