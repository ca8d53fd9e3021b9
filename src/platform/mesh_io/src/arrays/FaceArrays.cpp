/*
 * Converts between the halfedge mesh of a ModelData and flat arrays in which face f owns corners
 * 3f to 3f + 2. FaceArraysOf reads the mesh out, and the two build functions share BuildWith,
 * differing only in how the halfedges are made: from the corners alone or from corners and known
 * twins. The twin functions supply that second input, so that pairs already known need not be
 * searched for again. Building consumes its input arrays, whether it succeeds or not.
 */
#include "package/MeshConnectivityBuilder.h"
#include "package/MeshStorage.h"
#include "package/ParallelFor.h"

#include <Mavix/IO/FaceArrays.h>

#include <algorithm>
#include <atomic>
#include <utility>

namespace Mavix::IO {

namespace {

constexpr uint64_t kFacesPerSlice = 1 << 15;
// A multiple of three, so a slice boundary at a multiple of this never splits a face: 98304
// corners are 32768 faces.
constexpr uint64_t kCornersPerSlice = 3 * kFacesPerSlice;

// Steps round within one face: 3 goes to 4, 4 to 5, and 5 back to 3.
inline uint64_t NextCorner(uint64_t i)
{
    return i % 3 == 2 ? i - 2 : i + 1;
}

// Twins computed here go to the builder untranslated, so both sides must mark an open corner with
// the same value.
static_assert(kNoCornerTwin == Package::MeshConnectivityBuilder::kNoTwin);

} // namespace

FaceArrays FaceArraysOf(const ModelData& data)
{
    const QvmTriMesh& mesh = data.mesh;
    FaceArrays arrays;
    arrays.positions = mesh.property(mesh.points_pph()).data_vector();
    // An attribute lacking either its flag or its storage leaves its array empty, which BuildWith
    // takes as absent.
    if (data.hasNormals && mesh.has_vertex_normals())
        arrays.normals = mesh.property(mesh.vertex_normals_pph()).data_vector();
    if (data.hasColors && mesh.has_vertex_colors())
        arrays.colors = mesh.property(mesh.vertex_colors_pph()).data_vector();
    arrays.corners = Package::MeshConnectivityBuilder::faceCorners(mesh);
    const bool uvs = data.hasUVs && mesh.has_halfedge_texcoords2D();
    // Texture indices are exported whenever the mesh stores them, whatever the flags say.
    const bool textures = mesh.has_face_texture_index();
    const uint64_t faces = mesh.n_faces();
    // Sized before the parallel loop, so that slices write to fixed elements and nothing
    // reallocates under them.
    if (uvs)
        arrays.uvs.resize(3 * faces);
    if (textures)
        arrays.textures.resize(faces);
    if (!uvs && !textures)
        return arrays;
    Package::ParallelFor(faces, kFacesPerSlice, [&](uint64_t begin, uint64_t end, unsigned) {
        for (uint64_t f = begin; f < end; ++f) {
            const OpenMesh::FaceHandle face(static_cast<int>(f));
            if (textures)
                arrays.textures[f] = mesh.texture_index(face);
            // Corner k is the k-th halfedge from the face's own one; BuildWith writes the
            // coordinates back by the same walk.
            OpenMesh::HalfedgeHandle h = mesh.halfedge_handle(face);
            for (uint64_t k = 0; k < 3 && uvs; ++k) {
                arrays.uvs[3 * f + k] = mesh.texcoord2D(h);
                h = mesh.next_halfedge_handle(h);
            }
        }
    });
    return arrays;
}

namespace {

// The arrays' mesh into `out` once `connect` has made its halfedges.
template<class Connect>
bool BuildWith(FaceArrays& arrays, ModelData& out, Connect connect)
{
    QvmTriMesh& mesh = out.mesh;
    Package::MeshStorage::empty(mesh);
    // Counted up front, because the connect step may empty the corners and the positions are moved
    // away later.
    const uint64_t vertices = arrays.positions.size();
    const uint64_t faces = arrays.corners.size() / 3;
    // An optional array counts only when its size fits exactly. The test for faces keeps an empty
    // array from passing as present on a mesh without faces.
    const bool withUVs = arrays.uvs.size() == 3 * faces && faces > 0;
    const bool withTextures = arrays.textures.size() == faces && faces > 0;
    mesh.resize(vertices, 0, faces);
    // Seven corners would round down to two faces, so a remainder is refused before any
    // connecting. Failure leaves both the mesh and the arrays empty.
    if (arrays.corners.size() % 3 != 0 || !connect(mesh, vertices)) {
        Package::MeshStorage::empty(mesh);
        arrays = FaceArrays();
        return false;
    }
    mesh.property(mesh.points_pph()).data_vector() = std::move(arrays.positions);
    out.hasNormals = arrays.normals.size() == vertices && vertices > 0;
    out.hasColors = arrays.colors.size() == vertices && vertices > 0;
    out.hasUVs = withUVs;
    // The flags have to be set before this call and the values moved in after it, as it creates
    // the storage they go into.
    MatchAttributeStorage(out);
    if (out.hasNormals)
        mesh.property(mesh.vertex_normals_pph()).data_vector() = std::move(arrays.normals);
    if (out.hasColors)
        mesh.property(mesh.vertex_colors_pph()).data_vector() = std::move(arrays.colors);
    // Storage exists only if the model has UVs or textures, so indices given without either are
    // dropped.
    const bool textures = withTextures && mesh.has_face_texture_index();
    if (withUVs || textures) {
        Package::ParallelFor(faces, kFacesPerSlice, [&](uint64_t begin, uint64_t end, unsigned) {
            for (uint64_t f = begin; f < end; ++f) {
                const OpenMesh::FaceHandle face(static_cast<int>(f));
                if (textures)
                    mesh.set_texture_index(face, arrays.textures[f]);
                // Each halfedge belongs to a single face, so slices of faces never write the same
                // corner.
                OpenMesh::HalfedgeHandle h = mesh.halfedge_handle(face);
                for (uint64_t k = 0; k < 3 && withUVs; ++k) {
                    mesh.set_texcoord2D(h, arrays.uvs[3 * f + k]);
                    h = mesh.next_halfedge_handle(h);
                }
            }
        });
    }
    arrays = FaceArrays();
    return true;
}

} // namespace

bool BuildFromFaceArrays(FaceArrays& arrays, ModelData& out)
{
    return BuildWith(arrays, out, [&](QvmTriMesh& mesh, uint64_t vertices) {
        return Package::MeshConnectivityBuilder::buildReleasingCorners(mesh, arrays.corners, vertices);
    });
}

std::vector<uint32_t> CornerTwinsOf(const ModelData& data)
{
    return Package::MeshConnectivityBuilder::cornerTwins(data.mesh);
}

// Corner i stands for the edge from its vertex to the next corner's, and its twin is the corner of
// the reverse edge. With faces (0, 1, 2) and (2, 1, 3), corner 1 is edge 1-2 and corner 3 is edge
// 2-1, so they are twins. `keptTwins` numbers faces by their place in `keptFace`, whose entries
// give the new face numbers and must be distinct. An empty result means refused input, or no faces
// at all.
std::vector<uint32_t> CornerTwinsWithFacesAdded(const std::vector<uint32_t>& corners, uint64_t vertexCount,
                                                const std::vector<uint32_t>& keptTwins,
                                                const std::vector<uint32_t>& keptFace)
{
    const uint64_t faces = corners.size() / 3;
    // The last bound keeps every corner number below 2^31, so it fits the 32-bit twins.
    if (corners.size() % 3 != 0 || keptTwins.size() != 3 * keptFace.size() || keptFace.size() > faces
        || faces >= (uint64_t(1) << 31) / 3)
        return {};
    // Vertex and face numbers are checked before they serve as indices below; the flag is atomic
    // because several slices may clear it.
    std::atomic<bool> valid{true};
    Package::ParallelFor(corners.size(), kCornersPerSlice, [&](uint64_t begin, uint64_t end, unsigned) {
        for (uint64_t i = begin; i < end; ++i)
            if (corners[i] >= vertexCount)
                valid = false;
    });
    Package::ParallelFor(keptFace.size(), kFacesPerSlice, [&](uint64_t begin, uint64_t end, unsigned) {
        for (uint64_t j = begin; j < end; ++j)
            if (keptFace[j] >= faces)
                valid = false;
    });
    if (!valid)
        return {};
    std::vector<uint32_t> twins;
    Package::MeshStorage::resizeVector(twins, corners.size());
    Package::ParallelFor(corners.size(), kCornersPerSlice, [&](uint64_t begin, uint64_t end, unsigned) {
        std::fill(twins.begin() + long(begin), twins.begin() + long(end), kNoCornerTwin);
    });
    std::atomic<bool> keptValid{true};
    Package::ParallelFor(keptTwins.size(), kCornersPerSlice, [&](uint64_t begin, uint64_t end, unsigned) {
        for (uint64_t j = begin; j < end; ++j) {
            const uint32_t twin = keptTwins[j];
            if (twin == kNoCornerTwin)
                continue;
            // The return ends only this slice; the whole result is discarded after the loop.
            if (twin / 3 >= keptFace.size()) {
                keptValid = false;
                return;
            }
            // Renumbers both ends. With `keptFace` {4, 7}, a kept twin 5 at j = 1 becomes
            // twins[13] = 23: face 4 corner 1 meets face 7 corner 2.
            twins[3 * uint64_t(keptFace[j / 3]) + j % 3] = 3 * keptFace[twin / 3] + twin % 3;
        }
    });
    if (!keptValid)
        return {};
    // Vertex v's open corners end up in [starts[v], starts[v + 1]) of
    // `bySource`: the counts are summed into list ends, which the fill then
    // moves down to the starts. The order inside one list may vary between
    // runs; the twin found does not, as no directed edge repeats.
    std::vector<uint32_t> starts;
    Package::MeshStorage::resizeVector(starts, vertexCount + 1);
    uint32_t* counts = starts.data();
    Package::ParallelFor(corners.size(), kCornersPerSlice, [&](uint64_t begin, uint64_t end, unsigned) {
        // Corners of different slices can share a vertex, hence the atomic add; relaxed order is
        // enough because only the totals matter.
        for (uint64_t i = begin; i < end; ++i)
            if (twins[i] == kNoCornerTwin)
                __atomic_fetch_add(&counts[corners[i]], 1u, __ATOMIC_RELAXED);
    });
    // Counts 2, 0, 3 become the ends 2, 2, 5 and a total of 5; after the fill the starts are 0, 2,
    // 2, and the total still closes the last list.
    for (uint64_t v = 0; v < vertexCount; ++v)
        starts[v + 1] += starts[v];
    std::vector<uint32_t> bySource;
    Package::MeshStorage::resizeVector(bySource, starts[vertexCount]);
    Package::ParallelFor(corners.size(), kCornersPerSlice, [&](uint64_t begin, uint64_t end, unsigned) {
        for (uint64_t i = begin; i < end; ++i)
            if (twins[i] == kNoCornerTwin)
                bySource[__atomic_sub_fetch(&counts[corners[i]], 1u, __ATOMIC_RELAXED)] = uint32_t(i);
    });
    // Each slice writes only its own corners' twins, and tells an open corner
    // by its twin, which only that slice changes.
    Package::ParallelFor(corners.size(), kCornersPerSlice, [&](uint64_t begin, uint64_t end, unsigned) {
        for (uint64_t i = begin; i < end; ++i) {
            if (twins[i] != kNoCornerTwin)
                continue;
            // The twin runs the other way, so it is looked up under the vertex where this corner's
            // edge ends. When none matches, the corner stays open as a boundary.
            const uint32_t from = corners[NextCorner(i)], to = corners[i];
            for (uint32_t k = starts[from]; k < starts[from + 1]; ++k) {
                const uint32_t candidate = bySource[k];
                if (corners[NextCorner(candidate)] == to) {
                    twins[i] = candidate;
                    break;
                }
            }
        }
    });
    return twins;
}

bool BuildFromFaceArraysAndTwins(FaceArrays& arrays, std::vector<uint32_t>& twins, ModelData& out)
{
    const bool built = BuildWith(arrays, out, [&](QvmTriMesh& mesh, uint64_t vertices) {
        return Package::MeshConnectivityBuilder::buildWithTwins(mesh, arrays.corners, twins, vertices);
    });
    // Swapping with an empty vector gives the memory back, which clear() would not; it happens on
    // failure as well.
    std::vector<uint32_t>().swap(twins);
    return built;
}

// Compares element by element, so the same surface with its faces reordered or a face's corners
// rotated counts as different.
bool SameFaceArrays(const FaceArrays& a, const FaceArrays& b)
{
    return a.positions == b.positions && a.normals == b.normals && a.colors == b.colors && a.corners == b.corners
           && a.uvs == b.uvs && a.textures == b.textures;
}

} // namespace Mavix::IO
