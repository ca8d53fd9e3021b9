/*
 * Finds loops that run round the handles of a mesh part, by counting its genus and then cutting
 * one handle at a time. The part is first turned into a closed, consistently oriented surface with
 * its holes capped, and checked to be a manifold. Each round searches for a short loop that does
 * not separate the surface, records it in mesh terms, and cuts and caps along it, so the next
 * round works on a surface of lower genus. The sorted side index describes the faces as they stood
 * when it was made, so it has to be rebuilt after each change before the next search.
 */
#include "tools/defect/Tunnels.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace Mavix::Graphics {
namespace {

constexpr size_t kRoots = 8;

// A closed, consistently oriented triangle surface on local vertex numbers.
struct Surface {
    // Runs parallel to origin: whatever appends a face here also appends its origin entry. Corner
    // order is the orientation, so a face {a, b, c} walks a -> b, b -> c and c -> a.
    std::vector<std::array<uint32_t, 3>> faces;
    std::vector<uint32_t> origin; // per face: its mesh face, kNoFace for a cap
    // Several local vertices may carry the same welded vertex, since a cut duplicates the loop's
    // vertices and keeps their welded numbers.
    std::vector<uint32_t> welded; // per vertex: its welded vertex, kNoFace for a cap's centre
};

// Packs a side into one key with a in the high half, so numeric order is order by a, then b: (2,
// 5) sorts before (3, 0). The sides leaving one vertex are therefore contiguous in the index.
uint64_t Directed(uint32_t a, uint32_t b)
{
    return (uint64_t(a) << 32) | b;
}

// Every face side walked a -> b, with its face, sorted by (a, b).
struct SideIndex {
    std::vector<std::pair<uint64_t, uint32_t>> sides;

    uint32_t faceOf(uint32_t a, uint32_t b) const
    {
        const uint64_t key = Directed(a, b);
        // Pairing the key with face 0 lands on the first entry of that key, so if a side occurs
        // twice the lowest face is returned.
        const auto it = std::lower_bound(sides.begin(), sides.end(), std::make_pair(key, 0u));
        return it != sides.end() && it->first == key ? it->second : kNoFace;
    }
};

SideIndex IndexSides(const Surface& surface)
{
    SideIndex index;
    index.sides.reserve(3 * surface.faces.size());
    for (size_t f = 0; f < surface.faces.size(); ++f) {
        const auto& c = surface.faces[f];
        for (size_t i = 0; i < 3; ++i)
            index.sides.emplace_back(Directed(c[i], c[(i + 1) % 3]), uint32_t(f));
    }
    std::sort(index.sides.begin(), index.sides.end());
    return index;
}

// The corner of face f that follows v, and the one before it.
std::pair<uint32_t, uint32_t> AroundCorner(const std::array<uint32_t, 3>& c, uint32_t v)
{
    // Assumes v is one of the corners: anything that matches neither of the first two is taken to
    // be the third. For {4, 7, 9} and v = 7 the result is (9, 4).
    const size_t at = c[0] == v ? 0 : (c[1] == v ? 1 : 2);
    return {c[(at + 1) % 3], c[(at + 2) % 3]};
}

class UnionFind {
public:
    explicit UnionFind(size_t n) : m_parent(n) { std::iota(m_parent.begin(), m_parent.end(), 0u); }
    uint32_t find(uint32_t x)
    {
        while (m_parent[x] != x)
            x = m_parent[x] = m_parent[m_parent[x]];
        return x;
    }
    // Returns false when both were already in one set. The loop search relies on this to recognise
    // an edge that would close a cycle among the faces.
    bool join(uint32_t a, uint32_t b)
    {
        a = find(a);
        b = find(b);
        if (a == b)
            return false;
        // The smaller root always wins, so the outcome depends only on the sets joined and not on
        // argument order.
        m_parent[std::max(a, b)] = std::min(a, b);
        return true;
    }

private:
    std::vector<uint32_t> m_parent;
};

// The part as a closed oriented surface: faces turned to agree with their
// neighbours, every boundary loop capped by a fan about a new centre.
bool BuildSurface(const WeldedMesh& welded, std::vector<uint32_t> partFaces, const EdgeMap& edges, Surface& surface,
                  std::string& why)
{
    // The sort lets localFace use binary search, and fixes the local face numbers to the order of
    // the mesh faces.
    std::sort(partFaces.begin(), partFaces.end());
    const auto localFace = [&](uint32_t f) {
        const auto it = std::lower_bound(partFaces.begin(), partFaces.end(), f);
        return it != partFaces.end() && *it == f ? uint32_t(it - partFaces.begin()) : kNoFace;
    };
    const size_t n = partFaces.size();
    std::vector<uint8_t> parity(n, 0), seen(n, 0);
    std::vector<uint32_t> stack;
    // Flood fill across shared sides. parity[f] says whether face f must be reversed to agree with
    // the seed of its fill.
    for (size_t seed = 0; seed < n; ++seed) {
        if (seen[seed])
            continue;
        seen[seed] = 1;
        stack.assign(1, uint32_t(seed));
        while (!stack.empty()) {
            const uint32_t f = stack.back();
            stack.pop_back();
            for (size_t s = 0; s < 3; ++s) {
                const size_t slot = 3 * size_t(partFaces[f]) + s;
                const uint32_t g = edges.neighbour[slot];
                if (g == kNoFace) {
                    // A side without a neighbour is acceptable only as a true boundary, which is
                    // capped further down; otherwise the part is refused.
                    if (!edges.boundary[slot]) {
                        why = "it has a non-manifold edge";
                        return false;
                    }
                    continue;
                }
                const uint32_t lg = localFace(g);
                if (lg == kNoFace) {
                    why = "its faces are not one part";
                    return false;
                }
                // Neighbours that walk their shared side the same way need opposite parity: with
                // parity 1 and sameWay 1 the neighbour gets 0. Reaching a seen face with the other
                // parity means no consistent choice exists, as on a Möbius strip.
                const uint8_t wanted = uint8_t(parity[f] ^ edges.sameWay[slot]);
                if (seen[lg]) {
                    if (parity[lg] != wanted) {
                        why = "it cannot be oriented";
                        return false;
                    }
                    continue;
                }
                seen[lg] = 1;
                parity[lg] = wanted;
                stack.push_back(lg);
            }
        }
    }
    // Local vertex numbers in welded order.
    std::vector<uint32_t> vertices;
    vertices.reserve(3 * n);
    for (uint32_t f : partFaces)
        vertices.insert(vertices.end(), welded.faces[f].begin(), welded.faces[f].end());
    std::sort(vertices.begin(), vertices.end());
    vertices.erase(std::unique(vertices.begin(), vertices.end()), vertices.end());
    surface.welded = vertices;
    surface.faces.resize(n);
    surface.origin = partFaces;
    for (size_t f = 0; f < n; ++f) {
        auto& c = surface.faces[f];
        for (size_t i = 0; i < 3; ++i)
            c[i] = uint32_t(std::lower_bound(vertices.begin(), vertices.end(), welded.faces[partFaces[f]][i])
                            - vertices.begin());
        // Swapping two corners reverses the walk: {4, 7, 9} becomes {4, 9, 7}.
        if (parity[f])
            std::swap(c[1], c[2]);
    }
    // Boundary sides have no side walking them back; on manifold vertices
    // each boundary vertex starts exactly one.
    const SideIndex index = IndexSides(surface);
    // Holds, for each vertex, the end of the boundary side that leaves it. The index used here
    // must be taken after the parity swaps, because boundary direction depends on them, and it
    // does not cover the caps added below.
    std::vector<uint32_t> nextOnBoundary(vertices.size(), kNoFace);
    for (const auto& [key, face] : index.sides) {
        const uint32_t a = uint32_t(key >> 32), b = uint32_t(key & 0xffffffffu);
        if (index.faceOf(b, a) != kNoFace)
            continue;
        if (nextOnBoundary[a] != kNoFace) {
            why = "it has a non-manifold vertex";
            return false;
        }
        nextOnBoundary[a] = b;
    }
    for (uint32_t start = 0; start < nextOnBoundary.size(); ++start) {
        if (nextOnBoundary[start] == kNoFace)
            continue;
        const uint32_t centre = uint32_t(surface.welded.size());
        surface.welded.push_back(kNoFace);
        for (uint32_t a = start; nextOnBoundary[a] != kNoFace;) {
            const uint32_t b = nextOnBoundary[a];
            // The cap walks the side b -> a, against the boundary's a -> b, so it is oriented like
            // the face it adjoins. Its other two sides pair up with those of the neighbouring cap
            // triangles.
            surface.faces.push_back({b, a, centre});
            surface.origin.push_back(kNoFace);
            // Clearing each entry as it is used ends the walk back at the start and keeps the
            // outer loop from capping the same hole twice.
            nextOnBoundary[a] = kNoFace;
            a = b;
        }
    }
    return true;
}

// Every side has its opposite once, and the faces about each vertex form one
// fan: the surface is a closed manifold.
bool IsClosedManifold(const Surface& surface, const SideIndex& index, std::string& why)
{
    for (size_t i = 0; i < index.sides.size(); ++i) {
        // Equal keys are adjacent after sorting, so comparing with the previous entry finds every
        // side walked twice.
        if (i > 0 && index.sides[i].first == index.sides[i - 1].first) {
            why = "it has a non-manifold edge";
            return false;
        }
        const uint64_t key = index.sides[i].first;
        if (index.faceOf(uint32_t(key & 0xffffffffu), uint32_t(key >> 32)) == kNoFace) {
            why = "it has a non-manifold vertex";
            return false;
        }
    }
    std::vector<uint32_t> degree(surface.welded.size(), 0), someFace(surface.welded.size(), kNoFace);
    for (size_t f = 0; f < surface.faces.size(); ++f)
        for (uint32_t v : surface.faces[f]) {
            ++degree[v];
            someFace[v] = uint32_t(f);
        }
    for (uint32_t v = 0; v < degree.size(); ++v) {
        uint32_t f = someFace[v];
        uint32_t steps = 0;
        do {
            // Steps to the next face about v across the side it shares with the current one. Where
            // two fans meet at v, the walk closes after its own fan and steps falls short of
            // degree; the bound on steps stops a walk that never returns.
            f = index.faceOf(v, AroundCorner(surface.faces[f], v).second);
            ++steps;
        } while (f != someFace[v] && f != kNoFace && steps <= degree[v]);
        if (steps != degree[v]) {
            why = "it has a non-manifold vertex";
            return false;
        }
    }
    return true;
}

int64_t EulerCharacteristic(const Surface& surface, const SideIndex& index)
{
    // Vertices minus edges plus faces. Each edge holds two directed sides, hence the halving; a
    // tetrahedron gives 4 - 12 / 2 + 4 = 2.
    return int64_t(surface.welded.size()) - int64_t(index.sides.size() / 2) + int64_t(surface.faces.size());
}

// The shortest loop through root that does not separate the surface: a tree
// of shortest paths from root, a spanning tree of the faces across the other
// edges, and of the edges in neither (each closes such a loop through the
// first tree) the one with the shortest loop.
std::vector<uint32_t> NonSeparatingLoop(const Surface& surface, const SideIndex& index,
                                        const std::vector<uint32_t>& offset, uint32_t root)
{
    const size_t count = surface.welded.size();
    std::vector<uint32_t> parent(count, kNoFace), depth(count, 0), queue{root};
    // The root is its own parent so that it counts as reached; kNoFace marks a vertex not yet
    // visited.
    parent[root] = root;
    for (size_t head = 0; head < queue.size(); ++head) {
        const uint32_t v = queue[head];
        for (uint32_t k = offset[v]; k < offset[v + 1]; ++k) {
            const uint32_t w = uint32_t(index.sides[k].first & 0xffffffffu);
            if (parent[w] != kNoFace)
                continue;
            parent[w] = v;
            depth[w] = depth[v] + 1;
            queue.push_back(w);
        }
    }
    UnionFind faces(surface.faces.size());
    uint32_t bestA = kNoFace, bestB = kNoFace, bestLength = kNoFace;
    for (const auto& [key, face] : index.sides) {
        const uint32_t a = uint32_t(key >> 32), b = uint32_t(key & 0xffffffffu);
        // Takes each edge once, from its lower-numbered end, and leaves out the edges of the
        // vertex tree.
        if (a > b || parent[a] == b || parent[b] == a)
            continue;
        // A successful join puts the edge in the face tree. If its faces were already connected,
        // the edge is in neither tree and is a candidate.
        if (faces.join(face, index.faceOf(b, a)))
            continue;
        // Measures the walk through the root, which has depth[a] + depth[b] + 1 edges; a stretch
        // shared by both paths is counted here and dropped when the loop is assembled below.
        if (depth[a] + depth[b] < bestLength) {
            bestLength = depth[a] + depth[b];
            bestA = a;
            bestB = b;
        }
    }
    if (bestA == kNoFace)
        return {};
    std::vector<uint32_t> fromA{bestA}, fromB{bestB};
    // Climbs from the deeper end until the paths meet. With both ends at depth 1, fromA becomes
    // {a, root} and fromB {b, root}, giving the loop a, root, b.
    for (uint32_t a = bestA, b = bestB; a != b;) {
        if (depth[a] >= depth[b])
            fromA.push_back(a = parent[a]);
        else
            fromB.push_back(b = parent[b]);
    }
    fromB.pop_back(); // the common ancestor ends both
    fromA.insert(fromA.end(), fromB.rbegin(), fromB.rend());
    return fromA;
}

// Cuts the surface along the loop and caps both sides: the faces right of the
// loop take new copies of its vertices. The genus drops by one.
void CutAndCap(Surface& surface, const SideIndex& index, const std::vector<uint32_t>& loop)
{
    const size_t k = loop.size();
    // All faces to the right are gathered before any corner is renamed, because the walk looks up
    // old vertex numbers and one face may touch several loop vertices.
    std::vector<std::vector<uint32_t>> right(k);
    for (size_t i = 0; i < k; ++i) {
        const uint32_t w = loop[i], next = loop[(i + 1) % k], prev = loop[(i + k - 1) % k];
        // The face with side w -> prev lies right of the loop's prev -> w. The walk turns about w
        // from there until it meets the face that holds next -> w.
        uint32_t f = index.faceOf(w, prev);
        for (size_t steps = 0; f != kNoFace && steps < surface.faces.size(); ++steps) {
            right[i].push_back(f);
            const uint32_t before = AroundCorner(surface.faces[f], w).second;
            if (before == next)
                break;
            f = index.faceOf(w, before);
        }
    }
    std::vector<uint32_t> copy(k);
    for (size_t i = 0; i < k; ++i) {
        copy[i] = uint32_t(surface.welded.size());
        // The copy keeps the welded number, so a later loop through it still maps back to the
        // mesh.
        surface.welded.push_back(surface.welded[loop[i]]);
        for (uint32_t f : right[i])
            for (uint32_t& c : surface.faces[f])
                if (c == loop[i])
                    c = copy[i];
    }
    const uint32_t leftCentre = uint32_t(surface.welded.size());
    const uint32_t rightCentre = leftCentre + 1;
    surface.welded.push_back(kNoFace);
    surface.welded.push_back(kNoFace);
    for (size_t i = 0; i < k; ++i) {
        const size_t j = (i + 1) % k;
        // Each cap walks its rim against the faces it closes: those on the left hold loop[i] ->
        // loop[j], those on the right copy[j] -> copy[i]. For a loop of k vertices this adds k + 2
        // vertices, 3k edges and 2k faces, raising the Euler characteristic by 2.
        surface.faces.push_back({loop[j], loop[i], leftCentre});
        surface.faces.push_back({copy[i], copy[j], rightCentre});
        surface.origin.push_back(kNoFace);
        surface.origin.push_back(kNoFace);
    }
}

// Translates a loop to mesh faces and welded vertices, leaving out cap triangles and cap centres.
// It has to run before the cut, while index still matches the surface.
Tunnel TunnelOf(const Surface& surface, const SideIndex& index, const std::vector<uint32_t>& loop)
{
    Tunnel tunnel;
    for (size_t i = 0; i < loop.size(); ++i) {
        const uint32_t a = loop[i], b = loop[(i + 1) % loop.size()];
        for (uint32_t f : {index.faceOf(a, b), index.faceOf(b, a)})
            if (f != kNoFace && surface.origin[f] != kNoFace)
                tunnel.faces.push_back(surface.origin[f]);
        if (surface.welded[a] != kNoFace)
            tunnel.loop.push_back(surface.welded[a]);
    }
    std::sort(tunnel.faces.begin(), tunnel.faces.end());
    tunnel.faces.erase(std::unique(tunnel.faces.begin(), tunnel.faces.end()), tunnel.faces.end());
    return tunnel;
}

} // namespace

PartTunnels FindPartTunnels(const WeldedMesh& welded, const std::vector<uint32_t>& partFaces, const EdgeMap& edges,
                            size_t mostLoops)
{
    PartTunnels result;
    Surface surface;
    if (partFaces.empty() || !BuildSurface(welded, partFaces, edges, surface, result.skipped))
        return result;
    SideIndex index = IndexSides(surface);
    if (!IsClosedManifold(surface, index, result.skipped))
        return result;
    // A closed orientable surface of genus g has characteristic 2 - 2g, so a torus gives 2 handles
    // here and genus 1. Two separate spheres give 4, hence -2, and are refused.
    const int64_t handles = 2 - EulerCharacteristic(surface, index);
    if (handles < 0 || handles % 2 != 0) {
        result.skipped = "its Euler characteristic is not that of a closed orientable surface";
        return result;
    }
    // The full genus is reported even when mostLoops ends the search early; with mostLoops 0 only
    // the genus is found.
    result.genus = uint32_t(handles / 2);
    for (uint32_t left = result.genus; left > 0 && result.tunnels.size() < mostLoops; --left) {
        // Loops through a few roots spread over the surface; the shortest
        // keeps to one handle where a single root reaches across others.
        const size_t count = surface.welded.size();
        std::vector<uint32_t> offset(count + 1, 0);
        for (const auto& side : index.sides)
            ++offset[size_t(side.first >> 32) + 1];
        // Turns counts into starts, so the sides leaving v are offset[v] up to offset[v + 1]. With
        // 3 sides at vertex 0 and 4 at vertex 1, it begins 0, 3, 7.
        std::partial_sum(offset.begin(), offset.end(), offset.begin());
        std::vector<uint32_t> loop;
        for (size_t r = 0; r < kRoots; ++r) {
            // Roots are evenly spaced by vertex number: 20 vertices give 0, 2, 5, 7, 10, 12, 15
            // and 17. Below eight vertices some roots repeat, which costs time but changes
            // nothing.
            std::vector<uint32_t> candidate = NonSeparatingLoop(surface, index, offset, uint32_t(r * count / kRoots));
            if (candidate.size() >= 3 && (loop.empty() || candidate.size() < loop.size()))
                loop = std::move(candidate);
        }
        if (loop.empty())
            break; // cannot happen on a surface of positive genus
        result.tunnels.push_back(TunnelOf(surface, index, loop));
        CutAndCap(surface, index, loop);
        index = IndexSides(surface);
    }
    return result;
}

} // namespace Mavix::Graphics
