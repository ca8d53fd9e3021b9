#include "formats/TriangleSoupAssembler.h"

#include "formats/MeshBuilder.h"
#include "formats/OrderedTriangleBuilder.h"
#include "package/MeshConnectivityBuilder.h"
#include "package/MeshStorage.h"
#include "package/ParallelFor.h"

#include <algorithm>
#include <atomic>
#include <limits>

namespace Mavix::IO::Formats {

namespace {

using Package::MeshConnectivityBuilder;
using Package::MeshStorage;
using Package::ParallelFor;

constexpr uint64_t kMinPerSlice = 1 << 16;

bool cornersInRange(const std::vector<uint32_t>& triangles, uint64_t vertexCount)
{
    std::atomic<bool> inRange{true};
    ParallelFor(triangles.size(), kMinPerSlice, [&](uint64_t begin, uint64_t end, unsigned) {
        for (uint64_t i = begin; i < end; ++i)
            if (triangles[i] >= vertexCount) {
                inRange = false;
                return;
            }
    });
    return inRange;
}

bool isDegenerate(const uint32_t* c)
{
    return c[0] == c[1] || c[1] == c[2] || c[0] == c[2];
}

// The triangles that are not skipped for a repeated vertex, in order; empty
// when every triangle is kept.
std::vector<uint32_t> keptTriangles(const std::vector<uint32_t>& triangles)
{
    const uint64_t count = triangles.size() / 3;
    std::atomic<bool> any{false};
    ParallelFor(count, kMinPerSlice, [&](uint64_t begin, uint64_t end, unsigned) {
        for (uint64_t f = begin; f < end; ++f)
            if (isDegenerate(&triangles[3 * f])) {
                any = true;
                return;
            }
    });
    std::vector<uint32_t> kept;
    if (!any)
        return kept;
    kept.reserve(count);
    for (uint64_t f = 0; f < count; ++f)
        if (!isDegenerate(&triangles[3 * f]))
            kept.push_back(uint32_t(f));
    return kept;
}

// Corners the builder would split show up after the one-pass build as a
// vertex whose faces do not all lie in the one fan around it (two fans on a
// vertex, or a closed fan with more faces); sequential add_face handles every
// other order of a mesh without them. A vertex's faces are counted from the
// mesh: each face has one halfedge into each of its corners.
bool everyVertexHasOneFan(const QvmTriMesh& mesh)
{
    const uint64_t vertexCount = mesh.n_vertices();
    // Counted at random: on large pages, where the system has them, the counts miss the address cache less.
    std::vector<uint32_t> valence;
    MeshStorage::resizeVector(valence, vertexCount);
    uint32_t* counts = valence.data();
    ParallelFor(mesh.n_halfedges(), kMinPerSlice, [&](uint64_t begin, uint64_t end, unsigned) {
        for (uint64_t i = begin; i < end; ++i) {
            const OpenMesh::HalfedgeHandle h(static_cast<int>(i));
            if (mesh.face_handle(h).is_valid())
                __atomic_fetch_add(&counts[mesh.to_vertex_handle(h).idx()], 1u, __ATOMIC_RELAXED);
        }
    });
    std::atomic<bool> ok{true};
    ParallelFor(vertexCount, kMinPerSlice, [&](uint64_t begin, uint64_t end, unsigned) {
        for (uint64_t v = begin; v < end && ok.load(std::memory_order_relaxed); ++v) {
            const OpenMesh::HalfedgeHandle first = mesh.halfedge_handle(OpenMesh::VertexHandle(int(v)));
            if (!first.is_valid()) {
                if (valence[v] != 0)
                    ok = false;
                continue;
            }
            uint64_t faces = 0;
            uint64_t steps = 0;
            OpenMesh::HalfedgeHandle h = first;
            do {
                faces += mesh.face_handle(h).is_valid() ? 1 : 0;
                h = mesh.next_halfedge_handle(mesh.opposite_halfedge_handle(h));
            } while (h != first && ++steps <= uint64_t(valence[v]) + 1);
            if (h != first || faces != valence[v])
                ok = false;
        }
    });
    return ok;
}

// Moves `given` into the mesh's prepared storage (taking its buffer when that
// holds no more than the storage would) and frees what is left, or fills the
// storage when nothing was given.
template<class T>
void takeOrFill(std::vector<T>& property, std::vector<T>& given, const T& fill)
{
    const bool take = given.size() == property.size();
    if (take && given.capacity() == given.size())
        property.swap(given);
    else
        ParallelFor(property.size(), kMinPerSlice, [&](uint64_t begin, uint64_t end, unsigned) {
            if (take)
                std::copy(given.begin() + ptrdiff_t(begin), given.begin() + ptrdiff_t(end),
                          property.begin() + ptrdiff_t(begin));
            else
                std::fill(property.begin() + ptrdiff_t(begin), property.begin() + ptrdiff_t(end), fill);
        });
    std::vector<T>().swap(given);
}

bool hasUVs(const TriangleSoup& soup)
{
    return !soup.vertexUVs.empty() || !soup.cornerUVs.empty();
}

// Storage for the attributes the soup holds; absent ones cost nothing.
void requestStorage(const TriangleSoup& soup, QvmTriMesh& mesh)
{
    const size_t vertexCount = soup.positions.size();
    if (soup.normals.size() == vertexCount && vertexCount > 0 && !mesh.has_vertex_normals())
        mesh.request_vertex_normals();
    if (soup.colors.size() == vertexCount && vertexCount > 0 && !mesh.has_vertex_colors())
        mesh.request_vertex_colors();
    if (hasUVs(soup) && !mesh.has_halfedge_texcoords2D())
        mesh.request_halfedge_texcoords2D();
    if (!soup.textureIndices.empty() && !mesh.has_face_texture_index())
        mesh.request_face_texture_index();
}

// Per-face data.
void fillFaces(const TriangleSoup& soup, const std::vector<uint32_t>& kept, QvmTriMesh& mesh)
{
    const bool vertexUVs = !soup.vertexUVs.empty();
    const bool cornerUVs = !vertexUVs && !soup.cornerUVs.empty();
    const bool withTextures = !soup.textureIndices.empty();
    if (!vertexUVs && !cornerUVs && !withTextures)
        return;
    OpenMesh::Vec2f* texcoords = nullptr;
    if (vertexUVs || cornerUVs) {
        auto& values = mesh.property(mesh.halfedge_texcoords2D_pph()).data_vector();
        ParallelFor(values.size(), kMinPerSlice, [&](uint64_t begin, uint64_t end, unsigned) {
            std::fill(values.begin() + ptrdiff_t(begin), values.begin() + ptrdiff_t(end), OpenMesh::Vec2f(0, 0));
        });
        texcoords = values.data();
    }
    int* textures = withTextures ? mesh.property(mesh.face_texture_index_pph()).data_vector().data() : nullptr;
    ParallelFor(mesh.n_faces(), kMinPerSlice, [&](uint64_t begin, uint64_t end, unsigned) {
        for (uint64_t f = begin; f < end; ++f) {
            const uint64_t source = kept.empty() ? f : kept[f];
            if (textures)
                textures[f] = soup.textureIndices[source];
            if (!vertexUVs && !cornerUVs)
                continue;
            // The face's halfedge leads into its first corner.
            OpenMesh::HalfedgeHandle h = mesh.halfedge_handle(OpenMesh::FaceHandle(int(f)));
            for (uint64_t k = 0; k < 3; ++k) {
                texcoords[size_t(h.idx())] =
                    vertexUVs ? soup.vertexUVs[size_t(mesh.to_vertex_handle(h).idx())] : soup.cornerUVs[3 * source + k];
                h = mesh.next_halfedge_handle(h);
            }
        }
    });
}

bool fitsHandles(uint64_t vertexCount, uint64_t faceCount)
{
    const uint64_t limit = uint64_t(std::numeric_limits<int>::max());
    return vertexCount < limit && 3 * faceCount < limit;
}

} // namespace

bool TriangleSoupAssembler::assemble(TriangleSoup&& soup, ModelData& out, AssemblyRepairs& repairs)
{
    repairs = AssemblyRepairs();
    const uint64_t vertexCount = soup.positions.size();
    const uint64_t triangleCount = soup.triangles.size() / 3;
    if (!cornersInRange(soup.triangles, vertexCount))
        return false;
    if (!fitsHandles(vertexCount, triangleCount))
        return assembleOneByOne(soup, out, repairs);
    const std::vector<uint32_t> kept = keptTriangles(soup.triangles);
    // An empty list means every triangle is kept, unless none is: then the
    // first one repeats a vertex, and the vertices come without faces.
    if (kept.empty() && triangleCount > 0 && isDegenerate(&soup.triangles[0]))
        return assembleInOrder(soup, out, repairs);
    const uint64_t faceCount = kept.empty() ? triangleCount : kept.size();

    // What the reader freed on its way here is of no use to the mesh's arrays.
    MeshStorage::returnFreedPages();
    QvmTriMesh& mesh = out.mesh;
    MeshStorage::empty(mesh);
    requestStorage(soup, mesh);
    MeshStorage::resize(mesh, vertexCount, 0, faceCount);
    // The soup's positions become the mesh's; its triangles are the corners
    // the builder reads.
    auto& points = mesh.property(mesh.points_pph()).data_vector();
    takeOrFill(points, soup.positions, OpenMesh::Vec3f(0, 0, 0));
    if (kept.empty()) {
        // The corners move into the mesh as it is built; for the slow path
        // they are handed back, or read back from the faces.
        const bool built = MeshConnectivityBuilder::buildReleasingCorners(mesh, soup.triangles, vertexCount);
        if (!built || !everyVertexHasOneFan(mesh)) {
            if (built)
                soup.triangles = MeshConnectivityBuilder::faceCorners(mesh);
            soup.positions.assign(points.begin(), points.end());
            MeshStorage::empty(mesh);
            return assembleInOrder(soup, out, repairs);
        }
    } else {
        // The kept triangles go to a scratch array; the soup's stay for the
        // builder should it have to run.
        MeshStorage::ScratchArray<uint32_t> keptCorners = MeshStorage::freshArray<uint32_t>(3 * faceCount);
        uint32_t* corners = keptCorners.get();
        ParallelFor(faceCount, kMinPerSlice, [&](uint64_t begin, uint64_t end, unsigned) {
            for (uint64_t f = begin; f < end; ++f)
                std::copy_n(&soup.triangles[3 * uint64_t(kept[f])], 3, &corners[3 * f]);
        });
        // A directed edge used twice makes build fail: that is a conflicting face.
        if (!MeshConnectivityBuilder::build(mesh, reinterpret_cast<const unsigned char*>(corners), faceCount,
                                            vertexCount)
            || !everyVertexHasOneFan(mesh)) {
            soup.positions.assign(points.begin(), points.end());
            MeshStorage::empty(mesh);
            return assembleInOrder(soup, out, repairs);
        }
    }
    std::vector<uint32_t>().swap(soup.triangles);
    MeshStorage::returnFreedPages();
    repairs.degenerate = size_t(triangleCount - faceCount);

    if (mesh.has_vertex_normals())
        takeOrFill(mesh.property(mesh.vertex_normals_pph()).data_vector(), soup.normals, OpenMesh::Vec3f(0, 0, 0));
    if (mesh.has_vertex_colors())
        takeOrFill(mesh.property(mesh.vertex_colors_pph()).data_vector(), soup.colors,
                   OpenMesh::Vec4uc(255, 255, 255, 255));
    fillFaces(soup, kept, mesh);
    return true;
}

bool TriangleSoupAssembler::assembleInOrder(const TriangleSoup& soup, ModelData& out, AssemblyRepairs& repairs)
{
    repairs = AssemblyRepairs();
    if (!cornersInRange(soup.triangles, soup.positions.size()))
        return false;
    requestStorage(soup, out.mesh);
    OrderedTriangleBuilder(soup, out.mesh).build(repairs);
    return true;
}

bool TriangleSoupAssembler::assembleOneByOne(const TriangleSoup& soup, ModelData& out, AssemblyRepairs& repairs)
{
    repairs = AssemblyRepairs();
    const size_t vertexCount = soup.positions.size();
    const size_t triangleCount = soup.triangles.size() / 3;
    if (!cornersInRange(soup.triangles, vertexCount))
        return false;
    requestStorage(soup, out.mesh);
    out.mesh.reserve(vertexCount, triangleCount * 3 / 2, triangleCount);
    MeshBuilder builder(out);
    std::vector<int> handleOf(vertexCount, -1);
    size_t added = 0;
    const auto addVerticesUpTo = [&](size_t last) {
        for (; added <= last && added < vertexCount; ++added) {
            const OpenMesh::VertexHandle v = builder.addVertex(soup.positions[added]);
            if (soup.normals.size() == vertexCount && out.mesh.has_vertex_normals())
                out.mesh.set_normal(v, soup.normals[added]);
            if (soup.colors.size() == vertexCount && out.mesh.has_vertex_colors())
                out.mesh.set_color(v, soup.colors[added]);
            handleOf[added] = v.idx();
        }
    };
    if (!soup.verticesInFirstUseOrder && vertexCount > 0)
        addVerticesUpTo(vertexCount - 1);
    const bool vertexUVs = !soup.vertexUVs.empty();
    const bool cornerUVs = !vertexUVs && !soup.cornerUVs.empty();
    for (size_t f = 0; f < triangleCount; ++f) {
        const uint32_t* c = &soup.triangles[3 * f];
        addVerticesUpTo(*std::max_element(c, c + 3));
        OpenMesh::Vec2f uvs[3];
        if (vertexUVs)
            for (int k = 0; k < 3; ++k)
                uvs[k] = soup.vertexUVs[c[k]];
        const OpenMesh::Vec2f* faceUVs = vertexUVs ? uvs : cornerUVs ? &soup.cornerUVs[3 * f] : nullptr;
        const int texture = soup.textureIndices.empty() ? -1 : soup.textureIndices[f];
        builder.addTriangle({handleOf[c[0]], handleOf[c[1]], handleOf[c[2]]}, faceUVs, texture);
    }
    if (vertexCount > 0)
        addVerticesUpTo(vertexCount - 1);
    repairs.degenerate = builder.skippedDegenerate();
    repairs.split = builder.splitCorners();
    return true;
}

} // namespace Mavix::IO::Formats
