// The task scheduler's headers (also behind CGAL's) come before any Qt header,
// whose keyword macros they clash with.
#include <tbb/blocked_range.h>
#include <tbb/enumerable_thread_specific.h>
#include <tbb/parallel_for.h>
#include <tbb/parallel_sort.h>

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>

// Then the file's own header and the others.
#include "tools/defect/SelfIntersections.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <memory>

namespace Mavix::Graphics {
namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Point = Kernel::Point_3;

Point ToPoint(const OpenMesh::Vec3f& p)
{
    return Point(double(p[0]), double(p[1]), double(p[2]));
}

Kernel::Triangle_3 Triangle(const WeldedMesh& welded, uint32_t face)
{
    const auto& f = welded.faces[face];
    return {ToPoint(welded.points[f[0]]), ToPoint(welded.points[f[1]]), ToPoint(welded.points[f[2]])};
}

// Two faces that meet at one welded corner cross only when a side of one,
// away from that corner, passes through the other.
bool CrossAwayFromCorner(const WeldedMesh& welded, uint32_t a, uint32_t b, uint32_t corner)
{
    const auto side = [&](uint32_t face) {
        const auto& f = welded.faces[face];
        std::array<Point, 2> ends;
        int n = 0;
        for (uint32_t v : f)
            if (v != corner && n < 2)
                ends[size_t(n++)] = ToPoint(welded.points[v]);
        return Kernel::Segment_3(ends[0], ends[1]);
    };
    return CGAL::do_intersect(side(a), Triangle(welded, b)) || CGAL::do_intersect(side(b), Triangle(welded, a));
}

using Vec = OpenMesh::Vec3d;

// A face's corners relative to an origin, exact in double from the float points.
struct Corners {
    Vec p[3];
};

Corners Relative(const WeldedMesh& welded, uint32_t face, const Vec& origin)
{
    const auto& c = welded.faces[face];
    return {{Vec(welded.points[c[0]]) - origin, Vec(welded.points[c[1]]) - origin, Vec(welded.points[c[2]]) - origin}};
}

double Extent(const Corners& a, const Corners& b)
{
    double most = 0;
    for (const Corners* t : {&a, &b})
        for (const Vec& p : t->p)
            most = std::max({most, std::abs(p[0]), std::abs(p[1]), std::abs(p[2])});
    return most;
}

// Rounding in the projections stays far below this share of axis length times extent.
constexpr double kMargin = 1e-9;
// Far above the rounding of a cross product and a projection, relative to the lengths involved.
constexpr double kRounding = 1e-14;

// The candidate separating axes of two faces: both normals and, for faces
// that lie in one plane, the normals in that plane of every side.
template<typename Test>
bool AnyAxis(const Corners& a, const Corners& b, Test&& separates)
{
    const Vec na = (a.p[1] - a.p[0]) % (a.p[2] - a.p[0]);
    const Vec nb = (b.p[1] - b.p[0]) % (b.p[2] - b.p[0]);
    if (separates(na) || separates(nb))
        return true;
    for (const Corners* t : {&a, &b})
        for (int i = 0; i < 3; ++i) {
            const Vec side = t->p[(i + 1) % 3] - t->p[i];
            if (separates(na % side) || separates(nb % side))
                return true;
        }
    return false;
}

// True when an axis parts the two faces by more than rounding could account
// for; the exact test then is not needed. Most pairs of a grid cell lie side
// by side in one plane, where the exact test is at its dearest.
bool ClearlyApart(const WeldedMesh& welded, uint32_t a, uint32_t b)
{
    const Vec origin(welded.points[welded.faces[a][0]]);
    const Corners ca = Relative(welded, a, origin), cb = Relative(welded, b, origin);
    const double extent = Extent(ca, cb);
    return AnyAxis(ca, cb, [&](const Vec& axis) {
        const double margin = kMargin * axis.norm() * extent + 1e-300;
        double loA = ca.p[0] | axis, hiA = loA, loB = cb.p[0] | axis, hiB = loB;
        for (int i = 1; i < 3; ++i) {
            const double pa = ca.p[i] | axis, pb = cb.p[i] | axis;
            loA = std::min(loA, pa);
            hiA = std::max(hiA, pa);
            loB = std::min(loB, pb);
            hiB = std::max(hiB, pb);
        }
        return hiA + margin < loB || hiB + margin < loA;
    });
}

// A face seen from one of its corners: its two other corners relative to it,
// in the face's order, their lengths and the face's normal from them.
struct CornerView {
    Vec free[2];
    double length[2];
    Vec normal;
};

CornerView ViewFromCorner(const WeldedMesh& welded, uint32_t face, uint32_t corner)
{
    CornerView view;
    const Vec origin(welded.points[corner]);
    int n = 0;
    for (uint32_t v : welded.faces[face])
        if (v != corner && n < 2) {
            view.free[n] = Vec(welded.points[v]) - origin;
            view.length[n] = view.free[n].norm();
            ++n;
        }
    view.normal = view.free[0] % view.free[1];
    return view;
}

// Faces that share one corner meet only there when a plane through the
// corner holds one face on its side, up to the rounding of each projection,
// and the other clearly beyond it: the two then open away from each other.
// The faces' sides through the corner are the planes that part the fans of
// a flat surface, where the exact test is at its dearest.
bool ClearlyOnlyAtCorner(const CornerView& a, const CornerView& b)
{
    const Vec* fa = a.free;
    const Vec* fb = b.free;
    const double* la = a.length;
    const double* lb = b.length;
    const double extent = std::max({la[0], la[1], lb[0], lb[1]});
    const auto separates = [&](const Vec& axis) {
        const double length = axis.norm();
        const double margin = kMargin * length * extent + 1e-300, rounding = kRounding * length;
        const double pa[2] = {fa[0] | axis, fa[1] | axis}, pb[2] = {fb[0] | axis, fb[1] | axis};
        for (const double sign : {1.0, -1.0}) {
            const bool aWithin = sign * pa[0] <= rounding * la[0] && sign * pa[1] <= rounding * la[1];
            const bool bWithin = sign * pb[0] <= rounding * lb[0] && sign * pb[1] <= rounding * lb[1];
            const bool aBeyond = sign * pa[0] > margin && sign * pa[1] > margin;
            const bool bBeyond = sign * pb[0] > margin && sign * pb[1] > margin;
            if ((aWithin && bBeyond) || (bWithin && aBeyond))
                return true;
        }
        return false;
    };
    // Either face's plane first, then the planes along the four sides through
    // the corner, upright to one face and then to the other: for faces in
    // one plane the first four settle it.
    const Vec& na = a.normal;
    const Vec& nb = b.normal;
    if (separates(na) || separates(nb))
        return true;
    for (const Vec* normal : {&na, &nb})
        for (const Vec& side : {fa[0], fa[1], fb[0], fb[1]})
            if (separates(*normal % side))
                return true;
    // Faces opposite each other about the corner, as in the fan of a regular
    // grid, have sides on the same lines, and no plane along a side parts
    // them: a plane between a side of each, upright to a face, does.
    for (const Vec* normal : {&na, &nb})
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j)
                if (la[i] > 0.0 && lb[j] > 0.0 && separates(*normal % (fa[i] / la[i] + fb[j] / lb[j])))
                    return true;
    return false;
}

// Two faces that share only `corner` cross when a side of one, away from the
// corner, passes through the other.
bool CrossAtCorner(const WeldedMesh& welded, uint32_t a, uint32_t b, uint32_t corner, const CornerView& viewA,
                   const CornerView& viewB)
{
    return !ClearlyOnlyAtCorner(viewA, viewB) && CrossAwayFromCorner(welded, a, b, corner);
}

uint32_t SharedCorners(const WeldedMesh& welded, uint32_t a, uint32_t b)
{
    uint32_t shared = 0;
    for (uint32_t u : welded.faces[a])
        for (uint32_t v : welded.faces[b])
            shared += u == v ? 1 : 0;
    return shared;
}

// Faces that share no corner cross where the exact test says so.
bool CrossApart(const WeldedMesh& welded, uint32_t a, uint32_t b)
{
    return !ClearlyApart(welded, a, b) && CGAL::do_intersect(Triangle(welded, a), Triangle(welded, b));
}

struct Bounds {
    OpenMesh::Vec3f lo, hi;
};

// Touching boxes count: faces that touch without sharing a corner are a fault too.
bool Overlap(const Bounds& a, const Bounds& b)
{
    for (int i = 0; i < 3; ++i)
        if (a.hi[i] < b.lo[i] || b.hi[i] < a.lo[i])
            return false;
    return true;
}

struct CellEntry {
    uint64_t cell;
    uint32_t face;
};

VertexFaces FansOf(const WeldedMesh& welded, const std::vector<uint32_t>& faces)
{
    const size_t points = welded.points.size();
    std::unique_ptr<std::atomic<uint32_t>[]> cursor(new std::atomic<uint32_t>[points + 1]);
    tbb::parallel_for(size_t(0), points + 1, [&](size_t v) { cursor[v].store(0, std::memory_order_relaxed); });
    tbb::parallel_for(size_t(0), faces.size(), [&](size_t i) {
        for (uint32_t v : welded.faces[faces[i]])
            cursor[v + 1].fetch_add(1, std::memory_order_relaxed);
    });
    VertexFaces fans;
    fans.offset.assign(points + 1, 0);
    for (size_t v = 0; v < points; ++v)
        fans.offset[v + 1] = fans.offset[v] + cursor[v + 1].load(std::memory_order_relaxed);
    tbb::parallel_for(size_t(0), points, [&](size_t v) { cursor[v].store(fans.offset[v], std::memory_order_relaxed); });
    fans.faces.resize(fans.offset.back());
    tbb::parallel_for(size_t(0), faces.size(), [&](size_t i) {
        for (uint32_t v : welded.faces[faces[i]])
            fans.faces[cursor[v].fetch_add(1, std::memory_order_relaxed)] = faces[i];
    });
    return fans;
}

// Every pair of active faces that shares exactly one corner, about that corner.
void FindCrossingsAtCorners(const WeldedMesh& welded, const VertexFaces& fans,
                            tbb::enumerable_thread_specific<std::vector<std::pair<uint32_t, uint32_t>>>& found)
{
    tbb::parallel_for(
        tbb::blocked_range<size_t>(0, welded.points.size(), 1024), [&](const tbb::blocked_range<size_t>& range) {
            std::vector<CornerView> views;
            for (size_t v = range.begin(); v < range.end(); ++v) {
                const uint32_t* fan = fans.faces.data() + fans.offset[v];
                const size_t count = fans.offset[v + 1] - fans.offset[v];
                const auto corner = uint32_t(v);
                views.resize(count);
                for (size_t i = 0; i < count; ++i)
                    views[i] = ViewFromCorner(welded, fan[i], corner);
                for (size_t i = 0; i < count; ++i)
                    for (size_t j = i + 1; j < count; ++j)
                        if (SharedCorners(welded, fan[i], fan[j]) == 1
                            && CrossAtCorner(welded, fan[i], fan[j], corner, views[i], views[j]))
                            found.local().emplace_back(std::min(fan[i], fan[j]), std::max(fan[i], fan[j]));
            }
        });
}

} // namespace

// Faces that share a corner are taken about it: each pair that shares only
// that corner, each face's view from it worked out once (faces joined along
// an edge touch there and nowhere else on a sound surface). Faces that share
// nothing are found with a uniform grid of cells about the mean face size:
// each face goes into the cells its box touches, and two faces are tested in
// the first cell their boxes share, with CGAL's exact predicates.
std::vector<std::pair<uint32_t, uint32_t>> FindSelfIntersections(const IO::QvmTriMesh&, const WeldedMesh& welded,
                                                                 const std::vector<uint8_t>& active,
                                                                 const VertexFaces* vertexFaces)
{
    std::vector<uint32_t> faces;
    for (size_t f = 0; f < active.size(); ++f)
        if (active[f])
            faces.push_back(uint32_t(f));
    std::vector<std::pair<uint32_t, uint32_t>> crossings;
    if (faces.size() < 2)
        return crossings;
    std::vector<Bounds> bounds(welded.faces.size());
    tbb::enumerable_thread_specific<double> sizes(0.0);
    tbb::parallel_for(size_t(0), faces.size(), [&](size_t i) {
        const auto& c = welded.faces[faces[i]];
        Bounds b{welded.points[c[0]], welded.points[c[0]]};
        for (int k = 1; k < 3; ++k) {
            b.lo.minimize(welded.points[c[size_t(k)]]);
            b.hi.maximize(welded.points[c[size_t(k)]]);
        }
        bounds[faces[i]] = b;
        sizes.local() += double((b.hi - b.lo).max());
    });
    double total = 0;
    for (double s : sizes)
        total += s;
    OpenMesh::Vec3f lo = bounds[faces[0]].lo, hi = bounds[faces[0]].hi;
    for (uint32_t f : faces) {
        lo.minimize(bounds[f].lo);
        hi.maximize(bounds[f].hi);
    }
    const double extent = std::max(1e-30, double((hi - lo).max()));
    // Cells about twice the mean box, but never more than 2^20 along an axis:
    // the grid looks only for faces that share no corner, a few about each
    // face, and fewer, larger cells list each face fewer times.
    const double cellSize = std::max({2 * total / double(faces.size()), extent / double(1 << 20), 1e-30});
    const auto cellOf = [&](float value, int axis) {
        return uint64_t(
            std::clamp(std::floor((double(value) - double(lo[axis])) / cellSize), 0.0, double((1 << 21) - 1)));
    };
    const auto key = [](uint64_t x, uint64_t y, uint64_t z) { return (x << 42) | (y << 21) | z; };
    // A face whose box spans very many cells is tested apart against every box.
    constexpr uint64_t kMostCells = 1 << 12;
    // Each face's lowest cell: the first cell two boxes share is the larger of theirs on each axis.
    std::vector<std::array<uint32_t, 3>> lowCell(welded.faces.size());
    std::vector<uint32_t> counts(faces.size());
    tbb::parallel_for(size_t(0), faces.size(), [&](size_t i) {
        const Bounds& b = bounds[faces[i]];
        for (int a = 0; a < 3; ++a)
            lowCell[faces[i]][size_t(a)] = uint32_t(cellOf(b.lo[a], a));
        uint64_t n = 1;
        for (int a = 0; a < 3; ++a)
            n *= cellOf(b.hi[a], a) - cellOf(b.lo[a], a) + 1;
        counts[i] = n > kMostCells ? 0u : uint32_t(n);
    });
    tbb::enumerable_thread_specific<std::vector<std::pair<uint32_t, uint32_t>>> found;
    FindCrossingsAtCorners(welded, vertexFaces ? *vertexFaces : FansOf(welded, faces), found);
    std::vector<uint32_t> large;
    for (size_t i = 0; i < faces.size(); ++i)
        if (counts[i] == 0)
            large.push_back(faces[i]);
    std::vector<uint64_t> offset(faces.size() + 1, 0);
    for (size_t i = 0; i < faces.size(); ++i)
        offset[i + 1] = offset[i] + counts[i];
    std::vector<CellEntry> entries(offset.back());
    tbb::parallel_for(size_t(0), faces.size(), [&](size_t i) {
        const Bounds& b = bounds[faces[i]];
        uint64_t at = offset[i];
        for (uint64_t x = cellOf(b.lo[0], 0); x <= cellOf(b.hi[0], 0); ++x)
            for (uint64_t y = cellOf(b.lo[1], 1); y <= cellOf(b.hi[1], 1); ++y)
                for (uint64_t z = cellOf(b.lo[2], 2); z <= cellOf(b.hi[2], 2); ++z)
                    if (at < offset[i + 1])
                        entries[at++] = {key(x, y, z), faces[i]};
    });
    tbb::parallel_sort(entries.begin(), entries.end(), [](const CellEntry& a, const CellEntry& b) {
        return a.cell != b.cell ? a.cell < b.cell : a.face < b.face;
    });
    // A cell's faces, copied side by side while its pairs are tried.
    struct CellFace {
        Bounds bounds;
        std::array<uint32_t, 3> low, corners;
        uint32_t face;
    };
    tbb::enumerable_thread_specific<std::vector<CellFace>> cellFaces;
    const auto testCell = [&](const CellEntry* first, const CellEntry* last) {
        const uint64_t cell = first->cell;
        std::vector<CellFace>& local = cellFaces.local();
        local.clear();
        for (const CellEntry* e = first; e != last; ++e)
            local.push_back({bounds[e->face], lowCell[e->face], welded.faces[e->face], e->face});
        for (size_t i = 0; i < local.size(); ++i)
            for (size_t j = i + 1; j < local.size(); ++j) {
                const CellFace& a = local[i];
                const CellFace& b = local[j];
                if (!Overlap(a.bounds, b.bounds))
                    continue;
                // Only in the first cell both boxes share, so that a pair is tested once.
                if (key(std::max(a.low[0], b.low[0]), std::max(a.low[1], b.low[1]), std::max(a.low[2], b.low[2]))
                    != cell)
                    continue;
                bool shared = false;
                for (uint32_t u : a.corners)
                    shared = shared || u == b.corners[0] || u == b.corners[1] || u == b.corners[2];
                if (!shared && CrossApart(welded, a.face, b.face))
                    found.local().emplace_back(std::min(a.face, b.face), std::max(a.face, b.face));
            }
    };
    // Each chunk of entries takes the cells that start in it.
    tbb::parallel_for(tbb::blocked_range<size_t>(0, entries.size(), 4096),
                      [&](const tbb::blocked_range<size_t>& range) {
                          size_t i = range.begin();
                          while (i < range.end() && i > 0 && entries[i].cell == entries[i - 1].cell)
                              ++i;
                          while (i < range.end()) {
                              size_t j = i + 1;
                              while (j < entries.size() && entries[j].cell == entries[i].cell)
                                  ++j;
                              testCell(entries.data() + i, entries.data() + j);
                              i = j;
                          }
                      });
    tbb::parallel_for(size_t(0), large.size(), [&](size_t i) {
        const uint32_t a = large[i];
        for (uint32_t b : faces)
            if (b != a && Overlap(bounds[a], bounds[b]) && SharedCorners(welded, a, b) == 0 && CrossApart(welded, a, b))
                found.local().emplace_back(std::min(a, b), std::max(a, b));
    });
    for (const auto& list : found)
        crossings.insert(crossings.end(), list.begin(), list.end());
    std::sort(crossings.begin(), crossings.end());
    crossings.erase(std::unique(crossings.begin(), crossings.end()), crossings.end());
    return crossings;
}

} // namespace Mavix::Graphics
