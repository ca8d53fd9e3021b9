/*
 * Tests one render node's geometry against the pointer and reports the nearest hit along its ray.
 * NodeTester picks the matrix the node is placed with, projects the vertices into m_screen and
 * then chooses a test by primitive and kind of node. Lines, points, billboards and screen-space
 * triangles are compared in pixels, other triangles in world space. Candidates pass through offer,
 * which keeps the closest, so the tests differ only in how they find a point.
 */
#include "pick/NodePicking.h"

#include "camera/CameraMath.h"

#include <Hwx/Graphics/ARenderNode.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace Mavix::Graphics {
namespace {

using Geometry = Hwx::Graphics::ARenderNode::Geometry;
using Matrix4f = Objects::Matrix4<float>;
using Vec3 = Objects::Vector3<float>;

// A vertex as seen on the screen.
struct ScreenVertex {
    // View pixel and window depth, 0 at the near plane and 1 at the far plane.
    double x = 0, y = 0, depth = 0;
    // Kept beside the pixel because hits are ranked and reported in world space.
    Vec3 world;
    bool visible = false; // between the near and far planes
};

// Serves a single pick: it refers to the caller's geometry and pointer and must not outlive them.
class NodeTester {
public:
    NodeTester(const Hwx::Graphics::ARenderNode& node, const Geometry& geometry, const PickPointer& pointer)
        : m_geometry(geometry), m_pointer(pointer), m_matrix(EffectiveNodeMatrix(node, pointer.view)),
          m_screenSpace(geometry.screenSpace), m_billboard(node.billboard() != nullptr)
    {
        // For such a node EffectiveNodeMatrix goes on to clip space, whereas the tests here need
        // pixels.
        if (m_screenSpace)
            m_matrix = ScreenSpacePixelMatrix(node, pointer.view);
    }

    bool pick(NodeHit& hit)
    {
        if (m_geometry.positions.empty())
            return false;
        // Fills m_screen, which the tests below read.
        projectVertices();
        switch (m_geometry.primitive) {
        case Geometry::Triangles:
            // Checked before the billboard flag, so a screen-space billboard is tested by its
            // triangles and not by its rectangle.
            if (m_screenSpace)
                return pickScreenTriangles(hit);
            return m_billboard ? pickScreenRectangle(hit) : pickTrianglesByRay(hit);
        case Geometry::Lines:
        case Geometry::LineStrip:
        case Geometry::LineLoop: return pickLines(hit);
        case Geometry::Points: return pickPoints(hit);
        }
        return false;
    }

private:
    // Geometry without indices uses its positions in order.
    size_t indexCount() const
    {
        return m_geometry.indices.empty() ? m_geometry.positions.size() : m_geometry.indices.size();
    }
    // The vertex of the k-th index, or none for an index out of range.
    const ScreenVertex* at(size_t k) const
    {
        const size_t v = m_geometry.indices.empty() ? k : size_t(m_geometry.indices[k]);
        return v < m_screen.size() ? &m_screen[v] : nullptr;
    }

    // Fills a pixel and a world position for every vertex, whichever of the two the node's matrix
    // yields.
    void projectVertices()
    {
        m_screen.resize(m_geometry.positions.size());
        const ViewState& view = m_pointer.view;
        for (size_t i = 0; i < m_screen.size(); ++i) {
            ScreenVertex& s = m_screen[i];
            const Vec3 p = m_matrix.TransformPoint(Vec3(m_geometry.positions[i]));
            // The matrix already gave pixels and depth, so the world point is derived backwards. A
            // failed unprojection leaves the vertex invisible.
            if (m_screenSpace) {
                s.x = p.x, s.y = p.y, s.depth = p.z;
                s.visible = unproject(s.x, s.y, s.depth, s.world);
                continue;
            }
            s.world = p;
            s.visible = CameraMath::ProjectToPixel(view.view, view.projection, view.width, view.height, p.toDouble(),
                                                   s.x, s.y, &s.depth)
                        && s.depth >= 0.0 && s.depth <= 1.0;
        }
    }

    // Returns false for a camera that cannot be inverted, an empty view or a depth outside 0..1;
    // in the last case world is still written.
    bool unproject(double x, double y, double depth, Vec3& world) const
    {
        const ViewState& view = m_pointer.view;
        Matrix4f inverse = view.projection * view.view;
        if (!inverse.Invert() || !(view.width > 0.0f) || !(view.height > 0.0f))
            return false;
        // Pixel y runs down and clip y runs up, hence the swapped sign. In a view of 800 x 600,
        // pixel (200, 150) at depth 0.5 becomes (-0.5, 0.5, 0).
        const double ndc[4] = {2.0 * x / view.width - 1.0, 1.0 - 2.0 * y / view.height, 2.0 * depth - 1.0, 1.0};
        double out[4] = {0, 0, 0, 0};
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col)
                out[row] += double(inverse(row, col)) * ndc[col];
        // The perspective divide below needs a non-zero w.
        if (out[3] == 0.0)
            return false;
        world = Vec3(float(out[0] / out[3]), float(out[1] / out[3]), float(out[2] / out[3]));
        return depth >= 0.0 && depth <= 1.0;
    }

    // Signed: negative for a point behind the ray's origin.
    float along(const Vec3& world) const { return (world - m_pointer.ray.origin).dot(m_pointer.ray.direction); }

    // Keeps the candidate if it is the first or strictly closer, so the earlier of two equal hits
    // stays. Until found is set, the distance the caller left in hit is ignored.
    bool offer(const Vec3& world, NodeHit& hit, bool& found) const
    {
        const float distance = along(world);
        if (found && !(distance < hit.distance))
            return false;
        hit.distance = distance;
        hit.point = world;
        found = true;
        return true;
    }

    // The pointer's distance in pixels to segment ab, and where along it.
    double pixelDistance(const ScreenVertex& a, const ScreenVertex& b, double& s) const
    {
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double length2 = dx * dx + dy * dy;
        // The clamp keeps the closest point between the ends, and a segment of no length counts as
        // its start. For a = (0, 0), b = (10, 0) and the pointer at (4, 3), s is 0.4 and the
        // distance 3 pixels.
        s = length2 > 0.0 ? std::clamp(((m_pointer.x - a.x) * dx + (m_pointer.y - a.y) * dy) / length2, 0.0, 1.0) : 0.0;
        return std::hypot(a.x + s * dx - m_pointer.x, a.y + s * dy - m_pointer.y);
    }

    bool pickSegment(const ScreenVertex* a, const ScreenVertex* b, NodeHit& hit, bool& found) const
    {
        // A null end comes from an index out of range; such a segment is skipped and the others
        // are still tested.
        if (a == nullptr || b == nullptr || !a->visible || !b->visible)
            return false;
        double s = 0.0;
        if (pixelDistance(*a, *b, s) > kPickTolerancePixels)
            return false;
        return offer(a->world + (b->world - a->world) * float(s), hit, found);
    }

    bool pickLines(NodeHit& hit) const
    {
        bool found = false;
        const size_t n = indexCount();
        if (m_geometry.primitive == Geometry::Lines) {
            // Each pair is a segment of its own, and an odd index at the end is ignored.
            for (size_t k = 0; k + 1 < n; k += 2)
                pickSegment(at(k), at(k + 1), hit, found);
            return found;
        }
        for (size_t k = 0; k + 1 < n; ++k)
            pickSegment(at(k), at(k + 1), hit, found);
        // With two vertices the closing segment would only repeat the first one.
        if (m_geometry.primitive == Geometry::LineLoop && n > 2)
            pickSegment(at(n - 1), at(0), hit, found);
        return found;
    }

    bool pickPoints(NodeHit& hit) const
    {
        bool found = false;
        for (size_t k = 0; k < indexCount(); ++k) {
            const ScreenVertex* v = at(k);
            // The tolerance is a radius around the pointer, with its edge included.
            if (v != nullptr && v->visible
                && std::hypot(v->x - m_pointer.x, v->y - m_pointer.y) <= kPickTolerancePixels)
                offer(v->world, hit, found);
        }
        return found;
    }

    // Billboards and text: the screen rectangle around their projected vertices.
    bool pickScreenRectangle(NodeHit& hit) const
    {
        // Starts inside out, so the first visible vertex sets all four sides.
        double left = std::numeric_limits<double>::infinity(), right = -left, top = left, bottom = -left;
        bool any = false;
        for (const ScreenVertex& v : m_screen) {
            if (!v.visible)
                continue;
            any = true;
            left = std::min(left, v.x), right = std::max(right, v.x);
            top = std::min(top, v.y), bottom = std::max(bottom, v.y);
        }
        if (!any || m_pointer.x < left || m_pointer.x > right || m_pointer.y < top || m_pointer.y > bottom)
            return false;
        // The point where the ray crosses the anchor's depth.
        const Vec3 anchor(m_matrix(0, 3), m_matrix(1, 3), m_matrix(2, 3));
        // A fresh flag makes offer accept this single candidate, so the call returns true.
        bool found = false;
        return offer(m_pointer.ray.origin + m_pointer.ray.direction * along(anchor), hit, found);
    }

    bool pickScreenTriangles(NodeHit& hit) const
    {
        bool found = false;
        // Written as k + 2 < count because count - 2 would wrap around for fewer than two indices.
        for (size_t k = 0; k + 2 < indexCount(); k += 3) {
            const ScreenVertex *a = at(k), *b = at(k + 1), *c = at(k + 2);
            if (a == nullptr || b == nullptr || c == nullptr)
                continue;
            // Twice the signed area. The weights are divided by it, so its sign cancels and both
            // windings can be hit.
            const double area = (b->x - a->x) * (c->y - a->y) - (c->x - a->x) * (b->y - a->y);
            if (area == 0.0)
                continue;
            // For a = (0, 0), b = (10, 0), c = (0, 10) and the pointer at (2, 3), the area term is
            // 100, wb is 0.2 and wc is 0.3, which leaves 0.5 for a.
            const double wb = ((m_pointer.x - a->x) * (c->y - a->y) - (c->x - a->x) * (m_pointer.y - a->y)) / area;
            const double wc = ((b->x - a->x) * (m_pointer.y - a->y) - (m_pointer.x - a->x) * (b->y - a->y)) / area;
            if (wb < 0.0 || wc < 0.0 || wb + wc > 1.0)
                continue;
            const double depth = a->depth + wb * (b->depth - a->depth) + wc * (c->depth - a->depth);
            Vec3 world;
            // The visible flags are not consulted: unproject checks the depth at the pointer
            // itself, so a triangle that is partly out of range can still be hit where it is
            // inside.
            if (unproject(m_pointer.x, m_pointer.y, depth, world))
                offer(world, hit, found);
        }
        return found;
    }

    bool pickTrianglesByRay(NodeHit& hit) const
    {
        bool found = false;
        const Vec3& origin = m_pointer.ray.origin;
        const Vec3& direction = m_pointer.ray.direction;
        for (size_t k = 0; k + 2 < indexCount(); k += 3) {
            const ScreenVertex *a = at(k), *b = at(k + 1), *c = at(k + 2);
            if (a == nullptr || b == nullptr || c == nullptr)
                continue;
            // Moeller-Trumbore on the world triangle, both sides.
            const Vec3 e1 = b->world - a->world, e2 = c->world - a->world;
            const Vec3 p = direction.cross(e2);
            const float det = e1.dot(p);
            // The ray runs parallel to the triangle, or the triangle has no area; dividing by det
            // would give no usable weights.
            if (std::fabs(det) < 1e-12f)
                continue;
            const Vec3 s = origin - a->world;
            const float u = s.dot(p) / det;
            // u is the weight of b and v that of c; the pair must stay within the triangle, so
            // their sum is checked as well.
            if (u < 0.0f || u > 1.0f)
                continue;
            const Vec3 q = s.cross(e1);
            const float v = direction.dot(q) / det;
            if (v < 0.0f || u + v > 1.0f)
                continue;
            const float t = e2.dot(q) / det;
            // Hits at or behind the ray's origin do not count.
            if (t > 0.0f)
                offer(origin + direction * t, hit, found);
        }
        return found;
    }

    const Geometry& m_geometry;
    const PickPointer& m_pointer;
    Matrix4f m_matrix;
    bool m_screenSpace;
    bool m_billboard;
    std::vector<ScreenVertex> m_screen;
};

} // namespace

bool PickNodeGeometry(const Hwx::Graphics::ARenderNode& node, const PickPointer& pointer, NodeHit& hit)
{
    // Held for the whole pick, as the tester keeps only a reference to the geometry.
    const std::shared_ptr<const Geometry> geometry = node.geometry();
    if (!geometry)
        return false;
    return NodeTester(node, *geometry, pointer).pick(hit);
}

} // namespace Mavix::Graphics
