#include "package/MeshConnectivityBuilder.h"

#include "package/MeshStorage.h"
#include "package/ParallelFor.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>

namespace Mavix::IO::Package {
namespace {

constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();
constexpr uint64_t kMinPerSlice = 1 << 16;
constexpr uint32_t kHalfedgeFlag = uint32_t(1) << 31;

inline uint32_t Corner(const unsigned char* corners, uint64_t i)
{
    uint32_t v;
    std::memcpy(&v, corners + 4 * i, 4);
    return v;
}

inline uint64_t NextCorner(uint64_t i)
{
    return i % 3 == 2 ? i - 2 : i + 1;
}

// Outgoing halfedges of every vertex, grouped by source vertex. A halfedge is
// named by its corner (3 x face + k: from corner k to corner k+1); its target
// is kept beside it, so that a lookup scans one short list instead of
// reaching into the corner list once for every halfedge it passes.
class OutgoingIndex {
public:
    OutgoingIndex(const unsigned char* corners, uint64_t halfedges, uint64_t vertexCount)
    {
        // Vertex v's list is [m_offsets[v + 1], m_offsets[v + 2]): the counts
        // are summed into list ends, which the fill then moves down to the starts.
        MeshStorage::resizeVector(m_offsets, vertexCount + 2);
        m_items = MeshStorage::freshArray<Item>(halfedges);
        MeshStorage::prefault(m_items.get(), halfedges * sizeof(Item));
        // Counted and filled from several threads; the order inside one
        // vertex's list may vary, which no lookup depends on.
        uint32_t* offsets = m_offsets.data();
        ParallelFor(halfedges, kMinPerSlice, [&](uint64_t begin, uint64_t end, unsigned) {
            for (uint64_t i = begin; i < end; ++i)
                __atomic_fetch_add(&offsets[Corner(corners, i) + 1], 1u, __ATOMIC_RELAXED);
        });
        for (uint64_t v = 0; v < vertexCount; ++v)
            m_offsets[v + 1] += m_offsets[v];
        m_offsets[vertexCount + 1] = m_offsets[vertexCount];
        Item* items = m_items.get();
        ParallelFor(halfedges, kMinPerSlice, [&](uint64_t begin, uint64_t end, unsigned) {
            for (uint64_t i = begin; i < end; ++i) {
                const uint32_t slot = __atomic_sub_fetch(&offsets[Corner(corners, i) + 1], 1u, __ATOMIC_RELAXED);
                items[slot] = Item{uint32_t(i), Corner(corners, NextCorner(i))};
            }
        });
    }

    // The first halfedge source -> target, or kNone; `count` says how many there are.
    uint32_t find(uint32_t source, uint32_t target, int* count = nullptr) const
    {
        uint32_t found = kNone;
        int matches = 0;
        forEach(source, target, [&](uint32_t corner) {
            if (found == kNone)
                found = corner;
            ++matches;
        });
        if (count)
            *count = matches;
        return found;
    }

    template<class Visit>
    void forEach(uint32_t source, uint32_t target, Visit visit) const
    {
        for (uint32_t k = m_offsets[source + 1], end = m_offsets[source + 2]; k < end; ++k)
            if (m_items[k].target == target)
                visit(m_items[k].corner);
    }

private:
    struct Item {
        uint32_t corner;
        uint32_t target;
    };

    std::vector<uint32_t> m_offsets;
    MeshStorage::ScratchArray<Item> m_items; // every slot is filled
};

bool FitsHandles(uint64_t faceCount, uint64_t vertexCount)
{
    const uint64_t limit = uint64_t(std::numeric_limits<int>::max());
    return 3 * faceCount < limit && vertexCount < limit;
}

bool LinkBoundaryLoops(QvmTriMesh& mesh)
{
    // Each boundary halfedge sets only its own "next" and its successor's
    // "previous", and the walk reads interior halfedges only: slices do not meet.
    const int halfedges = int(mesh.n_halfedges());
    std::atomic<bool> ok{true};
    ParallelFor(uint64_t(halfedges), kMinPerSlice, [&](uint64_t begin, uint64_t end, unsigned) {
        for (uint64_t i = begin; i < end && ok.load(std::memory_order_relaxed); ++i) {
            const OpenMesh::HalfedgeHandle boundary(static_cast<int>(i));
            if (mesh.face_handle(boundary).is_valid())
                continue;
            // Turn about the boundary halfedge's end through the fan until the next boundary halfedge.
            OpenMesh::HalfedgeHandle around = mesh.opposite_halfedge_handle(boundary);
            for (int guard = 0;; ++guard) {
                if (guard > halfedges) {
                    ok = false;
                    break;
                }
                const OpenMesh::HalfedgeHandle out = mesh.opposite_halfedge_handle(mesh.prev_halfedge_handle(around));
                if (!mesh.face_handle(out).is_valid()) {
                    mesh.set_next_halfedge_handle(boundary, out);
                    break;
                }
                around = out;
            }
        }
    });
    return ok;
}

// Outgoing halfedge of each vertex: its boundary halfedge of the highest index
// if it has one, else the halfedge of the lowest index, as a serial pass that
// prefers boundary halfedges would pick. Each vertex keeps the largest key of
// its halfedges, boundary ones above all others.
void SetOutgoingHalfedges(QvmTriMesh& mesh)
{
    constexpr uint32_t kBoundaryKey = uint32_t(1) << 31;
    constexpr uint32_t kInteriorKey = kBoundaryKey - 1;
    const uint64_t halfedges = mesh.n_halfedges();
    std::vector<uint32_t> best;
    MeshStorage::resizeVector(best, mesh.n_vertices());
    uint32_t* keys = best.data();
    ParallelFor(halfedges, kMinPerSlice, [&](uint64_t begin, uint64_t end, unsigned) {
        for (uint64_t i = begin; i < end; ++i) {
            const OpenMesh::HalfedgeHandle h(static_cast<int>(i));
            const uint32_t key =
                mesh.face_handle(h).is_valid() ? kInteriorKey - uint32_t(i) : kBoundaryKey | uint32_t(i);
            uint32_t* slot = &keys[mesh.to_vertex_handle(mesh.opposite_halfedge_handle(h)).idx()];
            uint32_t seen = __atomic_load_n(slot, __ATOMIC_RELAXED);
            while (key > seen
                   && !__atomic_compare_exchange_n(slot, &seen, key, true, __ATOMIC_RELAXED, __ATOMIC_RELAXED)) {
            }
        }
    });
    ParallelFor(mesh.n_vertices(), kMinPerSlice, [&](uint64_t begin, uint64_t end, unsigned) {
        for (uint64_t v = begin; v < end; ++v) {
            const uint32_t key = keys[v];
            if (key == 0)
                continue; // an isolated vertex
            const uint32_t h = (key & kBoundaryKey) ? key & ~kBoundaryKey : kInteriorKey - key;
            mesh.set_halfedge_handle(OpenMesh::VertexHandle(int(v)), OpenMesh::HalfedgeHandle(int(h)));
        }
    });
}

// Scratch kept in a mesh's own arrays while the importer's corner list is
// gone, so that nothing as large as that list lives beside the mesh:
//  - the corners of face f in its halfedge handle, its status and the status
//    of edge f (a closed triangle mesh has 1.5 edges a face, others more);
//  - item k of the outgoing index in halfedge k's vertex field (the corner)
//    and face field (its target);
//  - per corner i, in halfedge i's previous-halfedge field, first its twin,
//    then its own halfedge, flagged.
// The halfedges hold at least as many slots as there are corners. Each pass
// writes fields no other pass running beside it reads.
class MeshScratch {
public:
    explicit MeshScratch(QvmTriMesh& mesh)
        : m_mesh(mesh), m_faceStatus(mesh.property(mesh.face_status_pph()).data_vector().data()),
          m_edgeStatus(mesh.property(mesh.edge_status_pph()).data_vector().data())
    {}

    uint32_t faceSlot(uint64_t i) const
    {
        const uint64_t f = i / 3;
        switch (i % 3) {
        case 0: return uint32_t(m_mesh.halfedge_handle(OpenMesh::FaceHandle(int(f))).idx());
        case 1: return m_faceStatus[f].bits();
        default: return m_edgeStatus[f].bits();
        }
    }
    void setFaceSlots(uint64_t f, uint32_t first, uint32_t second, uint32_t third)
    {
        m_mesh.set_halfedge_handle(OpenMesh::FaceHandle(int(f)), OpenMesh::HalfedgeHandle(int(first)));
        m_faceStatus[f].set_bits(second);
        m_edgeStatus[f].set_bits(third);
    }
    void clearFaceSlots(uint64_t f)
    {
        m_faceStatus[f] = OpenMesh::Attributes::StatusInfo();
        m_edgeStatus[f] = OpenMesh::Attributes::StatusInfo();
    }

    void setItem(uint64_t k, uint32_t corner, uint32_t target)
    {
        const OpenMesh::HalfedgeHandle h{int(k)};
        m_mesh.set_vertex_handle(h, OpenMesh::VertexHandle(int(corner)));
        m_mesh.set_face_handle(h, OpenMesh::FaceHandle(int(target)));
    }
    uint32_t itemCorner(uint64_t k) const
    {
        return uint32_t(m_mesh.to_vertex_handle(OpenMesh::HalfedgeHandle(int(k))).idx());
    }
    uint32_t itemTarget(uint64_t k) const
    {
        return uint32_t(m_mesh.face_handle(OpenMesh::HalfedgeHandle(int(k))).idx());
    }

    void setLink(uint64_t i, uint32_t value)
    {
        m_mesh.set_prev_halfedge_handle(OpenMesh::HalfedgeHandle(int(i)), OpenMesh::HalfedgeHandle(int(value)),
                                        OpenMesh::GenProg::TrueType());
    }
    uint32_t link(uint64_t i) const
    {
        return uint32_t(
            m_mesh.prev_halfedge_handle(OpenMesh::HalfedgeHandle(int(i)), OpenMesh::GenProg::TrueType()).idx());
    }

private:
    QvmTriMesh& m_mesh;
    OpenMesh::Attributes::StatusInfo* m_faceStatus;
    OpenMesh::Attributes::StatusInfo* m_edgeStatus;
};

// The outgoing index of OutgoingIndex, with its items in the mesh's halfedges.
class MeshOutgoingIndex {
public:
    MeshOutgoingIndex(MeshScratch& scratch, uint64_t halfedges, uint64_t vertexCount) : m_scratch(scratch)
    {
        MeshStorage::resizeVector(m_offsets, vertexCount + 2);
        uint32_t* offsets = m_offsets.data();
        ParallelFor(halfedges, kMinPerSlice, [&](uint64_t begin, uint64_t end, unsigned) {
            for (uint64_t i = begin; i < end; ++i)
                __atomic_fetch_add(&offsets[scratch.faceSlot(i) + 1], 1u, __ATOMIC_RELAXED);
        });
        for (uint64_t v = 0; v < vertexCount; ++v)
            m_offsets[v + 1] += m_offsets[v];
        m_offsets[vertexCount + 1] = m_offsets[vertexCount];
        ParallelFor(halfedges, kMinPerSlice, [&](uint64_t begin, uint64_t end, unsigned) {
            for (uint64_t i = begin; i < end; ++i) {
                const uint32_t slot = __atomic_sub_fetch(&offsets[scratch.faceSlot(i) + 1], 1u, __ATOMIC_RELAXED);
                scratch.setItem(slot, uint32_t(i), scratch.faceSlot(NextCorner(i)));
            }
        });
    }

    uint32_t find(uint32_t source, uint32_t target, int* count) const
    {
        uint32_t found = kNone;
        int matches = 0;
        for (uint32_t k = m_offsets[source + 1], end = m_offsets[source + 2]; k < end; ++k)
            if (m_scratch.itemTarget(k) == target) {
                if (found == kNone)
                    found = m_scratch.itemCorner(k);
                ++matches;
            }
        *count = matches;
        return found;
    }

private:
    const MeshScratch& m_scratch;
    std::vector<uint32_t> m_offsets;
};

std::vector<uint32_t> ScratchCorners(const MeshScratch& scratch, uint64_t faceCount)
{
    std::vector<uint32_t> corners;
    MeshStorage::resizeVector(corners, 3 * faceCount);
    ParallelFor(3 * faceCount, kMinPerSlice, [&](uint64_t begin, uint64_t end, unsigned) {
        for (uint64_t i = begin; i < end; ++i)
            corners[i] = scratch.faceSlot(i);
    });
    return corners;
}

// Per corner the corner of its twin (or kNone) into `link` when it is given,
// and per slice how many corners make an edge (the first of the two) into
// creators[slice + 1]. False when a directed edge is used twice.
bool LinkTwins(const unsigned char* corners, uint64_t halfedges, uint64_t vertexCount, uint32_t* link,
               std::vector<uint64_t>& creators)
{
    const OutgoingIndex index(corners, halfedges, vertexCount);
    std::atomic<bool> repeated{false};
    ParallelFor(halfedges, kMinPerSlice, [&](uint64_t begin, uint64_t end, unsigned slice) {
        uint64_t count = 0;
        for (uint64_t i = begin; i < end; ++i) {
            const uint32_t a = Corner(corners, i);
            const uint32_t b = Corner(corners, NextCorner(i));
            // An edge used twice the same way shows from the other side, where
            // the twin's lookup finds two; without a twin, from this side.
            int twins = 0;
            const uint32_t twin = index.find(b, a, &twins);
            if (link)
                link[i] = twin;
            int sameDirection = 0;
            if (twin == kNone)
                index.find(a, b, &sameDirection);
            if (twins > 1 || sameDirection > 1) {
                repeated = true;
                return;
            }
            count += twin == kNone || twin > i ? 1 : 0;
        }
        creators[slice + 1] = count;
    });
    return !repeated;
}

// Whether the targets of one vertex's outgoing halfedges repeat; a long
// group (a fan of many faces) is sorted so it cannot cost its square.
bool RepeatsTarget(uint32_t* first, uint32_t* last)
{
    constexpr ptrdiff_t kShortGroup = 16;
    if (last - first > kShortGroup) {
        std::sort(first, last);
        return std::adjacent_find(first, last) != last;
    }
    for (const uint32_t* a = first; a < last; ++a)
        if (std::find(a + 1, static_cast<const uint32_t*>(last), *a) != last)
            return true;
    return false;
}

// Whether a directed edge is used twice, i.e. some vertex has two outgoing
// halfedges to the same target. The halfedges are first sorted into blocks of
// source vertices, each slice writing its own runs so that no counter is
// shared; then each block is grouped by vertex in memory of its own, which
// stays in the cache, and every group searched for a repeat.
bool RepeatsDirectedEdge(const unsigned char* corners, uint64_t halfedges, uint64_t vertexCount)
{
    constexpr unsigned kBlockBits = 12;
    constexpr uint64_t kBlockVertices = uint64_t(1) << kBlockBits;
    const uint64_t blocks = (vertexCount >> kBlockBits) + 1;
    const unsigned slices = ParallelSlices(halfedges, kMinPerSlice);
    // Per slice and block: first the count, then where the slice's run in the block goes.
    std::vector<uint64_t> runs(uint64_t(slices) * blocks, 0);
    ParallelFor(halfedges, kMinPerSlice, [&](uint64_t begin, uint64_t end, unsigned slice) {
        uint64_t* counts = runs.data() + uint64_t(slice) * blocks;
        for (uint64_t i = begin; i < end; ++i)
            ++counts[Corner(corners, i) >> kBlockBits];
    });
    std::vector<uint64_t> blockStart(blocks + 1, 0);
    uint64_t placed = 0;
    for (uint64_t block = 0; block < blocks; ++block) {
        blockStart[block] = placed;
        for (unsigned slice = 0; slice < slices; ++slice) {
            uint64_t& run = runs[uint64_t(slice) * blocks + block];
            const uint64_t count = run;
            run = placed;
            placed += count;
        }
    }
    blockStart[blocks] = placed;
    MeshStorage::ScratchArray<uint32_t> byBlock = MeshStorage::freshArray<uint32_t>(halfedges);
    MeshStorage::prefault(byBlock.get(), halfedges * sizeof(uint32_t));
    uint32_t* sorted = byBlock.get();
    ParallelFor(halfedges, kMinPerSlice, [&](uint64_t begin, uint64_t end, unsigned slice) {
        uint64_t* next = runs.data() + uint64_t(slice) * blocks;
        for (uint64_t i = begin; i < end; ++i)
            sorted[next[Corner(corners, i) >> kBlockBits]++] = uint32_t(i);
    });
    std::atomic<bool> repeated{false};
    ParallelFor(blocks, 1, [&](uint64_t firstBlock, uint64_t endBlock, unsigned) {
        std::vector<uint32_t> starts(kBlockVertices + 1);
        std::vector<uint32_t> targets;
        for (uint64_t block = firstBlock; block < endBlock && !repeated.load(std::memory_order_relaxed); ++block) {
            const uint64_t begin = blockStart[block];
            const uint64_t end = blockStart[block + 1];
            const uint64_t base = block << kBlockBits;
            std::fill(starts.begin(), starts.end(), 0u);
            for (uint64_t k = begin; k < end; ++k)
                ++starts[Corner(corners, sorted[k]) - base + 1];
            for (uint64_t v = 0; v < kBlockVertices; ++v)
                starts[v + 1] += starts[v];
            targets.resize(end - begin);
            for (uint64_t k = begin; k < end; ++k) {
                const uint64_t i = sorted[k];
                targets[starts[Corner(corners, i) - base]++] = Corner(corners, NextCorner(i));
            }
            // Each vertex's start has moved to its end, which is the next one's start.
            for (uint64_t v = 0; v < kBlockVertices; ++v) {
                if (RepeatsTarget(targets.data() + (v == 0 ? 0 : starts[v - 1]), targets.data() + starts[v])) {
                    repeated = true;
                    break;
                }
            }
        }
    });
    return repeated;
}

// The mesh from per-corner links (the corner of each twin, or kNone) and the
// per-slice creator counts in creators[slice + 1]: the edges numbered by their
// creators, the halfedges linked face by face, the boundary loops closed.
// `link` is spent; releaseLinks frees it before the last passes allocate.
bool AssembleFromLinks(QvmTriMesh& mesh, const unsigned char* corners, uint64_t faceCount, uint64_t vertexCount,
                       uint32_t* link, std::vector<uint64_t>& creators, const std::function<void()>& releaseLinks)
{
    const uint64_t halfedges = 3 * faceCount;
    const unsigned slices = unsigned(creators.size() - 1);
    // Counting creators per slice numbers the edges as one serial pass would.
    for (unsigned slice = 0; slice < slices; ++slice)
        creators[slice + 1] += creators[slice];
    const uint64_t edges = creators[slices];
    if (2 * edges >= uint64_t(std::numeric_limits<int>::max()))
        return false;
    MeshStorage::returnFreedPages();
    MeshStorage::resize(mesh, vertexCount, edges, faceCount);

    ParallelFor(halfedges, kMinPerSlice, [&](uint64_t begin, uint64_t end, unsigned slice) {
        uint64_t edge = creators[slice];
        for (uint64_t i = begin; i < end; ++i) {
            const uint32_t twin = link[i];
            if (twin != kNone && twin < i)
                continue;
            if (twin == kNone) // the other side is boundary: nobody else names its vertex
                mesh.set_vertex_handle(OpenMesh::HalfedgeHandle(int(2 * edge + 1)),
                                       OpenMesh::VertexHandle(int(Corner(corners, i))));
            link[i] = uint32_t(2 * edge) | kHalfedgeFlag;
            ++edge;
        }
    });
    ParallelFor(faceCount, kMinPerSlice / 3, [&](uint64_t begin, uint64_t end, unsigned) {
        for (uint64_t f = begin; f < end; ++f) {
            OpenMesh::HalfedgeHandle sides[3];
            for (uint64_t k = 0; k < 3; ++k) {
                const uint64_t i = 3 * f + k;
                const uint32_t own = link[i];
                const uint32_t h = (own & kHalfedgeFlag) ? own & ~kHalfedgeFlag : (link[own] & ~kHalfedgeFlag) ^ 1u;
                sides[k] = OpenMesh::HalfedgeHandle(int(h));
                mesh.set_vertex_handle(sides[k], OpenMesh::VertexHandle(int(Corner(corners, NextCorner(i)))));
                mesh.set_face_handle(sides[k], OpenMesh::FaceHandle(int(f)));
            }
            mesh.set_next_halfedge_handle(sides[0], sides[1]);
            mesh.set_next_halfedge_handle(sides[1], sides[2]);
            mesh.set_next_halfedge_handle(sides[2], sides[0]);
            mesh.set_halfedge_handle(OpenMesh::FaceHandle(int(f)), sides[2]);
        }
    });
    releaseLinks(); // before the last passes allocate
    if (!LinkBoundaryLoops(mesh))
        return false;
    SetOutgoingHalfedges(mesh);
    return true;
}

} // namespace

bool MeshConnectivityBuilder::formsMesh(const unsigned char* corners, uint64_t faceCount, uint64_t vertexCount)
{
    if (!FitsHandles(faceCount, vertexCount))
        return false;
    const uint64_t halfedges = 3 * faceCount;
    // Below this many halfedges the edges always fit OpenMesh's handles, and
    // only a repeated directed edge can make build refuse the faces.
    if (2 * halfedges < uint64_t(std::numeric_limits<int>::max()))
        return !RepeatsDirectedEdge(corners, halfedges, vertexCount);
    std::vector<uint64_t> creators(ParallelSlices(halfedges, kMinPerSlice) + 1, 0);
    if (!LinkTwins(corners, halfedges, vertexCount, nullptr, creators))
        return false;
    uint64_t edges = 0;
    for (const uint64_t count : creators)
        edges += count;
    return 2 * edges < uint64_t(std::numeric_limits<int>::max());
}

bool MeshConnectivityBuilder::facesAreValid(const unsigned char* corners, uint64_t faceCount, uint64_t vertexCount)
{
    std::atomic<bool> valid{true};
    ParallelFor(faceCount, kMinPerSlice, [&](uint64_t begin, uint64_t end, unsigned) {
        for (uint64_t f = begin; f < end; ++f) {
            const uint32_t a = Corner(corners, 3 * f);
            const uint32_t b = Corner(corners, 3 * f + 1);
            const uint32_t c = Corner(corners, 3 * f + 2);
            if (a >= vertexCount || b >= vertexCount || c >= vertexCount || a == b || b == c || a == c) {
                valid = false;
                return;
            }
        }
    });
    return valid;
}

std::vector<bool> MeshConnectivityBuilder::conflictingFaces(const unsigned char* corners, uint64_t faceCount,
                                                            uint64_t vertexCount)
{
    std::vector<bool> conflicting(faceCount, false);
    if (!FitsHandles(faceCount, vertexCount))
        return std::vector<bool>(faceCount, true);
    const OutgoingIndex index(corners, 3 * faceCount, vertexCount);
    for (uint64_t f = 0; f < faceCount; ++f) {
        for (uint64_t k = 0; k < 3 && !conflicting[f]; ++k) {
            const uint64_t i = 3 * f + k;
            index.forEach(Corner(corners, i), Corner(corners, NextCorner(i)), [&](uint32_t other) {
                if (other / 3 < f && !conflicting[other / 3])
                    conflicting[f] = true;
            });
        }
    }
    return conflicting;
}

bool MeshConnectivityBuilder::build(QvmTriMesh& mesh, const unsigned char* corners, uint64_t faceCount,
                                    uint64_t vertexCount)
{
    if (!FitsHandles(faceCount, vertexCount) || mesh.n_vertices() != vertexCount || mesh.n_faces() != faceCount)
        return false;
    const uint64_t halfedges = 3 * faceCount;
    // Per corner: first the corner of its twin (or kNone); then, for the corner
    // that makes the edge (the first of the two), its mesh halfedge, flagged.
    MeshStorage::ScratchArray<uint32_t> link = MeshStorage::freshArray<uint32_t>(halfedges);
    MeshStorage::prefault(link.get(), halfedges * sizeof(uint32_t));
    const unsigned slices = ParallelSlices(halfedges, kMinPerSlice);
    std::vector<uint64_t> creators(slices + 1, 0);
    if (!LinkTwins(corners, halfedges, vertexCount, link.get(), creators))
        return false;
    return AssembleFromLinks(mesh, corners, faceCount, vertexCount, link.get(), creators, [&] { link.reset(); });
}

} // namespace Mavix::IO::Package

namespace Mavix::IO::Package {

std::vector<uint32_t> MeshConnectivityBuilder::faceCorners(const QvmTriMesh& mesh)
{
    std::vector<uint32_t> corners;
    MeshStorage::resizeVector(corners, 3 * mesh.n_faces());
    ParallelFor(mesh.n_faces(), kMinPerSlice / 3, [&](uint64_t begin, uint64_t end, unsigned) {
        for (uint64_t f = begin; f < end; ++f) {
            OpenMesh::HalfedgeHandle h = mesh.halfedge_handle(OpenMesh::FaceHandle(int(f)));
            for (uint64_t k = 0; k < 3; ++k) {
                corners[3 * f + k] = uint32_t(mesh.to_vertex_handle(h).idx());
                h = mesh.next_halfedge_handle(h);
            }
        }
    });
    return corners;
}

bool MeshConnectivityBuilder::buildReleasingCorners(QvmTriMesh& mesh, std::vector<uint32_t>& corners,
                                                    uint64_t vertexCount)
{
    const uint64_t faceCount = corners.size() / 3;
    if (corners.size() % 3 != 0 || !FitsHandles(faceCount, vertexCount) || mesh.n_vertices() != vertexCount
        || mesh.n_faces() != faceCount || mesh.n_edges() != 0 || !mesh.has_face_status() || !mesh.has_edge_status())
        return false;
    if (faceCount == 0) {
        std::vector<uint32_t>().swap(corners);
        return true;
    }
    const uint64_t halfedges = 3 * faceCount;
    // Two corners of each face go into the face's own arrays now and the third
    // into an edge's once the edges exist, so that the corner list is gone
    // before the edges are made.
    MeshStorage::ScratchArray<uint32_t> thirds = MeshStorage::freshArray<uint32_t>(faceCount);
    {
        auto* faceStatus = mesh.property(mesh.face_status_pph()).data_vector().data();
        ParallelFor(faceCount, kMinPerSlice / 3, [&](uint64_t begin, uint64_t end, unsigned) {
            for (uint64_t f = begin; f < end; ++f) {
                mesh.set_halfedge_handle(OpenMesh::FaceHandle(int(f)), OpenMesh::HalfedgeHandle(int(corners[3 * f])));
                faceStatus[f].set_bits(corners[3 * f + 1]);
                thirds[f] = corners[3 * f + 2];
            }
        });
    }
    std::vector<uint32_t>().swap(corners);
    MeshStorage::returnFreedPages();
    // The fewest edges the faces can have; room for the most is reserved, so
    // that the edges grow in place once they are counted.
    const uint64_t leastEdges = (halfedges + 1) / 2;
    mesh.reserve(vertexCount, halfedges, faceCount);
    MeshStorage::resize(mesh, vertexCount, leastEdges, faceCount);
    {
        auto* edgeStatus = mesh.property(mesh.edge_status_pph()).data_vector().data();
        ParallelFor(faceCount, kMinPerSlice / 3, [&](uint64_t begin, uint64_t end, unsigned) {
            for (uint64_t f = begin; f < end; ++f)
                edgeStatus[f].set_bits(thirds[f]);
        });
    }
    thirds.reset();

    const unsigned slices = ParallelSlices(halfedges, kMinPerSlice);
    std::vector<uint64_t> creators(slices + 1, 0);
    {
        MeshScratch scratch(mesh);
        const MeshOutgoingIndex index(scratch, halfedges, vertexCount);
        std::atomic<bool> repeated{false};
        ParallelFor(halfedges, kMinPerSlice, [&](uint64_t begin, uint64_t end, unsigned slice) {
            uint64_t count = 0;
            for (uint64_t i = begin; i < end; ++i) {
                const uint32_t a = scratch.faceSlot(i);
                const uint32_t b = scratch.faceSlot(NextCorner(i));
                // As in build: a repeated directed edge shows from one side or the other.
                int twins = 0;
                const uint32_t twin = index.find(b, a, &twins);
                int sameDirection = 0;
                if (twin == kNone)
                    index.find(a, b, &sameDirection);
                if (twins > 1 || sameDirection > 1) {
                    repeated = true;
                    return;
                }
                scratch.setLink(i, twin);
                count += twin == kNone || twin > i ? 1 : 0;
            }
            creators[slice + 1] = count;
        });
        if (repeated) {
            corners = ScratchCorners(scratch, faceCount);
            return false;
        }
    }
    for (unsigned slice = 0; slice < slices; ++slice)
        creators[slice + 1] += creators[slice];
    const uint64_t edges = creators[slices];
    if (2 * edges >= uint64_t(std::numeric_limits<int>::max())) {
        corners = ScratchCorners(MeshScratch(mesh), faceCount);
        return false;
    }
    if (edges > leastEdges)
        MeshStorage::resize(mesh, vertexCount, edges, faceCount);

    MeshScratch scratch(mesh);
    // Both halfedges of an edge get their vertices from its creator, so the
    // corners are not needed once it has run.
    ParallelFor(halfedges, kMinPerSlice, [&](uint64_t begin, uint64_t end, unsigned slice) {
        uint64_t edge = creators[slice];
        for (uint64_t i = begin; i < end; ++i) {
            const uint32_t twin = scratch.link(i);
            if (twin != kNone && twin < i)
                continue;
            mesh.set_vertex_handle(OpenMesh::HalfedgeHandle(int(2 * edge)),
                                   OpenMesh::VertexHandle(int(scratch.faceSlot(NextCorner(i)))));
            mesh.set_vertex_handle(OpenMesh::HalfedgeHandle(int(2 * edge + 1)),
                                   OpenMesh::VertexHandle(int(scratch.faceSlot(i))));
            scratch.setLink(i, uint32_t(2 * edge) | kHalfedgeFlag);
            ++edge;
        }
    });
    // A corner that did not make its edge takes its twin's other halfedge; a
    // twin is always a creator, whose value this pass does not change.
    ParallelFor(halfedges, kMinPerSlice, [&](uint64_t begin, uint64_t end, unsigned) {
        for (uint64_t i = begin; i < end; ++i) {
            const uint32_t own = scratch.link(i);
            if (!(own & kHalfedgeFlag))
                scratch.setLink(i, (((scratch.link(own) & ~kHalfedgeFlag) ^ 1u)) | kHalfedgeFlag);
        }
    });
    ParallelFor(faceCount, kMinPerSlice / 3, [&](uint64_t begin, uint64_t end, unsigned) {
        for (uint64_t f = begin; f < end; ++f)
            scratch.setFaceSlots(f, scratch.link(3 * f) & ~kHalfedgeFlag, scratch.link(3 * f + 1) & ~kHalfedgeFlag,
                                 scratch.link(3 * f + 2) & ~kHalfedgeFlag);
    });
    // The index left face fields behind; boundary halfedges keep none.
    ParallelFor(2 * edges, kMinPerSlice, [&](uint64_t begin, uint64_t end, unsigned) {
        for (uint64_t h = begin; h < end; ++h)
            mesh.set_face_handle(OpenMesh::HalfedgeHandle(int(h)), OpenMesh::FaceHandle());
    });
    ParallelFor(faceCount, kMinPerSlice / 3, [&](uint64_t begin, uint64_t end, unsigned) {
        for (uint64_t f = begin; f < end; ++f) {
            OpenMesh::HalfedgeHandle sides[3];
            for (uint64_t k = 0; k < 3; ++k)
                sides[k] = OpenMesh::HalfedgeHandle(int(scratch.faceSlot(3 * f + k)));
            for (uint64_t k = 0; k < 3; ++k)
                mesh.set_face_handle(sides[k], OpenMesh::FaceHandle(int(f)));
            mesh.set_next_halfedge_handle(sides[0], sides[1]);
            mesh.set_next_halfedge_handle(sides[1], sides[2]);
            mesh.set_next_halfedge_handle(sides[2], sides[0]);
            mesh.set_halfedge_handle(OpenMesh::FaceHandle(int(f)), sides[2]);
            scratch.clearFaceSlots(f);
        }
    });
    if (!LinkBoundaryLoops(mesh)) {
        corners = faceCorners(mesh);
        return false;
    }
    SetOutgoingHalfedges(mesh);
    return true;
}

std::vector<uint32_t> MeshConnectivityBuilder::cornerTwins(const QvmTriMesh& mesh)
{
    std::vector<uint32_t> twins;
    MeshStorage::resizeVector(twins, 3 * mesh.n_faces());
    // Side k of a face runs from its corner k to the next, so the face's own
    // halfedge (into corner 0) is side 2.
    const auto sideOf = [&](OpenMesh::HalfedgeHandle h, OpenMesh::FaceHandle face) -> uint32_t {
        const OpenMesh::HalfedgeHandle first = mesh.halfedge_handle(face);
        if (h == first)
            return 2;
        return h == mesh.next_halfedge_handle(first) ? 0 : 1;
    };
    ParallelFor(mesh.n_faces(), kMinPerSlice / 3, [&](uint64_t begin, uint64_t end, unsigned) {
        for (uint64_t f = begin; f < end; ++f) {
            OpenMesh::HalfedgeHandle h = mesh.halfedge_handle(OpenMesh::FaceHandle(int(f)));
            for (uint64_t k = 0; k < 3; ++k) {
                h = mesh.next_halfedge_handle(h);
                const OpenMesh::HalfedgeHandle across = mesh.opposite_halfedge_handle(h);
                const OpenMesh::FaceHandle other = mesh.face_handle(across);
                twins[3 * f + k] = other.is_valid() ? 3 * uint32_t(other.idx()) + sideOf(across, other) : kNone;
            }
        }
    });
    return twins;
}

namespace {

// Per slice how many corners make an edge into creators[slice + 1], when the
// twins pair up with the corners; false when they do not. Twins that do not
// pair up, or a face with a corner out of range or twice, would make a mesh
// whose navigation runs astray.
bool CountTwinCreators(const unsigned char* corners, const unsigned char* twins, uint64_t faceCount,
                       uint64_t vertexCount, std::vector<uint64_t>& creators)
{
    const uint64_t halfedges = 3 * faceCount;
    std::atomic<bool> valid{true};
    ParallelFor(halfedges, kMinPerSlice, [&](uint64_t begin, uint64_t end, unsigned slice) {
        uint64_t count = 0;
        for (uint64_t i = begin; i < end; ++i) {
            const uint64_t next = NextCorner(i);
            const uint32_t a = Corner(corners, i);
            const uint32_t b = Corner(corners, next);
            const uint32_t twin = Corner(twins, i);
            const bool ok = a < vertexCount && a != b
                            && (twin == kNone
                                || (twin < halfedges && twin / 3 != i / 3 && Corner(twins, twin) == i
                                    && Corner(corners, twin) == b && Corner(corners, NextCorner(twin)) == a));
            if (!ok) {
                valid = false;
                return;
            }
            count += twin == kNone || twin > i ? 1 : 0;
        }
        creators[slice + 1] = count;
    });
    return valid;
}

} // namespace

bool MeshConnectivityBuilder::twinsPairUp(const unsigned char* corners, const unsigned char* twins, uint64_t faceCount,
                                          uint64_t vertexCount)
{
    if (!FitsHandles(faceCount, vertexCount))
        return false;
    std::vector<uint64_t> creators(ParallelSlices(3 * faceCount, kMinPerSlice) + 1, 0);
    return CountTwinCreators(corners, twins, faceCount, vertexCount, creators);
}

bool MeshConnectivityBuilder::buildWithTwins(QvmTriMesh& mesh, const unsigned char* corners, uint32_t* twins,
                                             uint64_t faceCount, uint64_t vertexCount,
                                             const std::function<void()>& releaseTwins)
{
    if (!FitsHandles(faceCount, vertexCount) || mesh.n_vertices() != vertexCount || mesh.n_faces() != faceCount
        || mesh.n_edges() != 0)
        return false;
    std::vector<uint64_t> creators(ParallelSlices(3 * faceCount, kMinPerSlice) + 1, 0);
    if (!CountTwinCreators(corners, reinterpret_cast<const unsigned char*>(twins), faceCount, vertexCount, creators))
        return false;
    return AssembleFromLinks(mesh, corners, faceCount, vertexCount, twins, creators, releaseTwins);
}

bool MeshConnectivityBuilder::buildWithTwins(QvmTriMesh& mesh, const std::vector<uint32_t>& corners,
                                             std::vector<uint32_t>& twins, uint64_t vertexCount)
{
    if (corners.size() % 3 != 0 || twins.size() != corners.size())
        return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(corners.data());
    return buildWithTwins(mesh, bytes, twins.data(), corners.size() / 3, vertexCount,
                          [&] { std::vector<uint32_t>().swap(twins); });
}

} // namespace Mavix::IO::Package
