/*
 * Prepares memory for large meshes: it asks for huge pages and has several threads map the buffers
 * before they are filled, so the filling loop does not take the page faults one by one. resize
 * ties this together for a mesh by reserving, preparing the reserved memory and only then setting
 * the final counts. Scratch blocks get the huge page advice but are not mapped ahead. Separately,
 * canCompact checks that the live elements of a mesh refer only to live ones.
 */
#include "package/MeshStorage.h"

#include "package/ParallelFor.h"

#include <Kvl/Platform/SystemInfo.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace Mavix::IO::Package {
namespace {

// 16 MiB, or 16,777,216 bytes. It is both the size below which prefault does nothing and the slice
// size given to ParallelFor.
constexpr uint64_t kMinPrefaultBytes = uint64_t(16) << 20;

template<class Handle>
void PrepareProperty(QvmTriMesh& mesh, Handle handle, size_t count)
{
    // count may exceed the vector's current size, so the capacity must have been reserved first;
    // only the address is used and no element past the end is read.
    auto& values = mesh.property(handle).data_vector();
    MeshStorage::prepare(values.data(), count * sizeof(values[0]));
}

// Only what every bulk load writes is mapped ahead, and face normals where a
// mesh has them; normals, colours and texture coordinates are marked for huge
// pages when the mesh has them and are mapped as they are filled.
void PrepareElements(QvmTriMesh& mesh, uint64_t vertices, uint64_t edges, uint64_t faces, uint64_t oldVertices,
                     uint64_t oldEdges, uint64_t oldFaces)
{
    // Each group is skipped unless it grows. Growth also means a new count of at least 1, so
    // resize has made sure that element 0 exists before its address is taken.
    if (vertices > oldVertices) {
        MeshStorage::prepare(&mesh.vertex(OpenMesh::VertexHandle(0)), vertices * sizeof(QvmTriMesh::Vertex));
        PrepareProperty(mesh, mesh.points_pph(), vertices);
        PrepareProperty(mesh, mesh.vertex_status_pph(), vertices);
    }
    if (edges > oldEdges) {
        MeshStorage::prepare(&mesh.edge(OpenMesh::EdgeHandle(0)), edges * sizeof(QvmTriMesh::Edge));
        // These coordinates are stored per halfedge, two to an edge, hence the factor of 2.
        if (mesh.has_halfedge_texcoords2D())
            MeshStorage::adviseHugePages(mesh.htexcoords2D(), 2 * edges * sizeof(QvmTriMesh::TexCoord2D));
        PrepareProperty(mesh, mesh.edge_status_pph(), edges);
    }
    if (faces > oldFaces) {
        MeshStorage::prepare(&mesh.face(OpenMesh::FaceHandle(0)), faces * sizeof(QvmTriMesh::Face));
        if (mesh.has_face_normals())
            PrepareProperty(mesh, mesh.face_normals_pph(), faces);
        if (mesh.has_face_texture_index())
            PrepareProperty(mesh, mesh.face_texture_index_pph(), faces);
        PrepareProperty(mesh, mesh.face_status_pph(), faces);
    }
}

} // namespace

void* MeshStorage::allocateScratch(size_t bytes)
{
    // mmap rejects a zero length, so an empty request gives null, which the release accepts.
    if (bytes == 0)
        return nullptr;
#if defined(__linux__)
    void* data = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // mmap reports failure as MAP_FAILED, which is not null, so a null test would miss it.
    if (data == MAP_FAILED)
        throw std::bad_alloc();
#else
    void* data = ::operator new(bytes);
#endif
    adviseHugePages(data, bytes);
    return data;
}

void MeshStorage::ScratchRelease::operator()(void* data) const
{
#if defined(__linux__)
    // munmap needs the length, so the releaser must carry the same byte count that was allocated.
    if (data)
        munmap(data, bytes);
#else
    ::operator delete(data);
#endif
}

void MeshStorage::adviseHugePages(const void* data, size_t bytes)
{
    Kvl::Platform::AdviseLargePages(data, bytes);
}

void MeshStorage::prefault(const void* data, size_t bytes)
{
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    const auto page = uintptr_t(sysconf(_SC_PAGESIZE));
    if (!data || bytes < kMinPrefaultBytes || page == 0)
        return;
    const uintptr_t first = reinterpret_cast<uintptr_t>(data);
    ParallelFor(bytes, kMinPrefaultBytes, [&](uint64_t begin, uint64_t end, unsigned) {
        // Only whole pages inside the slice; the pages at the cuts fault in as usual.
        const uintptr_t from = (first + begin + page - 1) & ~(page - 1);
        // Rounds the end down, as the start was rounded up. With 4096-byte pages, a slice from
        // address 10000 to 20000 gives 12288 to 16384, one whole page. A slice without a whole
        // page gives to <= from, and the test below keeps the unsigned length from wrapping. A
        // failed madvise is harmless, as the pages then fault in on first use.
        const uintptr_t to = (first + end) & ~(page - 1);
        if (to > from)
            madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
    });
#else
    (void)data;
    (void)bytes;
#endif
}

void MeshStorage::prepare(const void* data, size_t bytes)
{
    // The advice must come first: pages that are already mapped small do not become huge ones by
    // being advised afterwards.
    adviseHugePages(data, bytes);
    prefault(data, bytes);
}

void MeshStorage::returnFreedPages()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void MeshStorage::empty(QvmTriMesh& mesh)
{
    mesh.clear();
}

bool MeshStorage::canCompact(const QvmTriMesh& mesh)
{
    // Without all three status arrays there is no record of what is deleted, and the lookups below
    // would have nothing to read.
    if (!mesh.has_vertex_status() || !mesh.has_edge_status() || !mesh.has_face_status())
        return false;
    // The range is tested before the status, because the status lookup indexes an array with the
    // handle. A halfedge counts as deleted when its edge is.
    const auto liveHalfedge = [&](OpenMesh::HalfedgeHandle h) {
        return h.is_valid() && size_t(h.idx()) < mesh.n_halfedges() && !mesh.status(mesh.edge_handle(h)).deleted();
    };
    const auto liveVertex = [&](OpenMesh::VertexHandle v) {
        return v.is_valid() && size_t(v.idx()) < mesh.n_vertices() && !mesh.status(v).deleted();
    };
    // A live vertex without an outgoing halfedge is merely isolated and passes; one that points to
    // a deleted or out-of-range halfedge does not.
    for (const auto v : mesh.all_vertices())
        if (!mesh.status(v).deleted() && mesh.halfedge_handle(v).is_valid() && !liveHalfedge(mesh.halfedge_handle(v)))
            return false;
    for (const auto e : mesh.all_edges()) {
        if (mesh.status(e).deleted())
            continue;
        // Both halfedges of a live edge are checked. An invalid face handle marks the boundary and
        // is allowed, while the target vertex and the next halfedge must be live.
        for (int side = 0; side < 2; ++side) {
            const OpenMesh::HalfedgeHandle h = mesh.halfedge_handle(e, side);
            const OpenMesh::FaceHandle f = mesh.face_handle(h);
            if (!liveVertex(mesh.to_vertex_handle(h)) || !liveHalfedge(mesh.next_halfedge_handle(h))
                || (f.is_valid() && (size_t(f.idx()) >= mesh.n_faces() || mesh.status(f).deleted())))
                return false;
        }
    }
    // Unlike a vertex, a live face must have a halfedge, so an invalid handle fails here too.
    for (const auto f : mesh.all_faces())
        if (!mesh.status(f).deleted() && !liveHalfedge(mesh.halfedge_handle(f)))
            return false;
    return true;
}

void MeshStorage::resize(QvmTriMesh& mesh, uint64_t vertices, uint64_t edges, uint64_t faces)
{
    // The element arrays are reachable only through an element, so each gets
    // one before the reservation moves it into the final buffer.
    const uint64_t oldVertices = mesh.n_vertices();
    const uint64_t oldEdges = mesh.n_edges();
    const uint64_t oldFaces = mesh.n_faces();
    // The comparison yields 0 or 1. Growing an empty mesh to 1000 vertices first makes max(0, 1) =
    // 1 vertex, then reserves 1000, prepares that buffer and resizes to 1000.
    mesh.resize(std::max<uint64_t>(oldVertices, vertices > 0), std::max<uint64_t>(oldEdges, edges > 0),
                std::max<uint64_t>(oldFaces, faces > 0));
    mesh.reserve(vertices, edges, faces);
    PrepareElements(mesh, vertices, edges, faces, oldVertices, oldEdges, oldFaces);
    // Stays within the reserved capacity, so the prepared buffers are the ones filled. When a
    // count shrinks, the steps above leave it alone and the cut happens here.
    mesh.resize(vertices, edges, faces);
}

} // namespace Mavix::IO::Package
