// The task scheduler's headers (also behind CGAL's) come before any Qt header,
// whose keyword macros they clash with.
#include <tbb/parallel_invoke.h>
#include <tbb/parallel_sort.h>

// Then the file's own header and the others.
#include "YgsLog.h"
#include "pick/Parallel.h"
#include "tools/defect/MeshDefects.h"
#include "tools/defect/MeshTopology.h"
#include "tools/defect/SelfIntersections.h"
#include "tools/defect/Tunnels.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <mutex>
#include <numeric>
#include <unordered_map>

namespace Mavix::Graphics {
namespace {

using Objects::Defect;
using Objects::EDefectKind;

// Items per piece of parallel work. findInsideOutRegions also uses it as its fixed chunk size, so
// another value can change the rounding of the volumes summed there.
constexpr size_t kGrain = 1 << 14;
// Each tunnel costs a pass over its part; a scan full of tiny handles lists
// this many and counts the rest.
constexpr size_t kMostTunnels = 64;

// Gives a coordinate as an integer key for grouping equal positions. Integers have a strict order
// even for NaN, which sorting needs and float comparison does not give. The order is not numeric:
// 1.0 is 0x3f800000 and sorts before -1.0, which is 0xbf800000. That does no harm, as it only has
// to bring equal values together.
uint32_t FloatBits(float value)
{
    if (value == 0.0f)
        value = 0.0f; // -0 and +0 weld
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

struct PositionKey {
    uint32_t x, y, z, vertex;
};

// The vertex number breaks ties, so no two keys are equal and a parallel sort has one possible
// result. Among vertices at one position the lowest number comes first, which WeldMesh relies on
// to choose the representative.
bool operator<(const PositionKey& a, const PositionKey& b)
{
    if (a.x != b.x)
        return a.x < b.x;
    if (a.y != b.y)
        return a.y < b.y;
    if (a.z != b.z)
        return a.z < b.z;
    return a.vertex < b.vertex;
}

// Disjoint sets for use on one thread. The smaller root stays the root, so find gives the smallest
// member: after join(5, 2) and join(5, 1) all three have root 1.
class UnionFind {
public:
    explicit UnionFind(size_t n) : m_parent(n) { std::iota(m_parent.begin(), m_parent.end(), 0u); }
    uint32_t find(uint32_t x)
    {
        while (m_parent[x] != x) {
            // Points each visited entry at its grandparent, which shortens the path for later
            // searches.
            m_parent[x] = m_parent[m_parent[x]];
            x = m_parent[x];
        }
        return x;
    }
    void join(uint32_t a, uint32_t b)
    {
        a = find(a);
        b = find(b);
        if (a != b)
            m_parent[std::max(a, b)] = std::min(a, b);
    }

private:
    std::vector<uint32_t> m_parent;
};

// Joined from many threads at once: a root is only ever hung below a smaller
// root, so each set ends under its smallest member, as UnionFind's do.
class ConcurrentUnionFind {
public:
    explicit ConcurrentUnionFind(size_t n) : m_parent(new std::atomic<uint32_t>[n])
    {
        ParallelFor(n, kGrain, [&](size_t begin, size_t end) {
            for (size_t x = begin; x < end; ++x)
                m_parent[x].store(uint32_t(x), std::memory_order_relaxed);
        });
    }
    // Follows parents without shortening the path, so it writes nothing and can run beside joins.
    // Parents are never larger than their children, so the walk ends.
    uint32_t find(uint32_t x) const
    {
        for (uint32_t up = m_parent[x].load(); up != x; up = m_parent[x].load())
            x = up;
        return x;
    }
    void join(uint32_t a, uint32_t b)
    {
        for (;;) {
            a = find(a);
            b = find(b);
            if (a == b)
                return;
            // Puts the larger root in a, the one to be hung below the other.
            if (a < b)
                std::swap(a, b);
            // The exchange succeeds if a is still its own parent. If another thread has hung it
            // elsewhere since the search, or the weak exchange fails without cause, the loop looks
            // up both roots again and retries.
            uint32_t expected = a;
            if (m_parent[a].compare_exchange_weak(expected, b))
                return;
        }
    }

private:
    std::unique_ptr<std::atomic<uint32_t>[]> m_parent;
};

// Faces bucketed by vertex, in parallel: `corners` gives the vertices a face
// goes under (none for a face left out). Each bucket lists its faces in
// ascending order, as a serial fill would.
template<typename Corners>
VertexFaces BucketFaces(size_t points, size_t faces, Corners&& corners)
{
    // The count for vertex v is kept at v + 1, hence the one extra slot.
    std::unique_ptr<std::atomic<uint32_t>[]> cursor(new std::atomic<uint32_t>[points + 1]);
    ParallelFor(points + 1, kGrain, [&](size_t begin, size_t end) {
        for (size_t v = begin; v < end; ++v)
            cursor[v].store(0, std::memory_order_relaxed);
    });
    ParallelFor(faces, kGrain, [&](size_t begin, size_t end) {
        for (size_t f = begin; f < end; ++f)
            corners(f, [&](uint32_t v) { cursor[v + 1].fetch_add(1, std::memory_order_relaxed); });
    });
    VertexFaces vf;
    vf.offset.assign(points + 1, 0);
    // Running sums of the counts: 2, 0 and 3 faces give the offsets 0, 2, 2 and 5, so bucket v
    // spans offset[v] to offset[v + 1].
    for (size_t v = 0; v < points; ++v)
        vf.offset[v + 1] = vf.offset[v] + cursor[v + 1].load(std::memory_order_relaxed);
    // The counters now serve a second purpose, as the next free slot of each bucket.
    ParallelFor(points, kGrain, [&](size_t begin, size_t end) {
        for (size_t v = begin; v < end; ++v)
            cursor[v].store(vf.offset[v], std::memory_order_relaxed);
    });
    vf.faces.resize(vf.offset.back());
    // This second pass must name the same vertices per face as the counting pass did, or faces
    // would spill into the next bucket. The atomic step gives each entry a slot of its own.
    ParallelFor(faces, kGrain, [&](size_t begin, size_t end) {
        for (size_t f = begin; f < end; ++f)
            corners(f, [&](uint32_t v) { vf.faces[cursor[v].fetch_add(1, std::memory_order_relaxed)] = uint32_t(f); });
    });
    // Threads reach the buckets in no fixed order, and sorting each one removes that from the
    // result.
    ParallelFor(points, kGrain, [&](size_t begin, size_t end) {
        for (size_t v = begin; v < end; ++v)
            std::sort(vf.faces.begin() + vf.offset[v], vf.faces.begin() + vf.offset[v + 1]);
    });
    return vf;
}

VertexFaces BuildVertexFaces(const WeldedMesh& welded, const std::vector<uint8_t>& active)
{
    return BucketFaces(welded.points.size(), welded.faces.size(), [&](size_t f, const auto& put) {
        if (active[f])
            for (uint32_t v : welded.faces[f])
                put(v);
    });
}

// Holds the state of a single analysis. Faces keep their mesh numbers throughout, while vertices
// use welded numbers until a defect is stored and are then turned back through representative.
// m_welded, m_active and m_edges are finished before the parallel searches start and are read
// without a lock from then on.
class Analysis {
public:
    Analysis(const IO::QvmTriMesh& mesh, const DefectDetectionSettings& settings, const DefectProgress& progress)
        : m_mesh(mesh), m_settings(settings), m_progress(progress)
    {}

    DefectAnalysis run(uint32_t firstId);

private:
    bool wanted(uint32_t type) const { return (m_settings.skipMask & type) == 0; }
    // Without a callback the answer is always to go on.
    bool report(int percent) { return !m_progress || m_progress(percent); }
    void add(EDefectKind kind, std::vector<uint32_t> faces, std::vector<uint32_t> vertices = {});
    // The same into `list`: the steps that run side by side each fill their own.
    void add(Objects::DefectList& list, EDefectKind kind, std::vector<uint32_t> faces,
             std::vector<uint32_t> vertices = {}) const;
    void classifyFaces();
    void findNonManifoldEdges();
    void findParts();
    void findSurfaceFaults();
    void findFlipped(Objects::DefectList& found);
    void findInsideOutRegions(Objects::DefectList& found);
    void findHoles(Objects::DefectList& found);
    void findVertexFaults(Objects::DefectList& found);
    void findSelfIntersections(Objects::DefectList& found);
    void findTunnels();

    // A reference, so the mesh has to outlive the analysis and stay unchanged during it.
    const IO::QvmTriMesh& m_mesh;
    DefectDetectionSettings m_settings;
    DefectProgress m_progress;
    WeldedMesh m_welded;
    // One flag per face, 0 for degenerate faces and for the extra copies of a duplicate. Edges,
    // parts and the later searches leave such faces out.
    std::vector<uint8_t> m_active;
    EdgeMap m_edges;
    // Filled by findVertexFaults and used again by findSelfIntersections, which runs after it on
    // the same side of the parallel work.
    VertexFaces m_vertexFaces;
    std::vector<uint32_t> m_partOf; // per face: its part's root vertex
    DefectAnalysis m_result;
};

void Analysis::add(EDefectKind kind, std::vector<uint32_t> faces, std::vector<uint32_t> vertices)
{
    add(m_result.defects, kind, std::move(faces), std::move(vertices));
}

void Analysis::add(Objects::DefectList& list, EDefectKind kind, std::vector<uint32_t> faces,
                   std::vector<uint32_t> vertices) const
{
    // Touches no member of the analysis except to read the welded mesh, so two threads may call it
    // at once with different lists.
    Defect defect;
    defect.kind = kind;
    defect.type = Objects::DefectTypeOf(kind);
    // Callers may pass a face more than once, for example when a hole meets two sides of one
    // triangle. Each is kept once so that it does not weigh twice in the normal or the face count.
    std::sort(faces.begin(), faces.end());
    faces.erase(std::unique(faces.begin(), faces.end()), faces.end());
    OpenMesh::Vec3f lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    OpenMesh::Vec3d normal(0.0, 0.0, 0.0);
    for (uint32_t f : faces) {
        const auto& c = m_welded.faces[f];
        for (uint32_t v : c) {
            lo.minimize(m_welded.points[v]);
            hi.maximize(m_welded.points[v]);
        }
        const OpenMesh::Vec3d a(m_welded.points[c[0]]), b(m_welded.points[c[1]]), d(m_welded.points[c[2]]);
        // The cross product is as long as twice the triangle's area, so larger faces pull the
        // normal harder.
        normal += (b - a) % (d - a);
    }
    const double length = normal.norm();
    // Faces that cancel out, as two opposite copies do, leave no direction to scale, and the
    // normal keeps its default.
    if (length > 0 && std::isfinite(length))
        defect.normal = {float(normal[0] / length), float(normal[1] / length), float(normal[2] / length)};
    if (!faces.empty()) {
        // Centre and half diagonal of the bounding box of the faces. A box of 2 by 2 by 1 has a
        // diagonal of 3 and gives a radius of 1.5.
        const OpenMesh::Vec3f c = (lo + hi) * 0.5f;
        defect.center = {c[0], c[1], c[2]};
        defect.radius = (hi - lo).norm() * 0.5f;
    }
    defect.faces = std::move(faces);
    defect.vertices = std::move(vertices);
    list.push_back(std::move(defect));
}

void Analysis::classifyFaces()
{
    const size_t n = m_welded.faces.size();
    // Every face starts in the surface. The tests run in parallel into a separate array, and the
    // defects are then added on one thread in face order.
    m_active.assign(n, 1);
    std::vector<uint8_t> degenerate(n, 0);
    ParallelFor(n, kGrain, [&](size_t begin, size_t end) {
        for (size_t f = begin; f < end; ++f)
            degenerate[f] = IsDegenerate(m_welded, uint32_t(f)) ? 1 : 0;
    });
    for (size_t f = 0; f < n; ++f)
        if (degenerate[f]) {
            // The face leaves the surface even when the topology type is skipped, because the
            // later steps count on working without it.
            m_active[f] = 0;
            if (wanted(Objects::eDefectTopology))
                add(EDefectKind::DegenerateFace, {uint32_t(f)});
        }
    // Copies of a face meet under its smallest corner. Groups are taken in
    // the order of their sorted corners, the first copy staying in the surface.
    const auto sortedCorners = [&](uint32_t f) {
        // Sorting drops the winding, so (1, 2, 3) and (3, 2, 1) count as copies of the same face.
        std::array<uint32_t, 3> v = m_welded.faces[f];
        std::sort(v.begin(), v.end());
        return v;
    };
    // Each active face is filed once, under its smallest corner, so copies share a bucket and
    // nothing has to be compared across buckets.
    const VertexFaces byLowest = BucketFaces(m_welded.points.size(), n, [&](size_t f, const auto& put) {
        if (m_active[f])
            put(*std::min_element(m_welded.faces[f].begin(), m_welded.faces[f].end()));
    });
    const size_t points = m_welded.points.size();
    // The parallel pass marks the vertices whose bucket holds a copy. The serial loop after it
    // does the grouping, so m_active and the defect list are changed by one thread and in vertex
    // order.
    std::vector<uint8_t> copies(points, 0);
    ParallelFor(points, kGrain, [&](size_t begin, size_t end) {
        for (size_t v = begin; v < end; ++v) {
            const uint32_t first = byLowest.offset[v], last = byLowest.offset[v + 1];
            for (uint32_t i = first; i < last && !copies[v]; ++i)
                for (uint32_t j = i + 1; j < last; ++j)
                    if (sortedCorners(byLowest.faces[i]) == sortedCorners(byLowest.faces[j])) {
                        copies[v] = 1;
                        break;
                    }
        }
    });
    for (size_t v = 0; v < points; ++v) {
        if (!copies[v])
            continue;
        struct Entry {
            std::array<uint32_t, 3> v;
            uint32_t face;
        };
        std::vector<Entry> bucket;
        for (uint32_t i = byLowest.offset[v]; i < byLowest.offset[v + 1]; ++i)
            bucket.push_back({sortedCorners(byLowest.faces[i]), byLowest.faces[i]});
        // Equal corner sets end up side by side with the lowest face number first, which is the
        // copy that stays active.
        std::sort(bucket.begin(), bucket.end(),
                  [](const Entry& a, const Entry& b) { return a.v != b.v ? a.v < b.v : a.face < b.face; });
        for (size_t i = 0; i < bucket.size();) {
            size_t j = i + 1;
            while (j < bucket.size() && bucket[j].v == bucket[i].v)
                ++j;
            // With faces 4 and 9 on the same corners, both are listed in the defect and 9 is taken
            // out of the surface.
            if (j - i > 1) {
                std::vector<uint32_t> group;
                for (size_t k = i; k < j; ++k) {
                    group.push_back(bucket[k].face);
                    if (k > i)
                        m_active[bucket[k].face] = 0;
                }
                if (wanted(Objects::eDefectTopology))
                    add(EDefectKind::DuplicateFace, std::move(group));
            }
            i = j;
        }
    }
}

void Analysis::findNonManifoldEdges()
{
    if (!wanted(Objects::eDefectTopology))
        return;
    // Each entry is the position in sides where the run of one edge begins. The sides are sorted
    // by edge, so the faces are read on from there until the key changes.
    for (size_t start : m_edges.nonManifold) {
        std::vector<uint32_t> faces;
        for (size_t k = start; k < m_edges.sides.size() && m_edges.sides[k].key == m_edges.sides[start].key; ++k)
            faces.push_back(m_edges.sides[k].face);
        // The key holds the edge's two welded vertices, one in each half of its 64 bits.
        const uint64_t key = m_edges.sides[start].key;
        add(EDefectKind::NonManifoldEdge, std::move(faces),
            {m_welded.representative[size_t(key >> 32)], m_welded.representative[size_t(key & 0xffffffffu)]});
    }
}

void Analysis::findParts()
{
    const size_t n = m_welded.faces.size();
    // Parts are joined over shared vertices, so two pieces that touch in a single point count as
    // one.
    ConcurrentUnionFind parts(m_welded.points.size());
    ParallelFor(n, kGrain, [&](size_t begin, size_t end) {
        for (size_t f = begin; f < end; ++f)
            if (m_active[f]) {
                const auto& c = m_welded.faces[f];
                // Two joins are enough to put all three corners into one set.
                parts.join(c[0], c[1]);
                parts.join(c[0], c[2]);
            }
    });
    m_partOf.resize(n);
    ParallelFor(n, kGrain, [&](size_t begin, size_t end) {
        for (size_t f = begin; f < end; ++f)
            m_partOf[f] = m_active[f] ? parts.find(m_welded.faces[f][0]) : kNoFace;
    });
    // Indexed by the part's root vertex, so entries of vertices that are not a root stay 0.
    std::vector<uint32_t> faceCount(m_welded.points.size(), 0);
    size_t activeFaces = 0;
    for (size_t f = 0; f < n; ++f)
        if (m_partOf[f] != kNoFace) {
            ++faceCount[m_partOf[f]];
            ++activeFaces;
        }
    uint32_t largest = kNoFace;
    for (size_t v = 0; v < faceCount.size(); ++v) {
        if (faceCount[v] == 0)
            continue;
        // Counted before the skip test below, so the number of parts is known even when particles
        // are not looked for.
        ++m_result.parts;
        // With equal sizes the part with the smallest root stays the largest. That part is never
        // listed, however high the size factor is.
        if (largest == kNoFace || faceCount[v] > faceCount[largest])
            largest = uint32_t(v);
    }
    if (!wanted(Objects::eDefectParticle))
        return;
    // The faces of small parts, by part (its smallest vertex) and face.
    const double limit = m_settings.islandSizeFactor * double(activeFaces);
    std::vector<std::pair<uint32_t, uint32_t>> small;
    for (size_t f = 0; f < n; ++f) {
        const uint32_t part = m_partOf[f];
        if (part != kNoFace && part != largest && double(faceCount[part]) < limit)
            small.emplace_back(part, uint32_t(f));
    }
    std::sort(small.begin(), small.end());
    for (size_t i = 0; i < small.size();) {
        size_t j = i;
        std::vector<uint32_t> faces;
        for (; j < small.size() && small[j].first == small[i].first; ++j)
            faces.push_back(small[j].second);
        add(EDefectKind::Particle, std::move(faces));
        i = j;
    }
}

// Orientation by flooding every region of faces joined by two-face edges: a
// face's parity flips where it walks a shared edge the same way as its
// neighbour. A closed region is right when it encloses positive volume, an
// open one when most of it agrees; the faces of the other parity are flipped.
void Analysis::findFlipped(Objects::DefectList& found)
{
    if (!wanted(Objects::eDefectTopology))
        return;
    const size_t n = m_welded.faces.size();
    std::atomic<bool> disagree(false);
    // Checks whether two neighbours anywhere walk their shared edge in the same direction. If none
    // do, the serial flood can be replaced by the parallel search below.
    ParallelFor(3 * n, kGrain, [&](size_t begin, size_t end) {
        if (std::find(m_edges.sameWay.begin() + std::ptrdiff_t(begin), m_edges.sameWay.begin() + std::ptrdiff_t(end),
                      uint8_t(1))
            != m_edges.sameWay.begin() + std::ptrdiff_t(end))
            disagree.store(true, std::memory_order_relaxed);
    });
    if (!disagree.load()) {
        findInsideOutRegions(found);
        return;
    }
    // Each face's share of its region's volume, worked out ahead in parallel:
    // the walk then reads one number where it read three corners.
    std::vector<double> faceVolume(n);
    ParallelFor(n, kGrain, [&](size_t begin, size_t end) {
        for (size_t f = begin; f < end; ++f) {
            const auto& c = m_welded.faces[f];
            const OpenMesh::Vec3d a(m_welded.points[c[0]]), b(m_welded.points[c[1]]), d(m_welded.points[c[2]]);
            // Signed volume of the tetrahedron between the face and the origin. Corners on the
            // three unit axes, taken in order, give 1/6, and the reverse winding gives -1/6.
            // Summed over a closed surface these give the enclosed volume, positive when the faces
            // look outward.
            faceVolume[f] = (a | (b % d)) / 6.0;
        }
    });
    std::vector<uint32_t> region(n, kNoFace);
    std::vector<uint8_t> parity(n, 0);
    std::vector<uint32_t> stack;
    std::vector<uint8_t> taken(n, 0); // faces put into a patch
    for (size_t seed = 0; seed < n; ++seed) {
        if (!m_active[seed] || region[seed] != kNoFace)
            continue;
        std::vector<uint32_t> members;
        bool closed = true;
        double volume = 0;
        size_t odd = 0;
        // Faces are marked when they are pushed, not when they are popped, so none gets on the
        // stack twice.
        region[seed] = uint32_t(seed);
        stack.assign(1, uint32_t(seed));
        while (!stack.empty()) {
            const uint32_t f = stack.back();
            stack.pop_back();
            members.push_back(f);
            odd += parity[f];
            // A face of odd parity is counted as if it were turned round, so the sum is that of a
            // consistently oriented region.
            volume += parity[f] ? -faceVolume[f] : faceVolume[f];
            for (int s = 0; s < 3; ++s) {
                if (m_edges.boundary[3 * f + size_t(s)])
                    closed = false;
                // Two cases give no neighbour, a border and an edge of three or more faces.
                // Neither can be crossed, and both make the region count as open.
                const uint32_t g = m_edges.neighbour[3 * f + size_t(s)];
                if (g == kNoFace) {
                    if (!m_edges.boundary[3 * f + size_t(s)])
                        closed = false; // a non-manifold edge
                    continue;
                }
                if (region[g] != kNoFace)
                    continue;
                region[g] = uint32_t(seed);
                // Neighbours that agree walk their shared edge in opposite directions and keep the
                // same parity. Where they walk it the same way the parity changes.
                parity[g] = uint8_t(parity[f] ^ m_edges.sameWay[3 * f + size_t(s)]);
                stack.push_back(g);
            }
        }
        // This is the parity of the faces to keep. A closed region with negative volume makes the
        // odd ones right. In an open region of 5 faces with 3 odd, 6 exceeds 5, so the 2 even
        // faces are the wrong ones. A tie keeps the even faces.
        uint8_t right = 0;
        if (closed)
            right = volume >= 0 ? 0 : 1;
        else
            right = odd * 2 > members.size() ? 1 : 0;
        // Patches of wrong faces, each a defect.
        std::vector<uint32_t> wrong;
        for (uint32_t f : members)
            if (parity[f] != right)
                wrong.push_back(f);
        if (wrong.empty())
            continue;
        // A second flood over the wrong faces alone, so that separate flipped areas of one region
        // become separate defects.
        for (uint32_t start : wrong) {
            if (taken[start])
                continue;
            std::vector<uint32_t> patch;
            taken[start] = 1;
            stack.assign(1, start);
            while (!stack.empty()) {
                const uint32_t f = stack.back();
                stack.pop_back();
                patch.push_back(f);
                for (int s = 0; s < 3; ++s) {
                    const uint32_t g = m_edges.neighbour[3 * f + size_t(s)];
                    if (g != kNoFace && !taken[g] && parity[g] != right && region[g] == region[f]) {
                        taken[g] = 1;
                        stack.push_back(g);
                    }
                }
            }
            add(found, EDefectKind::FlippedFace, std::move(patch));
        }
    }
}

// Where every shared edge is walked both ways, each region is oriented
// alike throughout, and only a closed one that encloses negative volume is
// wrong, whole. Regions are joined in parallel, each under its smallest face,
// and taken in that order, as the flood does.
void Analysis::findInsideOutRegions(Objects::DefectList& found)
{
    const size_t n = m_welded.faces.size();
    ConcurrentUnionFind regions(n);
    ParallelFor(n, kGrain, [&](size_t begin, size_t end) {
        for (size_t f = begin; f < end; ++f)
            for (int s = 0; s < 3; ++s) {
                const uint32_t g = m_edges.neighbour[3 * f + size_t(s)];
                // An edge is seen from both its faces, and the comparison joins them once.
                if (g != kNoFace && g > f)
                    regions.join(uint32_t(f), g);
            }
    });
    // Per fixed chunk of faces, in face order, the volume each region encloses
    // and whether it is open; the chunks are then added up in order, so the
    // sums do not depend on the threads.
    struct Region {
        uint32_t root;
        double volume;
        bool open;
    };
    // Rounds up so that a partial chunk is counted: 40000 faces make two full chunks of 16384 and
    // one of 7232.
    const size_t chunks = (n + kGrain - 1) / kGrain;
    std::vector<uint32_t> root(n);
    std::vector<std::vector<Region>> perChunk(chunks);
    ParallelFor(chunks, 1, [&](size_t first, size_t last) {
        for (size_t chunk = first; chunk < last; ++chunk) {
            std::vector<Region>& seen = perChunk[chunk];
            for (size_t f = chunk * kGrain; f < std::min(n, (chunk + 1) * kGrain); ++f) {
                root[f] = regions.find(uint32_t(f));
                if (!m_active[f])
                    continue;
                // The region of the previous face is kept last, so a run of faces from one region
                // needs no search.
                if (seen.empty() || seen.back().root != root[f]) {
                    auto it =
                        std::find_if(seen.begin(), seen.end(), [&](const Region& r) { return r.root == root[f]; });
                    if (it == seen.end()) {
                        seen.push_back({root[f], 0.0, false});
                    } else {
                        std::iter_swap(it, seen.end() - 1); // the latest region stays last
                    }
                }
                Region& region = seen.back();
                const auto& c = m_welded.faces[f];
                const OpenMesh::Vec3d a(m_welded.points[c[0]]), b(m_welded.points[c[1]]), d(m_welded.points[c[2]]);
                region.volume += (a | (b % d)) / 6.0;
                // Both a border and a non-manifold edge leave the neighbour empty, so this one
                // test covers them.
                for (int s = 0; s < 3; ++s)
                    if (m_edges.neighbour[3 * f + size_t(s)] == kNoFace)
                        region.open = true; // a hole's side or a non-manifold edge
            }
        }
    });
    // The map's own order has no effect: volumes are added in chunk order and the chosen roots are
    // sorted before use.
    std::unordered_map<uint32_t, Region> total;
    for (const std::vector<Region>& seen : perChunk)
        for (const Region& r : seen) {
            Region& t = total.emplace(r.root, Region{r.root, 0.0, false}).first->second;
            t.volume += r.volume;
            t.open = t.open || r.open;
        }
    std::vector<uint32_t> insideOut;
    for (const auto& [key, region] : total)
        if (!region.open && region.volume < 0)
            insideOut.push_back(key);
    if (insideOut.empty())
        return;
    std::sort(insideOut.begin(), insideOut.end()); // by smallest face, as the flood meets them
    std::vector<std::vector<uint32_t>> wrong(insideOut.size());
    for (size_t f = 0; f < n; ++f) {
        if (!m_active[f])
            continue;
        // Finds the face's region among the sorted roots. The position found is also the index of
        // its face list, so the defects come out in root order.
        const auto it = std::lower_bound(insideOut.begin(), insideOut.end(), root[f]);
        if (it != insideOut.end() && *it == root[f])
            wrong[size_t(it - insideOut.begin())].push_back(uint32_t(f));
    }
    for (std::vector<uint32_t>& faces : wrong)
        add(found, EDefectKind::FlippedFace, std::move(faces));
}

void Analysis::findHoles(Objects::DefectList& found)
{
    // A closed surface has no side to walk.
    if (!wanted(Objects::eDefectHole)
        || std::find(m_edges.boundary.begin(), m_edges.boundary.end(), uint8_t(1)) == m_edges.boundary.end())
        return;
    // The faces along each loop, found through the loop's edges.
    std::vector<std::pair<uint64_t, uint32_t>> boundaryFaces;
    for (const EdgeSide& side : m_edges.sides)
        if (m_edges.boundary[3 * size_t(side.face) + side.side])
            boundaryFaces.emplace_back(side.key, side.face);
    for (std::vector<uint32_t>& loop : BoundaryLoops(m_welded, m_edges)) {
        std::vector<uint32_t> faces;
        for (size_t i = 0; i < loop.size(); ++i) {
            // The remainder wraps round, so the last vertex is paired with the first to give the
            // closing edge.
            const uint64_t key = EdgeKey(loop[i], loop[(i + 1) % loop.size()]);
            // A face number of 0 makes this the lowest possible pair for the key, so the search
            // lands on the first face of that edge.
            auto it = std::lower_bound(boundaryFaces.begin(), boundaryFaces.end(), std::make_pair(key, 0u));
            if (it != boundaryFaces.end() && it->first == key)
                faces.push_back(it->second);
        }
        const uint32_t edgeCount = uint32_t(loop.size());
        // Turned into mesh vertices after the edge lookups, which need the welded numbers.
        for (uint32_t& v : loop)
            v = m_welded.representative[v];
        add(found, EDefectKind::Hole, std::move(faces), std::move(loop));
        found.back().edgeCount = edgeCount;
    }
}

// Per welded vertex: its faces form more than one fan (a non-manifold vertex),
// or, inside the surface, its corner angles add up to a sharp point (a spike).
void Analysis::findVertexFaults(Objects::DefectList& found)
{
    const bool manifold = wanted(Objects::eDefectTopology), spikes = wanted(Objects::eDefectSpike);
    if (!manifold && !spikes)
        return;
    // Built once the early return is past, so with both types skipped it stays empty and
    // findSelfIntersections notices that.
    m_vertexFaces = BuildVertexFaces(m_welded, m_active);
    const size_t count = m_welded.points.size();
    std::vector<uint8_t> fault(count, 0); // 1 non-manifold, 2 spike
    // The corner angles round a flat vertex add up to 360 degrees. A spikeAngle of 300 therefore
    // lists vertices whose angles sum to less than 60, and a larger setting lists fewer.
    const double spikeLimit = (360.0 - m_settings.spikeAngle) * M_PI / 180.0;
    ParallelFor(count, kGrain, [&](size_t begin, size_t end) {
        // Declared once per range, not per vertex, so their memory is used again.
        std::vector<uint32_t> link, parent;
        for (size_t v = begin; v < end; ++v) {
            const uint32_t* first = m_vertexFaces.faces.data() + m_vertexFaces.offset[v];
            const uint32_t* last = m_vertexFaces.faces.data() + m_vertexFaces.offset[v + 1];
            if (first == last)
                continue;
            // The link graph: the far side of each face joins its two other corners.
            link.clear();
            for (const uint32_t* f = first; f != last; ++f)
                for (uint32_t c : m_welded.faces[*f])
                    if (c != v)
                        link.push_back(c);
            std::sort(link.begin(), link.end());
            link.erase(std::unique(link.begin(), link.end()), link.end());
            parent.resize(link.size());
            std::iota(parent.begin(), parent.end(), 0u);
            const auto find = [&](uint32_t x) {
                while (parent[x] != x)
                    x = parent[x] = parent[parent[x]];
                return x;
            };
            // Starts with every neighbouring vertex on its own and drops by one for each join that
            // connects two groups. Six faces closed round the vertex have 6 neighbours and 5 such
            // joins, which leaves 1 fan. Two closed fans of 3 faces have 6 neighbours and 4 joins,
            // which leaves 2.
            size_t fans = link.size();
            bool inside = true;
            double angles = 0;
            for (const uint32_t* f = first; f != last; ++f) {
                const auto& c = m_welded.faces[*f];
                int at = c[0] == v ? 0 : (c[1] == v ? 1 : 2);
                const uint32_t a = c[size_t((at + 1) % 3)], b = c[size_t((at + 2) % 3)];
                const uint32_t ra = find(uint32_t(std::lower_bound(link.begin(), link.end(), a) - link.begin()));
                const uint32_t rb = find(uint32_t(std::lower_bound(link.begin(), link.end(), b) - link.begin()));
                if (ra != rb) {
                    parent[std::max(ra, rb)] = std::min(ra, rb);
                    --fans;
                }
                if (!spikes)
                    continue; // the corner angles only tell spikes
                // Side at leaves the vertex and side at + 2 returns to it. If either is a border
                // the vertex lies on the rim, where a small angle sum is no sign of a spike.
                if (m_edges.boundary[3 * size_t(*f) + size_t(at)]
                    || m_edges.boundary[3 * size_t(*f) + size_t((at + 2) % 3)])
                    inside = false;
                const OpenMesh::Vec3d p(m_welded.points[v]);
                const OpenMesh::Vec3d ea = OpenMesh::Vec3d(m_welded.points[a]) - p;
                const OpenMesh::Vec3d eb = OpenMesh::Vec3d(m_welded.points[b]) - p;
                const double na = ea.norm(), nb = eb.norm();
                // An edge of no length has no angle. The clamp keeps rounding from pushing the
                // cosine past 1, where acos would give NaN.
                if (na > 0 && nb > 0)
                    angles += std::acos(std::clamp((ea | eb) / (na * nb), -1.0, 1.0));
            }
            // A vertex gets one kind of defect, and a non-manifold one is not tested as a spike.
            if (manifold && fans > 1)
                fault[v] = 1;
            else if (spikes && inside && fans == 1 && angles < spikeLimit)
                fault[v] = 2;
        }
    });
    // Defects are added on one thread in vertex order, so the list does not depend on how the work
    // was split.
    for (size_t v = 0; v < count; ++v) {
        if (!fault[v])
            continue;
        std::vector<uint32_t> faces(m_vertexFaces.faces.begin() + m_vertexFaces.offset[v],
                                    m_vertexFaces.faces.begin() + m_vertexFaces.offset[v + 1]);
        add(found, fault[v] == 1 ? EDefectKind::NonManifoldVertex : EDefectKind::Spike, std::move(faces),
            {m_welded.representative[v]});
    }
}

// Crossing faces are gathered into clusters of faces that cross one another.
void Analysis::findSelfIntersections(Objects::DefectList& found)
{
    if (!wanted(Objects::eDefectSelfIntersection))
        return;
    // The vertex faults listed each vertex's faces, unless they were not looked for.
    const bool listed = m_vertexFaces.offset.size() == m_welded.points.size() + 1;
    const auto crossings = FindSelfIntersections(m_mesh, m_welded, m_active, listed ? &m_vertexFaces : nullptr);
    if (crossings.empty())
        return;
    std::vector<uint32_t> faces;
    for (const auto& [a, b] : crossings) {
        faces.push_back(a);
        faces.push_back(b);
    }
    std::sort(faces.begin(), faces.end());
    faces.erase(std::unique(faces.begin(), faces.end()), faces.end());
    // Gives a face its place among the crossing faces, so the sets stay as small as that list and
    // not as large as the mesh.
    const auto indexOf = [&](uint32_t f) {
        return uint32_t(std::lower_bound(faces.begin(), faces.end(), f) - faces.begin());
    };
    // Crossings 10 with 40 and 40 with 7 share face 40 and so become one cluster of 7, 10 and 40.
    UnionFind clusters(faces.size());
    for (const auto& [a, b] : crossings)
        clusters.join(indexOf(a), indexOf(b));
    // Indexed by root, which is the smallest member, so the clusters are listed by their smallest
    // face.
    std::vector<std::vector<uint32_t>> members(faces.size());
    for (size_t i = 0; i < faces.size(); ++i)
        members[clusters.find(uint32_t(i))].push_back(faces[i]);
    for (auto& cluster : members)
        if (!cluster.empty())
            add(found, EDefectKind::SelfIntersection, std::move(cluster));
}

// One defect per handle of each part, found on the part with its holes
// capped, so that a hole never counts as a tunnel.
void Analysis::findTunnels()
{
    if (!wanted(Objects::eDefectTunnel))
        return;
    // Each part's Euler characteristic and boundary loops first, from the
    // edge map at hand: only a part they leave handles to (or that is no
    // plain surface) is walked loop by loop.
    const size_t points = m_welded.points.size();
    // For each part, euler becomes its faces plus vertices minus edges, and loops the number of
    // its open borders. Both are indexed by the part's root vertex.
    std::vector<int64_t> euler(points, 0), loops(points, 0);
    std::vector<uint32_t> partOfVertex(points, kNoFace);
    for (size_t f = 0; f < m_partOf.size(); ++f)
        if (m_partOf[f] != kNoFace) {
            ++euler[m_partOf[f]];
            for (uint32_t v : m_welded.faces[f])
                partOfVertex[v] = m_partOf[f];
        }
    for (size_t v = 0; v < points; ++v)
        if (partOfVertex[v] != kNoFace)
            ++euler[partOfVertex[v]];
    // Counts an edge at the first side of its run. The sides come from active faces, so each has a
    // part to index with.
    for (size_t i = 0; i < m_edges.sides.size(); ++i)
        if (i == 0 || m_edges.sides[i].key != m_edges.sides[i - 1].key)
            --euler[m_partOf[m_edges.sides[i].face]];
    for (const std::vector<uint32_t>& loop : BoundaryLoops(m_welded, m_edges))
        ++loops[partOfVertex[loop.front()]];
    std::vector<uint32_t> order;
    for (size_t f = 0; f < m_partOf.size(); ++f) {
        const uint32_t part = m_partOf[f];
        // A closed sphere has 2 and no loop, and a disc has 1 and one loop, so both give 0 and are
        // passed over. A torus has 0 and no loop, which leaves 2 and sends it on to the search.
        if (part != kNoFace && 2 - euler[part] - loops[part] != 0)
            order.push_back(uint32_t(f));
    }
    // Brings the faces of a part together, and being stable it keeps them in ascending order
    // within the part.
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return m_partOf[a] < m_partOf[b]; });
    size_t listed = 0;
    for (size_t i = 0; i < order.size();) {
        size_t j = i;
        while (j < order.size() && m_partOf[order[j]] == m_partOf[order[i]])
            ++j;
        const std::vector<uint32_t> faces(order.begin() + std::ptrdiff_t(i), order.begin() + std::ptrdiff_t(j));
        i = j;
        // Passes on what is left of the listing limit, so that the limit covers the whole mesh and
        // not each part.
        PartTunnels part = FindPartTunnels(m_welded, faces, m_edges, kMostTunnels - listed);
        // A part that gives a reason for being skipped adds neither to the count nor to the list,
        // and the search goes on with the next part.
        if (!part.skipped.empty()) {
            YgsLog(Core::eLogWarning, L"defect analysis: tunnels of a part of " + std::to_wstring(faces.size())
                                          + L" faces not counted: "
                                          + std::wstring(part.skipped.begin(), part.skipped.end()));
            continue;
        }
        // Adds the full genus even when fewer tunnels are returned, which is how the total can
        // exceed the number listed.
        m_result.tunnels += part.genus;
        for (Tunnel& tunnel : part.tunnels) {
            const uint32_t edgeCount = uint32_t(tunnel.loop.size());
            for (uint32_t& v : tunnel.loop)
                v = m_welded.representative[v];
            add(EDefectKind::Tunnel, std::move(tunnel.faces), std::move(tunnel.loop));
            m_result.defects.back().edgeCount = edgeCount;
            ++listed;
        }
    }
    if (m_result.tunnels > listed)
        YgsLog(Core::eLogWarning, L"defect analysis: " + std::to_wstring(m_result.tunnels) + L" tunnels, the first "
                                      + std::to_wstring(listed) + L" listed");
}

// The orientation and border walks run on one thread each; the vertex and
// crossing searches beside them have work for all the others. Each side
// keeps its own list, and the lists are joined in the order the steps would
// have run one after the other.
void Analysis::findSurfaceFaults()
{
    // The two sides write to separate lists and read shared members that are already complete.
    // Within the second side the order matters, as the crossing search uses the vertex lists built
    // just before it.
    Objects::DefectList orientationAndBorders, verticesAndCrossings;
    tbb::parallel_invoke(
        [&] {
            findFlipped(orientationAndBorders);
            findHoles(orientationAndBorders);
        },
        [&] {
            findVertexFaults(verticesAndCrossings);
            findSelfIntersections(verticesAndCrossings);
        });
    for (Objects::DefectList* list : {&orientationAndBorders, &verticesAndCrossings})
        std::move(list->begin(), list->end(), std::back_inserter(m_result.defects));
}

// Runs the steps in the order their data needs: welding, then dropping bad faces, then edges, then
// the searches. A refused progress report returns an empty result, so no partial list gets out.
DefectAnalysis Analysis::run(uint32_t firstId)
{
    m_welded = WeldMesh(m_mesh);

    if (!report(10))
        return {};
    classifyFaces();

    // Needs the final m_active, since a duplicate left in would turn an ordinary edge into a
    // non-manifold one.
    m_edges = BuildEdges(m_welded, m_active);

    if (!report(25))
        return {};
    findNonManifoldEdges();
    // Has to come before findTunnels, which reads m_partOf.
    findParts();

    if (!report(40))
        return {};
    findSurfaceFaults();

    if (!report(80))
        return {};
    findTunnels();

    if (wanted(Objects::eDefectDebug))
        YgsLog(Core::eLogWarning, L"defect analysis: the debug type is not looked for");
    // Each type from its smallest defect to its biggest, as the panels list them.
    std::stable_sort(m_result.defects.begin(), m_result.defects.end(), [](const Defect& a, const Defect& b) {
        if (a.type != b.type)
            return a.type < b.type;
        // Holes and tunnels are measured by their edge count, and other defects, which have none,
        // by their number of faces.
        const size_t sa = a.edgeCount != 0 ? a.edgeCount : a.faces.size();
        const size_t sb = b.edgeCount != 0 ? b.edgeCount : b.faces.size();
        return sa < sb;
    });
    // Numbered after sorting, so ids follow the listed order: a first id of 12 and three defects
    // give 12, 13 and 14.
    uint32_t id = firstId;
    for (Defect& defect : m_result.defects)
        defect.id = id++;
    // A refusal at this last report also leaves the analysis marked as not completed, although all
    // steps have run.
    m_result.completed = report(100);
    // Moves the result out, so an Analysis object is good for one run.
    return std::move(m_result);
}

} // namespace

// Merges vertices whose coordinates are exactly equal, with no tolerance. Face numbers stay those
// of the mesh, which lets defects name mesh faces directly, while welded points are numbered in
// key order.
WeldedMesh WeldMesh(const IO::QvmTriMesh& mesh)
{
    WeldedMesh welded;
    const size_t n = mesh.n_vertices();
    std::vector<PositionKey> keys(n);
    ParallelFor(n, kGrain, [&](size_t begin, size_t end) {
        for (size_t v = begin; v < end; ++v) {
            const auto& p = mesh.point(IO::QvmTriMesh::VertexHandle(int(v)));
            keys[v] = {FloatBits(p[0]), FloatBits(p[1]), FloatBits(p[2]), uint32_t(v)};
        }
    });
    tbb::parallel_sort(keys.begin(), keys.end());
    welded.weldOf.resize(n);
    for (size_t i = 0; i < n; ++i) {
        // A new welded point starts where the position differs from the one before. If vertices 0
        // and 3 share a position, they get the same welded number and 0 becomes its
        // representative.
        if (i == 0 || keys[i].x != keys[i - 1].x || keys[i].y != keys[i - 1].y || keys[i].z != keys[i - 1].z) {
            welded.representative.push_back(keys[i].vertex);
            welded.points.push_back(mesh.point(IO::QvmTriMesh::VertexHandle(int(keys[i].vertex))));
        }
        welded.weldOf[keys[i].vertex] = uint32_t(welded.points.size() - 1);
    }
    welded.faces.resize(mesh.n_faces());
    ParallelFor(mesh.n_faces(), kGrain, [&](size_t begin, size_t end) {
        for (size_t f = begin; f < end; ++f) {
            int i = 0;
            for (const auto v : mesh.fv_range(IO::QvmTriMesh::FaceHandle(int(f))))
                welded.faces[f][size_t(i++)] = welded.weldOf[size_t(v.idx())];
        }
    });
    return welded;
}

// A face is degenerate when two corners are welded together or when its corners lie almost on a
// line.
bool IsDegenerate(const WeldedMesh& welded, uint32_t face)
{
    const auto& c = welded.faces[face];
    if (c[0] == c[1] || c[1] == c[2] || c[0] == c[2])
        return true;
    const OpenMesh::Vec3d a(welded.points[c[0]]), b(welded.points[c[1]]), d(welded.points[c[2]]);
    const OpenMesh::Vec3d ab = b - a, ad = d - a, bd = d - b;
    const double longest = std::max({ab.sqrnorm(), ad.sqrnorm(), bd.sqrnorm()});
    // The cross product is the longest side times the height over it, compared here with that side
    // squared, so the test does not depend on scale. With a longest side of 1000 the height has to
    // be at most about 1e-7.
    return (ab % ad).norm() <= 1e-10 * longest;
}

// Sides are bucketed by their low vertex, in parallel: a count, a scatter,
// then each bucket, a handful of sides, sorted by high vertex and face. The
// order is the one a sort of all sides by edge and face gives.
EdgeMap BuildEdges(const WeldedMesh& welded, const std::vector<uint8_t>& active)
{
    EdgeMap edges;
    const size_t n = welded.faces.size(), points = welded.points.size();
    // The smaller vertex of a side, so both faces of an edge file it in the same bucket whichever
    // way they walk it.
    const auto low = [&](size_t f, int s) {
        const auto& c = welded.faces[f];
        return std::min(c[size_t(s)], c[size_t((s + 1) % 3)]);
    };
    std::unique_ptr<std::atomic<uint32_t>[]> cursor(new std::atomic<uint32_t>[points + 1]);
    ParallelFor(points + 1, kGrain, [&](size_t begin, size_t end) {
        for (size_t v = begin; v < end; ++v)
            cursor[v].store(0, std::memory_order_relaxed);
    });
    // These three arrays have a slot for each side of every face, at 3 * face + side. Slots of
    // inactive faces keep the empty values filled in below.
    edges.neighbour.resize(3 * n);
    edges.sameWay.resize(3 * n);
    edges.boundary.resize(3 * n);
    ParallelFor(n, kGrain, [&](size_t begin, size_t end) {
        std::fill(edges.neighbour.begin() + std::ptrdiff_t(3 * begin),
                  edges.neighbour.begin() + std::ptrdiff_t(3 * end), kNoFace);
        std::fill(edges.sameWay.begin() + std::ptrdiff_t(3 * begin), edges.sameWay.begin() + std::ptrdiff_t(3 * end),
                  0);
        std::fill(edges.boundary.begin() + std::ptrdiff_t(3 * begin), edges.boundary.begin() + std::ptrdiff_t(3 * end),
                  0);
        for (size_t f = begin; f < end; ++f)
            if (active[f])
                for (int s = 0; s < 3; ++s)
                    cursor[low(f, s) + 1].fetch_add(1, std::memory_order_relaxed);
    });
    std::vector<uint32_t> offset(points + 1, 0);
    for (size_t v = 0; v < points; ++v)
        offset[v + 1] = offset[v] + cursor[v + 1].load(std::memory_order_relaxed);
    ParallelFor(points, kGrain, [&](size_t begin, size_t end) {
        for (size_t v = begin; v < end; ++v)
            cursor[v].store(offset[v], std::memory_order_relaxed);
    });
    edges.sides.resize(offset.back());
    ParallelFor(n, kGrain, [&](size_t begin, size_t end) {
        for (size_t f = begin; f < end; ++f) {
            if (!active[f])
                continue;
            const auto& c = welded.faces[f];
            for (uint8_t s = 0; s < 3; ++s) {
                const uint32_t a = c[s], b = c[(s + 1) % 3];
                // The last field tells whether the face walks the edge from its lower to its
                // higher vertex, which the comparison of neighbours needs later.
                edges.sides[cursor[std::min(a, b)].fetch_add(1, std::memory_order_relaxed)] = {
                    EdgeKey(a, b), uint32_t(f), s, uint8_t(a < b)};
            }
        }
    });
    // Guards the shared list of non-manifold edges. The other writes need no lock, because a side
    // belongs to one edge and so to one bucket.
    std::mutex found;
    ParallelFor(points, kGrain, [&](size_t begin, size_t end) {
        std::vector<size_t> nonManifold;
        for (size_t v = begin; v < end; ++v) {
            EdgeSide* first = edges.sides.data() + offset[v];
            EdgeSide* last = edges.sides.data() + offset[v + 1];
            std::sort(first, last, [](const EdgeSide& x, const EdgeSide& y) {
                if (x.key != y.key)
                    return x.key < y.key;
                return x.face != y.face ? x.face < y.face : x.side < y.side;
            });
            for (EdgeSide* i = first; i != last;) {
                EdgeSide* j = i + 1;
                while (j != last && j->key == i->key)
                    ++j;
                // One side makes a border and two make neighbours. Three or more are listed by
                // their starting position and get neither a neighbour nor a border mark, which is
                // how findFlipped recognises them.
                if (j - i == 1) {
                    edges.boundary[3 * size_t(i->face) + i->side] = 1;
                } else if (j - i == 2) {
                    const EdgeSide& y = i[1];
                    // Faces (1, 2, 3) and (2, 1, 4) walk edge 1-2 in opposite directions, so their
                    // flags differ and same is 0, as it should be between well oriented
                    // neighbours.
                    const uint8_t same = i->forward == y.forward ? 1 : 0;
                    edges.neighbour[3 * size_t(i->face) + i->side] = y.face;
                    edges.neighbour[3 * size_t(y.face) + y.side] = i->face;
                    edges.sameWay[3 * size_t(i->face) + i->side] = same;
                    edges.sameWay[3 * size_t(y.face) + y.side] = same;
                } else {
                    nonManifold.push_back(size_t(i - edges.sides.data()));
                }
                i = j;
            }
        }
        if (!nonManifold.empty()) {
            const std::lock_guard<std::mutex> lock(found);
            edges.nonManifold.insert(edges.nonManifold.end(), nonManifold.begin(), nonManifold.end());
        }
    });
    // Ranges finish in any order, and sorting makes the list the same on each run.
    std::sort(edges.nonManifold.begin(), edges.nonManifold.end());
    return edges;
}

// Chains border edges into closed loops of welded vertices. Each edge is used once, so the walks
// come to an end.
std::vector<std::vector<uint32_t>> BoundaryLoops(const WeldedMesh& welded, const EdgeMap& edges)
{
    // Boundary edges as the faces walk them, with each vertex's outgoing ones.
    struct Directed {
        uint32_t from, to;
    };
    std::vector<Directed> boundary;
    for (const EdgeSide& side : edges.sides)
        if (edges.boundary[3 * size_t(side.face) + side.side]) {
            const auto& c = welded.faces[side.face];
            boundary.push_back({c[side.side], c[(side.side + 1) % 3]});
        }
    std::vector<uint32_t> offset(welded.points.size() + 1, 0);
    for (const Directed& e : boundary) {
        // Each edge is counted at both of its ends, so a walk can also take it against its
        // direction.
        ++offset[e.from + 1];
        ++offset[e.to + 1];
    }
    std::partial_sum(offset.begin(), offset.end(), offset.begin());
    std::vector<uint32_t> incident(offset.back());
    // A working copy of the bucket starts, since offset itself is still needed for the walk.
    std::vector<uint32_t> fill(offset.begin(), offset.end() - 1);
    for (size_t e = 0; e < boundary.size(); ++e) {
        incident[fill[boundary[e].from]++] = uint32_t(e);
        incident[fill[boundary[e].to]++] = uint32_t(e);
    }
    std::vector<uint8_t> used(boundary.size(), 0);
    std::vector<std::vector<uint32_t>> loops;
    for (size_t start = 0; start < boundary.size(); ++start) {
        if (used[start])
            continue;
        used[start] = 1;
        std::vector<uint32_t> loop{boundary[start].from};
        uint32_t at = boundary[start].to;
        while (at != loop.front()) {
            loop.push_back(at);
            // Prefer the edge leaving `at` the faces' way; a flipped face may walk it back.
            uint32_t next = kNoFace;
            for (uint32_t k = offset[at]; k < offset[at + 1]; ++k) {
                const uint32_t e = incident[k];
                if (used[e])
                    continue;
                // An unused edge that leaves in the right direction ends the search at once. One
                // that only arrives here is remembered as a second choice.
                if (boundary[e].from == at) {
                    next = e;
                    break;
                }
                if (next == kNoFace)
                    next = e;
            }
            if (next == kNoFace)
                break;
            used[next] = 1;
            // Steps to the other end of the chosen edge, whichever way it is stored.
            at = boundary[next].from == at ? boundary[next].to : boundary[next].from;
        }
        // A chain that does not close is the free border of a fin at a
        // non-manifold edge, which goes with that edge, not a hole.
        if (at == loop.front() && loop.size() >= 3)
            loops.push_back(std::move(loop));
    }
    return loops;
}

DefectAnalysis AnalyzeMesh(const IO::QvmTriMesh& mesh, const DefectDetectionSettings& settings,
                           const DefectProgress& progress, uint32_t firstId)
{
    // A fresh Analysis per call, so separate calls share no state of this class.
    return Analysis(mesh, settings, progress).run(firstId);
}

size_t BuildEdgeMap(const IO::QvmTriMesh& mesh)
{
    const WeldedMesh welded = WeldMesh(mesh);
    // Every face is marked active, degenerate ones and copies included, so the count returned is
    // three sides per face.
    const EdgeMap edges = BuildEdges(welded, std::vector<uint8_t>(welded.faces.size(), 1));
    return edges.sides.size();
}

} // namespace Mavix::Graphics
