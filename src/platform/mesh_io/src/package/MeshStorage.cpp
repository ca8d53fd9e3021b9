#include "package/MeshStorage.h"

#include <Kvl/Platform/SystemInfo.h>

namespace Mavix::IO::Package {
namespace {

template<class Handle, class T>
void AdviseProperty(QvmTriMesh& mesh, Handle handle, size_t count)
{
    MeshStorage::adviseHugePages(mesh.property(handle).data_vector().data(), count * sizeof(T));
}

} // namespace

void MeshStorage::adviseHugePages(const void* data, size_t bytes)
{
    Kvl::Platform::AdviseLargePages(data, bytes);
}

void MeshStorage::resize(QvmTriMesh& mesh, uint64_t vertices, uint64_t edges, uint64_t faces)
{
    // The element arrays are reachable only through an element, so each gets
    // one before the reservation moves it into the final buffer.
    const uint64_t oldVertices = mesh.n_vertices();
    const uint64_t oldEdges = mesh.n_edges();
    const uint64_t oldFaces = mesh.n_faces();
    mesh.resize(std::max<uint64_t>(oldVertices, vertices > 0), std::max<uint64_t>(oldEdges, edges > 0),
                std::max<uint64_t>(oldFaces, faces > 0));
    mesh.reserve(vertices, edges, faces);
    if (vertices > oldVertices) {
        adviseHugePages(&mesh.vertex(OpenMesh::VertexHandle(0)), vertices * sizeof(QvmTriMesh::Vertex));
        AdviseProperty<decltype(mesh.points_pph()), QvmTriMesh::Point>(mesh, mesh.points_pph(), vertices);
    }
    if (edges > oldEdges) {
        adviseHugePages(&mesh.edge(OpenMesh::EdgeHandle(0)), edges * sizeof(QvmTriMesh::Edge));
        AdviseProperty<decltype(mesh.halfedge_texcoords2D_pph()), QvmTriMesh::TexCoord2D>(
            mesh, mesh.halfedge_texcoords2D_pph(), 2 * edges);
    }
    if (faces > oldFaces) {
        adviseHugePages(&mesh.face(OpenMesh::FaceHandle(0)), faces * sizeof(QvmTriMesh::Face));
        AdviseProperty<decltype(mesh.face_normals_pph()), QvmTriMesh::Normal>(mesh, mesh.face_normals_pph(), faces);
    }
    mesh.resize(vertices, edges, faces);
}

} // namespace Mavix::IO::Package
