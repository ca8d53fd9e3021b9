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
#include <cmath>
#include <limits>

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

// Faces that share one corner meet only there when a plane through the
// corner holds one face on its side, up to the rounding of each projection,
// and the other clearly beyond it: the two then open away from each other.
// The faces' sides through the corner are the planes that part the fans of
// a flat surface, where the exact test is at its dearest.
bool ClearlyOnlyAtCorner(const WeldedMesh& welded, uint32_t a, uint32_t b, uint32_t corner)
{
    const Vec origin(welded.points[corner]);
    // The free corners of each face, relative to the shared one, and their lengths.
    const auto freeCorners = [&](uint32_t face, Vec* out, double* length) {
        int n = 0;
        for (uint32_t v : welded.faces[face])
            if (v != corner && n < 2) {
                out[n] = Vec(welded.points[v]) - origin;
                length[n] = out[n].norm();
                ++n;
            }
    };
    Vec fa[2], fb[2];
    double la[2], lb[2];
    freeCorners(a, fa, la);
    freeCorners(b, fb, lb);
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
    const Vec na = fa[0] % fa[1], nb = fb[0] % fb[1];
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

// Faces joined along a welded edge touch there and nowhere else on a sound
// surface; faces that share nothing are tested whole.
bool Cross(const WeldedMesh& welded, uint32_t a, uint32_t b)
{
    uint32_t shared = 0, corner = 0;
    for (uint32_t u : welded.faces[a])
        for (uint32_t v : welded.faces[b])
            if (u == v) {
                ++shared;
                corner = u;
            }
    if (shared == 0) {
        if (ClearlyApart(welded, a, b))
            return false;
        return CGAL::do_intersect(Triangle(welded, a), Triangle(welded, b));
    }
    if (shared >= 2)
        return false;
    if (ClearlyOnlyAtCorner(welded, a, b, corner))
        return false;
    return CrossAwayFromCorner(welded, a, b, corner);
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

} // namespace

// A uniform grid of cells about the mean face size: each face goes into
// the cells its box touches, and two faces are tested in the first cell their
// boxes share, with CGAL's exact predicates.
std::vector<std::pair<uint32_t, uint32_t>> FindSelfIntersections(const IO::QvmTriMesh&, const WeldedMesh& welded,
                                                                 const std::vector<uint8_t>& active)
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
    // Cells about the mean box, but never more than 2^20 along an axis.
    const double cellSize = std::max({total / double(faces.size()), extent / double(1 << 20), 1e-30});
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
    tbb::enumerable_thread_specific<std::vector<std::pair<uint32_t, uint32_t>>> found;
    const auto testCell = [&](size_t begin, size_t end) {
        const uint64_t cell = entries[begin].cell;
        for (size_t i = begin; i < end; ++i)
            for (size_t j = i + 1; j < end; ++j) {
                const uint32_t a = entries[i].face, b = entries[j].face;
                const Bounds& ba = bounds[a];
                const Bounds& bb = bounds[b];
                if (!Overlap(ba, bb))
                    continue;
                // Only in the first cell both boxes share, so that a pair is tested once.
                const auto& la = lowCell[a];
                const auto& lb = lowCell[b];
                if (key(std::max(la[0], lb[0]), std::max(la[1], lb[1]), std::max(la[2], lb[2])) != cell)
                    continue;
                if (Cross(welded, a, b))
                    found.local().emplace_back(std::min(a, b), std::max(a, b));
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
                              testCell(i, j);
                              i = j;
                          }
                      });
    tbb::parallel_for(size_t(0), large.size(), [&](size_t i) {
        const uint32_t a = large[i];
        for (uint32_t b : faces)
            if (b != a && Overlap(bounds[a], bounds[b]) && Cross(welded, a, b))
                found.local().emplace_back(std::min(a, b), std::max(a, b));
    });
    for (const auto& list : found)
        crossings.insert(crossings.end(), list.begin(), list.end());
    std::sort(crossings.begin(), crossings.end());
    crossings.erase(std::unique(crossings.begin(), crossings.end()), crossings.end());
    return crossings;
}

} // namespace Mavix::Graphics
