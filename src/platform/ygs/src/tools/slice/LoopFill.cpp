/*
 * Turns closed 3D loops into triangles by flattening them onto two axes of the plane and working
 * with flat points from then on. FillPlanarLoops parts the loops into outlines and holes by the
 * sign of their area, bridge merges a hole into the outline around it, and clipEars cuts the one
 * loop that remains into triangles. Vertex ids travel beside the flat points, so the output names
 * the caller's vertices and adds no new ones. All holes must be joined before clipping starts,
 * because clipEars knows a single loop only.
 */
#include "LoopFill.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Mavix::Graphics {

namespace {

struct Point2 {
    double x = 0, y = 0;
};

// ids[i] and points[i] describe the same corner, so both lists must grow together. After a bridge
// an id can occur more than once.
struct Loop2 {
    std::vector<uint32_t> ids;
    std::vector<Point2> points;
    double area = 0; // signed, anticlockwise positive
};

// Twice the signed area of the triangle o, a, b: positive when the path turns left at a, zero when
// the three lie in one line.
double cross(const Point2& o, const Point2& a, const Point2& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The unit square (0,0), (1,0), (1,1), (0,1) gives +1, the same corners in reverse order give -1.
double signedArea(const std::vector<Point2>& points)
{
    double area = 0;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++)
        area += points[j].x * points[i].y - points[i].x * points[j].y;
    return 0.5 * area;
}

bool contains(const std::vector<Point2>& polygon, const Point2& p)
{
    bool inside = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Point2& a = polygon[i];
        const Point2& b = polygon[j];
        // A vertex level with p counts as not above it, for both of its edges alike. Level edges
        // fail the first test, so the division never meets b.y == a.y.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

// Joins a hole into its outline by a seam from the hole's rightmost vertex to
// an outline vertex it sees along +x, so that one loop remains.
void bridge(Loop2& outline, const Loop2& hole)
{
    size_t m = 0;
    for (size_t i = 1; i < hole.points.size(); ++i)
        if (hole.points[i].x > hole.points[m].x)
            m = i;
    const Point2 p = hole.points[m];
    double nearest = std::numeric_limits<double>::max();
    size_t seam = 0;
    const size_t n = outline.points.size();
    for (size_t i = 0; i < n; ++i) {
        const Point2& a = outline.points[i];
        const Point2& b = outline.points[(i + 1) % n];
        // Edges wholly above or below the ray are passed over. One that starts level with it stays
        // in, even if it is level throughout, which is why t has its own case below.
        if ((a.y > p.y) == (b.y > p.y) && a.y != p.y)
            continue;
        const double t = b.y == a.y ? 0.0 : (p.y - a.y) / (b.y - a.y);
        const double x = a.x + t * (b.x - a.x);
        if (x < p.x || x - p.x >= nearest)
            continue;
        nearest = x - p.x;
        // The ray mostly meets an edge between its ends, but the seam needs a vertex: the end with
        // the larger x is taken.
        seam = a.x > b.x ? i : (i + 1) % n;
    }
    Loop2 joined;
    const auto take = [&joined](const Loop2& from, size_t i) {
        joined.ids.push_back(from.ids[i]);
        joined.points.push_back(from.points[i]);
    };
    // The seam vertex and the hole's vertex m are both taken twice, so the seam is walked once in
    // each direction. With n = 4, seam = 1 and a hole of four, the result is 0, 1, then m, m+1,
    // m+2, m+3, m, then 1, 2, 3: ten corners.
    for (size_t i = 0; i <= seam; ++i)
        take(outline, i);
    for (size_t k = 0; k <= hole.points.size(); ++k)
        take(hole, (m + k) % hole.points.size());
    for (size_t i = seam; i < n; ++i)
        take(outline, i);
    joined.area = outline.area + hole.area;
    outline = std::move(joined);
}

bool insideTriangle(const Point2& a, const Point2& b, const Point2& c, const Point2& p)
{
    // Expects a, b, c anticlockwise. Points on the border count as inside, so a vertex that only
    // touches an ear still blocks it.
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

// Ear clipping of one anticlockwise loop. Only reflex corners can lie in an
// ear, and clipping never makes a corner reflex, so only they are tested.
void clipEars(const Loop2& loop, std::vector<uint32_t>& triangles)
{
    // Needs at least three corners and emits n - 2 triangles, so ten corners give eight. next and
    // prev link the corners still present; clipping relinks them instead of moving data.
    const size_t n = loop.points.size();
    std::vector<size_t> next(n), prev(n);
    for (size_t i = 0; i < n; ++i) {
        next[i] = (i + 1) % n;
        prev[i] = (i + n - 1) % n;
    }
    const auto& p = loop.points;
    std::vector<size_t> reflex;
    // Straight corners are listed along with the reflex ones, as they too can lie on an ear's
    // border.
    for (size_t i = 0; i < n; ++i)
        if (cross(p[prev[i]], p[i], p[next[i]]) <= 0)
            reflex.push_back(i);
    std::vector<bool> removed(n, false);
    const auto isEar = [&](size_t i) {
        const size_t a = prev[i], c = next[i];
        if (cross(p[a], p[i], p[c]) <= 0)
            return false;
        for (size_t r : reflex) {
            if (removed[r] || r == a || r == i || r == c)
                continue;
            // A seam visits its two ends twice: the copies are not in the way.
            if (loop.ids[r] == loop.ids[a] || loop.ids[r] == loop.ids[i] || loop.ids[r] == loop.ids[c])
                continue;
            if (insideTriangle(p[a], p[i], p[c], p[r]))
                return false;
        }
        return true;
    };
    size_t left = n, i = 0, sinceEar = 0;
    while (left > 3) {
        // i walks round the loop, and sinceEar counts the corners passed in a row without a clip.
        // Once it exceeds left a clip is forced, so the loop ends for every input.
        const bool ear = isEar(i);
        if (!ear && sinceEar > left) {
            // No ear in a whole round (corners that cross a little): the
            // most convex corner goes, which still closes the loop.
            size_t best = i;
            double most = -std::numeric_limits<double>::max();
            size_t at = i;
            for (size_t k = 0; k < left; ++k, at = next[at]) {
                const double turn = cross(p[prev[at]], p[at], p[next[at]]);
                if (turn > most) {
                    most = turn;
                    best = at;
                }
            }
            i = best;
        }
        if (ear || sinceEar > left) {
            triangles.insert(triangles.end(), {loop.ids[prev[i]], loop.ids[i], loop.ids[next[i]]});
            removed[i] = true;
            next[prev[i]] = next[i];
            prev[next[i]] = prev[i];
            // Stepping back tries the neighbour whose angle the clip has just changed.
            i = prev[i];
            --left;
            sinceEar = 0;
            continue;
        }
        i = next[i];
        ++sinceEar;
    }
    triangles.insert(triangles.end(), {loop.ids[prev[i]], loop.ids[i], loop.ids[next[i]]});
}

} // namespace

bool FillPlanarLoops(const std::vector<std::vector<uint32_t>>& loops, const std::vector<OpenMesh::Vec3f>& positions,
                     const OpenMesh::Vec3f& normal, std::vector<uint32_t>& triangles)
{
    // Both failures below return before the first clipEars call, so triangles is untouched when
    // the result is false. On success the new ids are appended to what it already holds.
    OpenMesh::Vec3d n(normal[0], normal[1], normal[2]);
    if (n.norm() == 0.0)
        return false;
    n.normalize();
    // An axis nearly parallel to n would leave almost nothing once its part along n is removed,
    // hence the switch to y. With v = n x u, anticlockwise in (u, v) is anticlockwise seen from
    // the side n points to: n = (0,0,1) gives u = (1,0,0) and v = (0,1,0).
    OpenMesh::Vec3d u = std::abs(n[0]) < 0.9 ? OpenMesh::Vec3d(1, 0, 0) : OpenMesh::Vec3d(0, 1, 0);
    u = (u - n * OpenMesh::dot(u, n)).normalized();
    const OpenMesh::Vec3d v = OpenMesh::cross(n, u);
    std::vector<Loop2> outlines, holes;
    for (const std::vector<uint32_t>& ids : loops) {
        if (ids.size() < 3)
            return false;
        Loop2 loop;
        loop.ids = ids;
        for (uint32_t id : ids) {
            const OpenMesh::Vec3d q(positions[id][0], positions[id][1], positions[id][2]);
            loop.points.push_back({OpenMesh::dot(q, u), OpenMesh::dot(q, v)});
        }
        loop.area = signedArea(loop.points);
        (loop.area >= 0 ? outlines : holes).push_back(std::move(loop));
    }
    // Outlines smallest first, so that a hole goes into the nearest around it.
    std::sort(outlines.begin(), outlines.end(), [](const Loop2& a, const Loop2& b) { return a.area < b.area; });
    // The hole reaching farthest along +x is joined first, so the ray of a hole to its left can
    // meet it as part of the outline.
    std::sort(holes.begin(), holes.end(), [](const Loop2& a, const Loop2& b) {
        return std::max_element(a.points.begin(), a.points.end(), [](auto& p, auto& q) { return p.x < q.x; })->x
               > std::max_element(b.points.begin(), b.points.end(), [](auto& p, auto& q) { return p.x < q.x; })->x;
    });
    // Bridging changes the outlines, so the test for the surrounding one uses copies of their
    // shapes from before any hole was joined.
    std::vector<std::vector<Point2>> shapes;
    for (const Loop2& outline : outlines)
        shapes.push_back(outline.points);
    for (const Loop2& hole : holes) {
        size_t home = outlines.size();
        for (size_t i = 0; i < outlines.size() && home == outlines.size(); ++i)
            if (contains(shapes[i], hole.points[0]))
                home = i;
        if (home == outlines.size())
            return false;
        bridge(outlines[home], hole);
    }
    for (const Loop2& outline : outlines)
        clipEars(outline, triangles);
    return true;
}

} // namespace Mavix::Graphics
