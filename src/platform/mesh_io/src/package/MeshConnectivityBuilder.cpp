#include "package/MeshConnectivityBuilder.h"

#include "package/MeshStorage.h"
#include "package/ParallelFor.h"

#include <atomic>
#include <cstring>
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

} // namespace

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
                link[i] = index.find(b, a, &twins);
                int sameDirection = 0;
                if (link[i] == kNone)
                    index.find(a, b, &sameDirection);
                if (twins > 1 || sameDirection > 1) {
                    repeated = true;
                    return;
                }
                count += link[i] == kNone || link[i] > i ? 1 : 0;
            }
            creators[slice + 1] = count;
        });
        if (repeated)
            return false;
    }
    // Counting creators per slice numbers the edges as one serial pass would.
    for (unsigned slice = 0; slice < slices; ++slice)
        creators[slice + 1] += creators[slice];
    const uint64_t edges = creators[slices];
    if (2 * edges >= uint64_t(std::numeric_limits<int>::max()))
        return false;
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
    link.reset(); // before the last passes allocate
    if (!LinkBoundaryLoops(mesh))
        return false;
    SetOutgoingHalfedges(mesh);
    return true;
}

} // namespace Mavix::IO::Package
