#include "ManifoldFaces.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <unordered_map>
#include <utility>

namespace Mavix::Graphics {

namespace {

constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();
// The largest share of the faces a pinched-off piece may hold to be dropped;
// larger pieces are real parts of the model and are separated instead.
constexpr size_t kPocketShareDivisor = 100;
// Dropping a pocket can only uncover another pinch where pockets nest.
constexpr int kMaxPocketRounds = 4;

class UnionFind {
public:
    explicit UnionFind(size_t size) : parent(size) { std::iota(parent.begin(), parent.end(), uint32_t(0)); }

    uint32_t find(uint32_t x)
    {
        while (parent[x] != x) {
            parent[x] = parent[parent[x]];
            x = parent[x];
        }
        return x;
    }

    void unite(uint32_t a, uint32_t b)
    {
        a = find(a);
        b = find(b);
        if (a != b)
            parent[std::max(a, b)] = std::min(a, b);
    }

private:
    std::vector<uint32_t> parent;
};

// Slot 3 f + k is both the k-th corner of face f and the edge from that
// corner to the next.
uint32_t nextSlot(uint32_t slot)
{
    return slot % 3 == 2 ? slot - 2 : slot + 1;
}

struct Adjacency {
    std::vector<uint32_t> across;                   // per slot: the slot of the other face of a manifold edge
    std::vector<std::vector<uint32_t>> nonManifold; // slots of each edge with more faces or one winding
};

Adjacency findAdjacency(const std::vector<uint32_t>& corners)
{
    std::vector<std::pair<uint64_t, uint32_t>> edges(corners.size());
    for (uint32_t slot = 0; slot < corners.size(); ++slot) {
        const uint32_t a = corners[slot], b = corners[nextSlot(slot)];
        edges[slot] = {(uint64_t(std::min(a, b)) << 32) | std::max(a, b), slot};
    }
    std::sort(edges.begin(), edges.end());
    Adjacency adjacency;
    adjacency.across.assign(corners.size(), kNone);
    for (size_t begin = 0, end = 0; begin < edges.size(); begin = end) {
        while (end < edges.size() && edges[end].first == edges[begin].first)
            ++end;
        if (end - begin == 1)
            continue; // a boundary edge
        const uint32_t s = edges[begin].second, t = edges[begin + 1].second;
        if (end - begin == 2 && corners[s] == corners[nextSlot(t)]) {
            adjacency.across[s] = t;
            adjacency.across[t] = s;
            continue;
        }
        auto& group = adjacency.nonManifold.emplace_back();
        for (size_t i = begin; i < end; ++i)
            group.push_back(edges[i].second);
    }
    return adjacency;
}

// The faces in pieces held to the rest only by non-manifold edges, when they
// are small; empty when there are none.
std::vector<bool> pocketFaces(const std::vector<uint32_t>& corners, const Adjacency& adjacency)
{
    const size_t faceCount = corners.size() / 3;
    UnionFind pieces(faceCount);
    for (uint32_t slot = 0; slot < corners.size(); ++slot) {
        if (adjacency.across[slot] != kNone)
            pieces.unite(slot / 3, adjacency.across[slot] / 3);
    }
    std::vector<uint32_t> size(faceCount, 0);
    for (uint32_t f = 0; f < faceCount; ++f)
        ++size[pieces.find(f)];
    const size_t largestPocket = faceCount / kPocketShareDivisor;
    std::vector<bool> dropPiece(faceCount, false);
    bool any = false;
    for (const auto& group : adjacency.nonManifold) {
        uint32_t largest = kNone;
        for (uint32_t slot : group) {
            const uint32_t piece = pieces.find(slot / 3);
            if (largest == kNone || size[piece] > size[largest])
                largest = piece;
        }
        for (uint32_t slot : group) {
            const uint32_t piece = pieces.find(slot / 3);
            if (piece != largest && size[piece] <= largestPocket) {
                dropPiece[piece] = true;
                any = true;
            }
        }
    }
    std::vector<bool> drop;
    if (!any)
        return drop;
    drop.resize(faceCount);
    for (uint32_t f = 0; f < faceCount; ++f)
        drop[f] = dropPiece[pieces.find(f)];
    return drop;
}

void dropFaces(ManifoldFaces& result, const std::vector<bool>& drop)
{
    size_t out = 0;
    for (size_t f = 0; f < drop.size(); ++f) {
        if (drop[f]) {
            ++result.pocketFaces;
            continue;
        }
        result.faces[out] = result.faces[f];
        for (size_t k = 0; k < 3; ++k)
            result.corners[3 * out + k] = result.corners[3 * f + k];
        ++out;
    }
    result.faces.resize(out);
    result.corners.resize(3 * out);
}

// Corners around one vertex belong together when their faces share a
// manifold edge there; every further group gets a copy of the vertex.
void separateFans(ManifoldFaces& result, const Adjacency& adjacency, size_t vertexCount)
{
    std::vector<uint32_t>& corners = result.corners;
    UnionFind fans(corners.size());
    for (uint32_t slot = 0; slot < corners.size(); ++slot) {
        const uint32_t other = adjacency.across[slot];
        if (other == kNone)
            continue;
        fans.unite(slot, nextSlot(other));
        fans.unite(nextSlot(slot), other);
    }
    std::vector<uint32_t> firstFan(vertexCount, kNone);
    std::unordered_map<uint32_t, uint32_t> copyOfFan;
    for (uint32_t slot = 0; slot < corners.size(); ++slot) {
        const uint32_t v = corners[slot], fan = fans.find(slot);
        if (firstFan[v] == kNone)
            firstFan[v] = fan;
        if (firstFan[v] == fan)
            continue;
        const auto [at, added] = copyOfFan.try_emplace(fan, uint32_t(vertexCount + result.copies.size()));
        if (added)
            result.copies.push_back(v);
        corners[slot] = at->second;
    }
}

} // namespace

ManifoldFaces makeManifold(const std::vector<uint32_t>& corners, size_t vertexCount)
{
    ManifoldFaces result;
    result.corners = corners;
    result.faces.resize(corners.size() / 3);
    std::iota(result.faces.begin(), result.faces.end(), uint32_t(0));
    Adjacency adjacency = findAdjacency(result.corners);
    for (int round = 0; round < kMaxPocketRounds && !adjacency.nonManifold.empty(); ++round) {
        const std::vector<bool> drop = pocketFaces(result.corners, adjacency);
        if (drop.empty())
            break;
        dropFaces(result, drop);
        adjacency = findAdjacency(result.corners);
    }
    separateFans(result, adjacency, vertexCount);
    return result;
}

} // namespace Mavix::Graphics
