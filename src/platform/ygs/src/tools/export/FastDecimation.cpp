#include "FastDecimation.h"

#include "ManifoldFaces.h"
#include "pick/Parallel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <meshoptimizer.h>
#include <unordered_map>
#include <vector>

namespace Mavix::Graphics {

namespace {

using Mesh = IO::QvmTriMesh;

constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();
// The tolerance under which two corner coordinates count as one, as the seam
// module of the general decimater has it.
constexpr float kSameUVTolerance = 1e-6f;

// One vertex of the indexed copy: an original vertex as seen from the corners
// that share one texture coordinate and texture.
struct SplitVertex {
    uint32_t original;
    uint32_t nextOfOriginal; // the next split of the same original vertex
    Mesh::TexCoord2D uv;
    int texture;
};

struct IndexedCopy {
    std::vector<float> positions; // xyz per split vertex
    std::vector<SplitVertex> splits;
    std::vector<uint32_t> indices; // three per face, into splits
};

bool sameCorner(const SplitVertex& split, const Mesh::TexCoord2D& uv, int texture)
{
    return split.texture == texture && std::abs(split.uv[0] - uv[0]) <= kSameUVTolerance
           && std::abs(split.uv[1] - uv[1]) <= kSameUVTolerance;
}

uint32_t splitFor(IndexedCopy& copy, std::vector<uint32_t>& firstSplit, const Mesh& mesh, Mesh::VertexHandle v,
                  const Mesh::TexCoord2D& uv, int texture)
{
    const uint32_t original = uint32_t(v.idx());
    uint32_t* link = &firstSplit[original];
    while (*link != kNone) {
        if (sameCorner(copy.splits[*link], uv, texture))
            return *link;
        link = &copy.splits[*link].nextOfOriginal;
    }
    const uint32_t id = uint32_t(copy.splits.size());
    *link = id;
    copy.splits.push_back(SplitVertex{original, kNone, uv, texture});
    const auto& p = mesh.point(v);
    copy.positions.insert(copy.positions.end(), {p[0], p[1], p[2]});
    return id;
}

IndexedCopy makeIndexedCopy(const IO::ModelData& data)
{
    const Mesh& mesh = data.mesh;
    IndexedCopy copy;
    copy.splits.reserve(mesh.n_vertices() + mesh.n_vertices() / 16);
    copy.positions.reserve(copy.splits.capacity() * 3);
    copy.indices.reserve(mesh.n_faces() * 3);
    std::vector<uint32_t> firstSplit(mesh.n_vertices(), kNone);
    const Mesh::TexCoord2D noUV(0.0f, 0.0f);
    const bool withTextures = mesh.has_face_texture_index();
    for (auto face : mesh.faces()) {
        const int texture = withTextures ? mesh.texture_index(face) : -1;
        for (auto h : mesh.fh_range(face)) {
            const auto& uv = data.hasUVs ? mesh.texcoord2D(h) : noUV;
            copy.indices.push_back(splitFor(copy, firstSplit, mesh, mesh.to_vertex_handle(h), uv, texture));
        }
    }
    return copy;
}

// A face without area: two corners on one place (coincident seam copies that
// met) or three in a line, which the simplifier's flip test lets through.
bool hasNoArea(const Mesh& mesh, const Mesh::VertexHandle (&corners)[3])
{
    if (corners[0] == corners[1] || corners[1] == corners[2] || corners[0] == corners[2])
        return true;
    const auto a = mesh.point(corners[1]) - mesh.point(corners[0]);
    const auto b = mesh.point(corners[2]) - mesh.point(corners[0]);
    const float longest = std::max({a.sqrnorm(), b.sqrnorm(), (b - a).sqrnorm()});
    const float relativeArea = 1e-6f;
    return (a % b).norm() <= relativeArea * longest;
}

std::vector<uint32_t> facesWithArea(const Mesh& source, const IndexedCopy& copy, const std::vector<uint32_t>& kept)
{
    std::vector<uint32_t> faces;
    faces.reserve(kept.size());
    for (size_t i = 0; i + 2 < kept.size(); i += 3) {
        Mesh::VertexHandle corners[3];
        for (size_t k = 0; k < 3; ++k)
            corners[k] = Mesh::VertexHandle(int(copy.splits[kept[i + k]].original));
        if (!hasNoArea(source, corners))
            faces.insert(faces.end(), {kept[i], kept[i + 1], kept[i + 2]});
    }
    return faces;
}

// Three original vertices per face.
std::vector<uint32_t> originalCorners(const IndexedCopy& copy, const std::vector<uint32_t>& faces)
{
    std::vector<uint32_t> corners(faces.size());
    for (size_t i = 0; i < faces.size(); ++i)
        corners[i] = copy.splits[faces[i]].original;
    return corners;
}

// Per vertex the planes of its faces, each weighted by the face's area, so
// that a large face counts for the surface it covers.
std::vector<SurfaceQuadric> vertexQuadrics(const Mesh& mesh)
{
    std::vector<SurfaceQuadric> quadrics(mesh.n_vertices());
    ParallelFor(mesh.n_vertices(), 1 << 14, [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            const Mesh::VertexHandle v{int(i)};
            for (auto face : mesh.vf_range(v)) {
                auto fv = mesh.cfv_iter(face);
                const auto p0 = OpenMesh::vector_cast<OpenMesh::Vec3d>(mesh.point(*fv++));
                const auto p1 = OpenMesh::vector_cast<OpenMesh::Vec3d>(mesh.point(*fv++));
                const auto p2 = OpenMesh::vector_cast<OpenMesh::Vec3d>(mesh.point(*fv));
                OpenMesh::Vec3d n = (p1 - p0) % (p2 - p0);
                const double length = n.norm();
                if (!(length > 0.0))
                    continue;
                n /= length;
                SurfaceQuadric plane(n[0], n[1], n[2], -(n | p0));
                plane *= 0.5 * length;
                quadrics[i] += plane;
            }
        }
    });
    return quadrics;
}

// Per original vertex that survived the simplification the quadrics of the
// original vertices it took the place of. The simplifier does not say which
// went into which, so each original vertex goes to the surviving one fewest
// edges away (a search outward from all survivors at once), which is where
// its collapses took it but for a few at the borders of the regions.
std::vector<SurfaceQuadric> regionQuadrics(const Mesh& mesh, const std::vector<bool>& survives)
{
    const std::vector<SurfaceQuadric> own = vertexQuadrics(mesh);
    std::vector<uint32_t> owner(mesh.n_vertices(), kNone);
    std::vector<uint32_t> queue;
    queue.reserve(mesh.n_vertices());
    for (size_t v = 0; v < survives.size(); ++v) {
        if (survives[v]) {
            owner[v] = uint32_t(v);
            queue.push_back(uint32_t(v));
        }
    }
    for (size_t next = 0; next < queue.size(); ++next) {
        const uint32_t v = queue[next];
        for (auto w : mesh.vv_range(Mesh::VertexHandle(int(v)))) {
            if (owner[size_t(w.idx())] == kNone) {
                owner[size_t(w.idx())] = owner[v];
                queue.push_back(uint32_t(w.idx()));
            }
        }
    }
    std::vector<SurfaceQuadric> regions(mesh.n_vertices());
    for (size_t v = 0; v < owner.size(); ++v)
        if (owner[v] != kNone)
            regions[owner[v]] += own[v];
    return regions;
}

// The simplified faces over the surviving original vertices, kept in their
// original order; the copies of vertices the repair of pinched edges needs
// follow.
void rebuildMesh(IO::ModelData& data, const IndexedCopy& copy, const std::vector<uint32_t>& kept,
                 std::vector<SurfaceQuadric>* quadrics)
{
    const Mesh& source = data.mesh;
    const std::vector<uint32_t> faces = facesWithArea(source, copy, kept);
    const ManifoldFaces manifold = makeManifold(originalCorners(copy, faces), source.n_vertices());
    std::vector<SurfaceQuadric> regions;
    if (quadrics != nullptr) {
        std::vector<bool> survives(source.n_vertices(), false);
        for (uint32_t v : manifold.corners)
            survives[v < source.n_vertices() ? v : manifold.copies[v - source.n_vertices()]] = true;
        regions = regionQuadrics(source, survives);
    }
    const size_t vertexCount = source.n_vertices() + manifold.copies.size();
    std::vector<int> newIndex(vertexCount, -1);
    for (uint32_t v : manifold.corners)
        newIndex[v] = 0;
    // The same attribute storage as the source; vertex normals are the caller's to recompute.
    const bool colors = source.has_vertex_colors();
    const bool textures = source.has_face_texture_index();
    const bool uvs = source.has_halfedge_texcoords2D();
    Mesh result;
    if (source.has_vertex_normals())
        result.request_vertex_normals();
    if (colors)
        result.request_vertex_colors();
    if (textures)
        result.request_face_texture_index();
    if (uvs)
        result.request_halfedge_texcoords2D();
    result.reserve(manifold.faces.size() / 2 + 3, manifold.faces.size() * 3 / 2 + 3, manifold.faces.size());
    // Carried through the clean-up below, which may renumber the vertices.
    OpenMesh::VPropHandleT<SurfaceQuadric> region;
    if (quadrics != nullptr)
        result.add_property(region);
    for (size_t v = 0; v < vertexCount; ++v) {
        if (newIndex[v] < 0)
            continue;
        const Mesh::VertexHandle original(int(v < source.n_vertices() ? v : manifold.copies[v - source.n_vertices()]));
        const auto added = result.add_vertex(source.point(original));
        if (colors)
            result.set_color(added, source.color(original));
        if (quadrics != nullptr)
            result.property(region, added) = regions[size_t(original.idx())];
        newIndex[v] = added.idx();
    }
    bool refused = false;
    for (size_t f = 0; f < manifold.faces.size(); ++f) {
        const uint32_t* face = &faces[3 * size_t(manifold.faces[f])];
        const SplitVertex* splits[3] = {&copy.splits[face[0]], &copy.splits[face[1]], &copy.splits[face[2]]};
        Mesh::VertexHandle corners[3];
        for (size_t k = 0; k < 3; ++k)
            corners[k] = Mesh::VertexHandle(newIndex[manifold.corners[3 * f + k]]);
        // After the repair an edge has two faces of opposite winding but in
        // tangles the simplifier does not make; a face refused there is left
        // out rather than kept loose.
        const auto added = result.add_face(corners[0], corners[1], corners[2]);
        if (!added.is_valid()) {
            refused = true;
            continue;
        }
        if (textures)
            result.set_texture_index(added, splits[0]->texture);
        for (auto h : result.fh_range(added)) {
            if (!uvs)
                break;
            const auto v = result.to_vertex_handle(h);
            const int k = v == corners[0] ? 0 : v == corners[1] ? 1 : 2;
            result.set_texcoord2D(h, splits[k]->uv);
        }
    }
    if (refused) {
        result.delete_isolated_vertices();
        result.garbage_collection();
    }
    if (quadrics != nullptr) {
        quadrics->assign(result.n_vertices(), SurfaceQuadric());
        for (auto v : result.vertices())
            (*quadrics)[size_t(v.idx())] = result.property(region, v);
        result.remove_property(region);
    }
    data.mesh = std::move(result);
}

struct TriangleKey {
    uint32_t a, b, c; // ascending
    bool operator==(const TriangleKey& o) const { return a == o.a && b == o.b && c == o.c; }
};

struct TriangleKeyHash {
    size_t operator()(const TriangleKey& k) const
    {
        return size_t((uint64_t(k.a) * 0x9E3779B97F4A7C15ull) ^ (uint64_t(k.b) * 0xC2B2AE3D27D4EB4Full) ^ k.c);
    }
};

// The simplifier does not test the link condition: now and then a collapse
// folds two faces onto the same three vertices. Opposite faces on one triple
// enclose nothing and both go; a repeated face goes once. Returns how many went.
size_t removeFoldedFaces(const IndexedCopy& copy, std::vector<uint32_t>& faces)
{
    std::unordered_map<TriangleKey, size_t, TriangleKeyHash> seen(faces.size() / 3);
    std::vector<bool> removed(faces.size() / 3, false);
    size_t removedCount = 0;
    for (size_t f = 0; f < removed.size(); ++f) {
        uint32_t v[3];
        for (size_t k = 0; k < 3; ++k)
            v[k] = copy.splits[faces[3 * f + k]].original;
        // An even permutation of the ascending order is one winding, an odd one the other.
        const bool ascending = (v[0] < v[1]) + (v[1] < v[2]) + (v[2] < v[0]) == 2;
        std::sort(std::begin(v), std::end(v));
        const auto [at, inserted] = seen.try_emplace(TriangleKey{v[0], v[1], v[2]}, f * 2 + (ascending ? 1 : 0));
        if (inserted)
            continue;
        const size_t other = at->second / 2;
        const bool sameWinding = (at->second % 2 == 1) == ascending;
        removed[f] = true;
        ++removedCount;
        if (!sameWinding) {
            removed[other] = true;
            ++removedCount;
            seen.erase(at);
        }
    }
    if (removedCount == 0)
        return 0;
    size_t out = 0;
    for (size_t f = 0; f < removed.size(); ++f) {
        if (removed[f])
            continue;
        for (size_t k = 0; k < 3; ++k)
            faces[out++] = faces[3 * f + k];
    }
    faces.resize(out);
    return removedCount;
}

std::vector<uint32_t> simplify(const IndexedCopy& copy, const std::vector<uint32_t>& indices, size_t targetFaces)
{
    std::vector<uint32_t> kept(indices.size());
    // No error bound: the face count alone ends the simplification, as in the
    // general decimater.
    const float unbounded = std::numeric_limits<float>::max();
    kept.resize(meshopt_simplify(kept.data(), indices.data(), indices.size(), copy.positions.data(), copy.splits.size(),
                                 3 * sizeof(float), targetFaces * 3, unbounded, 0, nullptr));
    return kept;
}

} // namespace

bool decimateWholeMesh(IO::ModelData& data, size_t targetFaces, const std::function<bool()>& cancelled,
                       std::vector<SurfaceQuadric>* quadrics)
{
    const auto stop = [&cancelled] { return cancelled && cancelled(); };
    const Mesh& mesh = data.mesh;
    // Every corner may become a vertex of its own.
    const size_t corners = mesh.n_faces() * 3;
    if (corners >= size_t(kNone))
        return false;
    const IndexedCopy copy = makeIndexedCopy(data);
    // Folded faces are found only after a run, so the first run stops a
    // little above the target and a second, short one reaches it from the
    // repaired faces.
    const size_t margin = targetFaces / 50 + 1;
    if (stop())
        return false;
    std::vector<uint32_t> kept = simplify(copy, copy.indices, targetFaces + margin);
    removeFoldedFaces(copy, kept);
    if (stop())
        return false;
    if (kept.size() / 3 > targetFaces) {
        kept = simplify(copy, kept, targetFaces);
        removeFoldedFaces(copy, kept);
    }
    if (stop())
        return false;
    rebuildMesh(data, copy, kept, quadrics);
    return true;
}

} // namespace Mavix::Graphics
