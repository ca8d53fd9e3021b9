/*
 * Cuts triangles off a polygon one corner at a time. EarClip() does not copy points: it keeps a
 * ring of indices into the polygon, put in counter-clockwise order first, and IsEar() judges a
 * corner and its two ring neighbours with Cross(). Each pass takes one index out, as an ear or as
 * a flat corner, until three are left or no corner can go.
 */
#include "EarClipping.h"

#include <cstddef>

namespace Mavix::Graphics {

using Hwx::vec2;

namespace {

// Twice the signed area of abc: positive for a left turn at b, zero when flat. (0, 0), (1, 0), (0,
// 1) gives 1. The differences are taken in double, so close float coordinates lose no digits.
double Cross(const vec2<float>& a, const vec2<float>& b, const vec2<float>& c)
{
    return (double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x);
}

double SignedArea(const std::vector<vec2<float>>& p)
{
    double area = 0.0;
    // j trails i and starts at the last point, so the closing edge is counted too.
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        area += double(p[j].x) * p[i].y - double(p[i].x) * p[j].y;
    return 0.5 * area;
}

// Inside or on the edges of the counter-clockwise triangle abc.
bool InTriangle(const vec2<float>& p, const vec2<float>& a, const vec2<float>& b, const vec2<float>& c)
{
    return Cross(a, b, p) >= 0.0 && Cross(b, c, p) >= 0.0 && Cross(c, a, p) >= 0.0;
}

bool IsEar(const std::vector<vec2<float>>& p, const std::vector<uint32_t>& ring, size_t i)
{
    const size_t n = ring.size();
    const vec2<float>& a = p[ring[(i + n - 1) % n]];
    const vec2<float>& b = p[ring[i]];
    const vec2<float>& c = p[ring[(i + 1) % n]];
    if (Cross(a, b, c) <= 0.0)
        return false; // reflex or degenerate
    for (size_t k = 0; k < n; ++k) {
        if (k == i || k == (i + n - 1) % n || k == (i + 1) % n)
            continue;
        const vec2<float>& q = p[ring[k]];
        // Compared by position, not index: two ring entries can share the same coordinates.
        if ((q.x == a.x && q.y == a.y) || (q.x == b.x && q.y == b.y) || (q.x == c.x && q.y == c.y))
            continue; // a repeated corner does not block
        if (InTriangle(q, a, b, c))
            return false;
    }
    return true;
}

} // namespace

std::vector<uint32_t> EarClip(const std::vector<vec2<float>>& polygon)
{
    std::vector<uint32_t> triangles;
    if (polygon.size() < 3)
        return triangles;
    std::vector<uint32_t> ring;
    ring.reserve(polygon.size());
    // Clockwise input is indexed from the back, so four points become 3, 2, 1, 0 and still refer
    // to the caller's order.
    const bool counterClockwise = SignedArea(polygon) >= 0.0;
    for (size_t i = 0; i < polygon.size(); ++i)
        ring.push_back(uint32_t(counterClockwise ? i : polygon.size() - 1 - i));

    while (ring.size() > 3) {
        bool clipped = false;
        for (size_t i = 0; i < ring.size(); ++i) {
            if (!IsEar(polygon, ring, i))
                continue;
            const size_t n = ring.size();
            triangles.insert(triangles.end(), {ring[(i + n - 1) % n], ring[i], ring[(i + 1) % n]});
            ring.erase(ring.begin() + std::ptrdiff_t(i));
            clipped = true;
            // The erase shifted the neighbours, so the search starts again on the shorter ring.
            break;
        }
        if (!clipped) {
            // Only collinear or crossing corners are left: drop a flat corner,
            // or give up on a polygon that is not simple.
            bool dropped = false;
            for (size_t i = 0; i < ring.size() && !dropped; ++i) {
                const size_t n = ring.size();
                if (Cross(polygon[ring[(i + n - 1) % n]], polygon[ring[i]], polygon[ring[(i + 1) % n]]) == 0.0) {
                    ring.erase(ring.begin() + std::ptrdiff_t(i));
                    dropped = true;
                }
            }
            if (!dropped)
                return triangles;
        }
    }
    // The last three can be flat; no triangle is added then, so the result may hold fewer than n -
    // 2.
    if (Cross(polygon[ring[0]], polygon[ring[1]], polygon[ring[2]]) > 0.0)
        triangles.insert(triangles.end(), {ring[0], ring[1], ring[2]});
    return triangles;
}

} // namespace Mavix::Graphics
