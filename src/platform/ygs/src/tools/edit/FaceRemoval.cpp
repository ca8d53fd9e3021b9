#include "FaceRemoval.h"

#include "pick/Parallel.h"
#include "tools/edit/ElementBits.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>

namespace Mavix::Graphics {

using namespace ElementBits;

namespace {

constexpr uint32_t kNoTwin = IO::kNoCornerTwin;
constexpr int8_t kHintNone = 0;      // a removed side on the boundary
constexpr int8_t kHintSearch = -128; // a removed side whose twin undo searches for

inline size_t nextCorner(size_t i)
{
    return i % 3 == 2 ? i - 2 : i + 1;
}

// The sides the twins of the original are restored between by search: the
// removed faces' sides the delete kept no hint for, then the kept sides the
// removal left open. Side i runs from(i) to to(i) and is corner(i) of the
// original.
class OpenSides {
public:
    OpenSides(const std::vector<uint32_t>& all, const std::vector<uint32_t>& removedCorners,
              const std::vector<uint32_t>& removedFace, std::vector<uint32_t> unhinted, std::vector<uint32_t> openKept)
        : m_all(all), m_removedCorners(removedCorners), m_removedFace(removedFace), m_unhinted(std::move(unhinted)),
          m_openKept(std::move(openKept))
    {}

    size_t removedCount() const { return m_unhinted.size(); }
    size_t count() const { return m_unhinted.size() + m_openKept.size(); }
    uint32_t from(size_t i) const
    {
        return i < removedCount() ? m_removedCorners[m_unhinted[i]] : m_all[m_openKept[i - removedCount()]];
    }
    uint32_t to(size_t i) const
    {
        return i < removedCount() ? m_removedCorners[nextCorner(m_unhinted[i])]
                                  : m_all[nextCorner(m_openKept[i - removedCount()])];
    }
    uint32_t corner(size_t i) const
    {
        if (i >= removedCount())
            return m_openKept[i - removedCount()];
        const uint32_t side = m_unhinted[i];
        return 3 * m_removedFace[side / 3] + side % 3;
    }

private:
    const std::vector<uint32_t>& m_all;
    const std::vector<uint32_t>& m_removedCorners;
    const std::vector<uint32_t>& m_removedFace;
    std::vector<uint32_t> m_unhinted;
    std::vector<uint32_t> m_openKept;
};

// Pairs each removed side with the side that runs the other way: the sides
// are grouped by the vertex they start at, each with its end beside it, so a
// lookup scans one short list. A removed side also sets the twin of the kept
// side it finds, which no other side finds, as no directed edge repeats.
void pairOpenSides(const OpenSides& sides, size_t vertexCount, std::vector<uint32_t>& twins)
{
    struct Item {
        uint32_t side;
        uint32_t to;
    };
    const size_t count = sides.count();
    // Vertex v's sides end up in [starts[v + 1], starts[v + 2]): the counts
    // are summed into list ends, which the fill moves down to the starts.
    std::vector<uint32_t> starts(vertexCount + 2, 0);
    uint32_t* counts = starts.data();
    ParallelFor(count, 3 * kFacesPerTask, [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i)
            __atomic_fetch_add(&counts[sides.from(i) + 1], 1u, __ATOMIC_RELAXED);
    });
    for (size_t v = 0; v < vertexCount; ++v)
        starts[v + 1] += starts[v];
    starts[vertexCount + 1] = starts[vertexCount];
    std::unique_ptr<Item[]> items(new Item[count]);
    ParallelFor(count, 3 * kFacesPerTask, [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            const uint32_t slot = __atomic_sub_fetch(&counts[sides.from(i) + 1], 1u, __ATOMIC_RELAXED);
            items[slot] = Item{uint32_t(i), sides.to(i)};
        }
    });
    ParallelFor(sides.removedCount(), 3 * kFacesPerTask, [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            const uint32_t from = sides.from(i), to = sides.to(i);
            uint32_t found = kNoTwin;
            for (uint32_t k = starts[to + 1]; k < starts[to + 2]; ++k) {
                if (items[k].to == from) {
                    found = items[k].side;
                    break;
                }
            }
            twins[sides.corner(i)] = found == kNoTwin ? kNoTwin : sides.corner(found);
            if (found != kNoTwin && found >= sides.removedCount())
                twins[sides.corner(found)] = sides.corner(i);
        }
    });
}

// Per side of the removed faces where its twin is: kHintNone on the boundary,
// else the distance to the removed face that holds it, among the removed
// faces, when that fits a byte, else kHintSearch. Most twins are near, so
// undo finds them by the hint and searches only for the rest.
std::vector<int8_t> twinHints(const std::vector<uint32_t>& twins, const std::vector<bool>& faceRemoved,
                              const std::vector<size_t>& removedBefore)
{
    const std::vector<uint32_t> removedIndex = keptIndexOf(faceRemoved, removedBefore, true);
    const std::vector<uint32_t> removedFace = indicesWhere(faceRemoved, removedBefore, true);
    std::vector<int8_t> hints(3 * removedFace.size());
    ParallelFor(removedFace.size(), kFacesPerTask, [&](size_t begin, size_t end) {
        for (size_t r = begin; r < end; ++r) {
            for (size_t k = 0; k < 3; ++k) {
                const uint32_t twin = twins[3 * size_t(removedFace[r]) + k];
                int8_t hint = kHintSearch;
                if (twin == kNoTwin) {
                    hint = kHintNone;
                } else if (removedIndex[twin / 3] != kNoTwin) {
                    const long distance = long(removedIndex[twin / 3]) - long(r);
                    if (distance >= -127 && distance <= 127 && distance != 0)
                        hint = int8_t(distance);
                }
                hints[3 * r + k] = hint;
            }
        }
    });
    return hints;
}

} // namespace

std::shared_ptr<IO::ModelData> WithoutMesh(const IO::ModelData& data)
{
    auto copy = std::make_shared<IO::ModelData>();
    copy->hasNormals = data.hasNormals;
    copy->hasColors = data.hasColors;
    copy->hasUVs = data.hasUVs;
    copy->textures = data.textures;
    copy->unit = data.unit;
    copy->ucsUp = data.ucsUp;
    copy->ucsFront = data.ucsFront;
    copy->transform = data.transform;
    copy->surveyPoints = data.surveyPoints;
    copy->camerasPxi = data.camerasPxi;
    copy->thumbnailPng = data.thumbnailPng;
    copy->sourcePath = data.sourcePath;
    copy->extra = data.extra;
    return copy;
}

std::shared_ptr<FaceRemoval> FaceRemoval::remove(const IO::ModelData& original, const std::vector<uint32_t>& faces,
                                                 std::shared_ptr<IO::ModelData>& edited)
{
    const size_t faceCount = original.mesh.n_faces();
    std::shared_ptr<FaceRemoval> removal(new FaceRemoval());
    removal->m_faceRemoved.assign(faceCount, false);
    bool any = false;
    for (uint32_t f : faces) {
        if (f < faceCount) {
            removal->m_faceRemoved[f] = true;
            any = true;
        }
    }
    if (!any)
        return nullptr;
    IO::FaceArrays arrays = IO::FaceArraysOf(original);
    const std::vector<bool>& faceGone = removal->m_faceRemoved;
    // A vertex goes when faces used it and none of them stays. Bytes, not
    // bits, so that the faces can mark them from all cores.
    std::vector<uint8_t> usedByRemoved(arrays.vertexCount(), 0), usedByKept(arrays.vertexCount(), 0);
    ParallelFor(faceCount, kFacesPerTask, [&](size_t begin, size_t end) {
        for (size_t f = begin; f < end; ++f) {
            uint8_t* used = faceGone[f] ? usedByRemoved.data() : usedByKept.data();
            for (size_t k = 0; k < 3; ++k)
                __atomic_store_n(&used[arrays.corners[3 * f + k]], uint8_t(1), __ATOMIC_RELAXED);
        }
    });
    removal->m_vertexRemoved.assign(arrays.vertexCount(), false);
    for (size_t v = 0; v < arrays.vertexCount(); ++v)
        removal->m_vertexRemoved[v] = usedByRemoved[v] != 0 && usedByKept[v] == 0;

    IO::FaceArrays kept;
    IO::FaceArrays& gone = removal->m_removed;
    const std::vector<bool>& vertexGone = removal->m_vertexRemoved;
    const std::vector<size_t> verticesBefore = setBefore(vertexGone), facesBefore = setBefore(faceGone);
    keepAllWhere(arrays, vertexGone, verticesBefore, faceGone, facesBefore, kept, &gone);
    renumberKept(kept.corners, vertexGone, verticesBefore);
    const std::vector<uint32_t> originalTwins = IO::CornerTwinsOf(original);
    removal->m_twinHints = twinHints(originalTwins, faceGone, facesBefore);
    std::vector<uint32_t> twins = keptTwins(originalTwins, faceGone, facesBefore);
    edited = WithoutMesh(original);
    if (!IO::BuildFromFaceArraysAndTwins(kept, twins, *edited))
        return nullptr;
    return removal;
}

uint64_t FaceRemoval::bytes() const
{
    const auto vectorBytes = [](const auto& values) { return uint64_t(values.size()) * sizeof(values[0]); };
    return sizeof(FaceRemoval) + (m_faceRemoved.size() + m_vertexRemoved.size() + 7) / 8
           + vectorBytes(m_removed.positions) + vectorBytes(m_removed.normals) + vectorBytes(m_removed.colors)
           + vectorBytes(m_removed.corners) + vectorBytes(m_removed.uvs) + vectorBytes(m_removed.textures)
           + vectorBytes(m_twinHints);
}

bool FaceRemoval::fits(const IO::ModelData& original) const
{
    return original.mesh.n_faces() == m_faceRemoved.size() && original.mesh.n_vertices() == m_vertexRemoved.size();
}

// The removed faces' twins are not kept, which would cost as much again as
// their corners; they are found again among the removed faces' sides and the
// kept ones the removal opened, which is all the search there is.
std::shared_ptr<IO::ModelData> FaceRemoval::revert(const IO::ModelData& edited) const
{
    const size_t keptFaces = m_faceRemoved.size() - m_removed.faceCount();
    const size_t keptVertices = m_vertexRemoved.size() - m_removed.vertexCount();
    if (edited.mesh.n_faces() != keptFaces || edited.mesh.n_vertices() != keptVertices)
        return nullptr;
    IO::FaceArrays kept = IO::FaceArraysOf(edited);
    const std::vector<size_t> verticesBefore = setBefore(m_vertexRemoved), facesBefore = setBefore(m_faceRemoved);
    renumberOriginal(kept.corners, m_vertexRemoved, verticesBefore);
    IO::FaceArrays all = mergeAll(kept, m_removed, m_vertexRemoved, verticesBefore, m_faceRemoved, facesBefore);
    std::vector<uint32_t> twins = restoredTwins(all.corners, edited.mesh, facesBefore);
    if (twins.empty())
        return nullptr;
    std::shared_ptr<IO::ModelData> original = WithoutMesh(edited);
    if (!IO::BuildFromFaceArraysAndTwins(all, twins, *original))
        return nullptr;
    return original;
}

std::vector<uint32_t> FaceRemoval::restoredTwins(const std::vector<uint32_t>& all, const IO::QvmTriMesh& edited,
                                                 const std::vector<size_t>& facesBefore) const
{
    const std::vector<uint32_t> keptFace = indicesWhere(m_faceRemoved, facesBefore, false);
    const std::vector<uint32_t> removedFace = indicesWhere(m_faceRemoved, facesBefore, true);
    std::vector<uint32_t> twins(all.size());
    // The kept pairs, read off the edited mesh's halfedges and renumbered;
    // each block of kept faces lists its open sides. Side k of a face runs
    // from its corner k to the next, so the face's own halfedge (into corner
    // 0) is side 2.
    const auto sideOf = [&](OpenMesh::HalfedgeHandle h, OpenMesh::FaceHandle face) -> uint32_t {
        const OpenMesh::HalfedgeHandle first = edited.halfedge_handle(face);
        if (h == first)
            return 2;
        return h == edited.next_halfedge_handle(first) ? 0 : 1;
    };
    const size_t blocks = blockCount(keptFace.size());
    std::vector<std::vector<uint32_t>> openInBlock(blocks);
    ParallelFor(blocks, 1, [&](size_t begin, size_t end) {
        for (size_t block = begin; block < end; ++block) {
            const size_t last = std::min(keptFace.size(), (block + 1) * kBlock);
            for (size_t j = block * kBlock; j < last; ++j) {
                OpenMesh::HalfedgeHandle h = edited.halfedge_handle(OpenMesh::FaceHandle(int(j)));
                for (uint32_t k = 0; k < 3; ++k) {
                    h = edited.next_halfedge_handle(h);
                    const OpenMesh::HalfedgeHandle across = edited.opposite_halfedge_handle(h);
                    const OpenMesh::FaceHandle other = edited.face_handle(across);
                    const uint32_t corner = 3 * keptFace[j] + k;
                    if (other.is_valid()) {
                        twins[corner] = 3 * keptFace[size_t(other.idx())] + sideOf(across, other);
                    } else {
                        twins[corner] = kNoTwin;
                        openInBlock[block].push_back(corner);
                    }
                }
            }
        }
    });
    std::vector<uint32_t> openKept;
    for (const std::vector<uint32_t>& open : openInBlock)
        openKept.insert(openKept.end(), open.begin(), open.end());
    // The removed sides with a hint find their twin in the face it names;
    // each block lists the sides left to search for.
    const std::vector<uint32_t>& corners = m_removed.corners;
    const size_t removedBlocks = blockCount(removedFace.size());
    std::vector<std::vector<uint32_t>> unhintedInBlock(removedBlocks);
    std::atomic<bool> fits{m_twinHints.size() == corners.size()};
    ParallelFor(fits ? removedBlocks : 0, 1, [&](size_t begin, size_t end) {
        for (size_t block = begin; block < end; ++block) {
            const size_t last = std::min(removedFace.size(), (block + 1) * kBlock);
            for (size_t r = block * kBlock; r < last; ++r) {
                for (size_t k = 0; k < 3; ++k) {
                    const size_t side = 3 * r + k;
                    const int8_t hint = m_twinHints[side];
                    const uint32_t corner = 3 * removedFace[r] + uint32_t(k);
                    if (hint == kHintSearch) {
                        unhintedInBlock[block].push_back(uint32_t(side));
                        continue;
                    }
                    twins[corner] = kNoTwin;
                    const long other = long(r) + hint;
                    if (hint == kHintNone || other < 0 || size_t(other) >= removedFace.size()) {
                        if (hint != kHintNone)
                            fits = false;
                        continue;
                    }
                    const uint32_t from = corners[side], to = corners[nextCorner(side)];
                    for (size_t j = 0; j < 3; ++j) {
                        const size_t candidate = 3 * size_t(other) + j;
                        if (corners[candidate] == to && corners[nextCorner(candidate)] == from)
                            twins[corner] = 3 * removedFace[size_t(other)] + uint32_t(j);
                    }
                    if (twins[corner] == kNoTwin)
                        fits = false;
                }
            }
        }
    });
    if (!fits)
        return {};
    std::vector<uint32_t> unhinted;
    for (const std::vector<uint32_t>& sides : unhintedInBlock)
        unhinted.insert(unhinted.end(), sides.begin(), sides.end());
    pairOpenSides(OpenSides(all, m_removed.corners, removedFace, std::move(unhinted), std::move(openKept)),
                  m_vertexRemoved.size(), twins);
    return twins;
}

std::shared_ptr<IO::ModelData> FaceRemoval::reapply(const IO::ModelData& original) const
{
    if (!fits(original))
        return nullptr;
    IO::FaceArrays arrays = IO::FaceArraysOf(original);
    IO::FaceArrays kept;
    const std::vector<size_t> verticesBefore = setBefore(m_vertexRemoved), facesBefore = setBefore(m_faceRemoved);
    keepAllWhere(arrays, m_vertexRemoved, verticesBefore, m_faceRemoved, facesBefore, kept);
    renumberKept(kept.corners, m_vertexRemoved, verticesBefore);
    std::vector<uint32_t> twins = keptTwins(IO::CornerTwinsOf(original), m_faceRemoved, facesBefore);
    std::shared_ptr<IO::ModelData> edited = WithoutMesh(original);
    if (!IO::BuildFromFaceArraysAndTwins(kept, twins, *edited))
        return nullptr;
    return edited;
}

} // namespace Mavix::Graphics
