// Polylines: point bounds, outlines, and fills by ear clipping.
#include "EarClipping.h"
#include "GraphicsObjectsTestSupport.h"

#include <Mavix/Graphics/QvmCircleNode.h>
#include <Mavix/Graphics/QvmPolyline2dNode.h>
#include <Mavix/Graphics/QvmPolylineNode.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace Mavix::Graphics;
using namespace GraphicsObjectsTest;
using Hwx::vec2;
using Hwx::vec3;
using Geometry = Hwx::Graphics::ARenderNode::Geometry;

// Checks polyline point lists and the triangles that fill closed outlines. Table cases try
// insertions and removals around both ends of a list, and others run the ear clipping directly on
// flat polygons, judged by area and inside tests written here independently of it. The remaining
// tests go through the nodes, where render node 0 carries the outline and render node 1 the fill.
// They also cover replacing all points at once, pixel polylines and the circle with its disc.
struct BoundsCase {
    std::string name;
    // True inserts at the index, false removes the point there.
    bool insert;
    int index;
    bool accepted;
};

class PolylineBoundsTest : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(PolylineBoundsTest, IndicesOutsideTheListAreRefused)
{
    const BoundsCase& c = GetParam();
    Owned<QvmPolylineNode> node(QvmPolylineNode::createGraphicsNode());
    // Three points, so the valid indices are 0 to 2 and the count is 3.
    for (int i = 0; i < 3; ++i)
        node->addPoint(vec3<float>(float(i), 0, 0));
    const bool accepted =
        c.insert ? node->insertPointAtIndex(c.index, vec3<float>(9, 9, 9)) : node->removePointAtIndex(c.index);
    EXPECT_EQ(accepted, c.accepted);
    // An insertion leaves 4 points, a removal 2, and a refused call must leave the 3 as they were.
    EXPECT_EQ(node->getMathModel().size(), c.accepted ? (c.insert ? 4u : 2u) : 3u);
    if (c.accepted && c.insert) {
        // Read after the size check; for an insertion at the count this is the new last point.
        EXPECT_EQ(node->getMathModel()[size_t(c.index)], vec3<float>(9, 9, 9));
    }
}

// The two calls differ at the upper end: insertion takes 0 to 3, where 3 appends, while removal
// takes 0 to 2. Both sides of each limit are listed.
INSTANTIATE_TEST_SUITE_P(
    Bounds, PolylineBoundsTest,
    ::testing::Values(BoundsCase{"InsertBeforeFirst", true, -1, false}, BoundsCase{"InsertAtFirst", true, 0, true},
                      BoundsCase{"InsertAtCount", true, 3, true}, BoundsCase{"InsertPastCount", true, 4, false},
                      BoundsCase{"RemoveBeforeFirst", false, -1, false}, BoundsCase{"RemoveFirst", false, 0, true},
                      BoundsCase{"RemoveLast", false, 2, true}, BoundsCase{"RemoveAtCount", false, 3, false}),
    [](const ::testing::TestParamInfo<BoundsCase>& info) { return info.param.name; });

// Signed area: positive for counter-clockwise corners, negative for clockwise. (0, 0), (1, 0), (0,
// 1) gives 0.5 * (1 * 1 - 0 * 0) = 0.5. Differences are taken in double, to keep float rounding
// out of the sums.
double Area(const vec2<float>& a, const vec2<float>& b, const vec2<float>& c)
{
    return 0.5 * ((double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x));
}

// Shoelace sum over the edges. The index j trails i and starts at the last point, so the closing
// edge is included; fabs makes the direction of the outline irrelevant.
double PolygonArea(const std::vector<vec2<float>>& p)
{
    double area = 0.0;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        area += double(p[j].x) * p[i].y - double(p[i].x) * p[j].y;
    return std::fabs(0.5 * area);
}

// Even-odd test: each edge crossed by a ray from the point towards +X flips the answer.
bool Inside(const std::vector<vec2<float>>& p, double x, double y)
{
    bool inside = false;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        // Comparing both ends with the same strict sign counts a corner at height y once for the
        // two edges passing through it. It also skips level edges, so the division below has no
        // zero divisor.
        if ((p[i].y > y) != (p[j].y > y)
            && x < (double(p[j].x) - p[i].x) * (y - p[i].y) / (double(p[j].y) - p[i].y) + p[i].x)
            inside = !inside;
    }
    return inside;
}

struct PolygonCase {
    std::string name;
    // Corners in either direction, without repeating the first at the end.
    std::vector<vec2<float>> points;
};

class EarClippingTest : public ::testing::TestWithParam<PolygonCase> {};

// n - 2 counter-clockwise triangles inside the polygon whose areas add up to
// the polygon's: together they cover it exactly, without overlap.
TEST_P(EarClippingTest, TrianglesCoverThePolygonExactly)
{
    const std::vector<vec2<float>>& p = GetParam().points;
    // Indices into p, three for each triangle.
    const std::vector<uint32_t> triangles = EarClip(p);
    // A square gives 3 * 2 = 6 indices and the comb with its 12 corners 30. It is an ASSERT so
    // that the loop reads whole triples.
    ASSERT_EQ(triangles.size(), 3 * (p.size() - 2));
    double sum = 0.0;
    for (size_t i = 0; i < triangles.size(); i += 3) {
        const vec2<float>&a = p[triangles[i]], &b = p[triangles[i + 1]], &c = p[triangles[i + 2]];
        const double area = Area(a, b, c);
        // Holds for the clockwise outline too, so the direction of the input must not show in the
        // triangles.
        EXPECT_GT(area, 0.0) << "triangle " << i / 3;
        // Tests the centroid. In the L, the triangle (1, 1), (2, 1), (1, 2) has a positive area
        // but lies in the notch; its centroid (4/3, 4/3) is outside and gives it away.
        EXPECT_TRUE(Inside(p, (double(a.x) + b.x + c.x) / 3.0, (double(a.y) + b.y + c.y) / 3.0)) << i / 3;
        sum += area;
    }
    EXPECT_NEAR(sum, PolygonArea(p), 1e-9);
}

// The clockwise L has the same corners as the other one in reverse order. The arrow has one reflex
// corner, at (1, 2), so the diagonal between its two tails runs outside the shape.
INSTANTIATE_TEST_SUITE_P(
    Polygons, EarClippingTest,
    ::testing::Values(
        PolygonCase{"Square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        PolygonCase{"ConcaveL", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}},
        PolygonCase{"ConcaveLClockwise", {{0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}, {0, 0}}},
        // A comb: three teeth, reflex corners between them.
        PolygonCase{"Comb",
                    {{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}},
        PolygonCase{"Arrow", {{0, 0}, {4, 2}, {0, 4}, {1, 2}}}),
    [](const ::testing::TestParamInfo<PolygonCase>& info) { return info.param.name; });

TEST(PolylineFillTest, ClosedFillableConcavePolylineIsFilledInItsPlane)
{
    Owned<QvmPolylineNode> node(QvmPolylineNode::createGraphicsNode());
    // The L in the plane x = 1, facing +X.
    for (const vec2<float>& p : std::vector<vec2<float>>{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}})
        node->addPoint(vec3<float>(1, p.x, p.y));
    EXPECT_FALSE(GeometryOf(*node, 1)); // open: no fill
    // Closing and allowing a fill are separate switches; the fill below is looked for with both
    // on.
    node->setClosed(true);
    node->setFillable(true);
    node->setWeight(3.0f);
    const auto outline = GeometryOf(*node, 0);
    const auto fill = GeometryOf(*node, 1);
    ASSERT_TRUE(outline && fill);
    // A loop closes the outline by itself, so the first point need not be repeated.
    EXPECT_EQ(outline->primitive, Geometry::LineLoop);
    EXPECT_FLOAT_EQ(node->renderNodes()[0]->lineWidth(), 3.0f);
    // Six corners give four triangles, so 12 indices.
    ASSERT_EQ(fill->indices.size(), 12u);
    double area = 0.0;
    for (size_t i = 0; i < fill->indices.size(); i += 3) {
        const vec3<float>&a = fill->positions[fill->indices[i]], &b = fill->positions[fill->indices[i + 1]],
              &c = fill->positions[fill->indices[i + 2]];
        // The L runs counter-clockwise in y and z, and Y cross Z is X, so its triangles must face
        // +X. Half the length of this product is the triangle's area.
        const vec3<float> n = (b - a).cross(c - a);
        EXPECT_GT(n.x, 0.0f); // every triangle faces the plane's normal
        area += 0.5 * double(n.length());
    }
    // The L is a 2 x 1 bar with a 1 x 1 square on top.
    EXPECT_NEAR(area, 3.0, 1e-6);
    node->setFillable(false);
    EXPECT_FALSE(GeometryOf(*node, 1));
}

// A redraw sets every point at once: outline and fill are built once, and
// the points that cannot be drawn are left out and reported.
TEST(PolylineFillTest, SetPointsReplacesThemAllWithOneBuild)
{
    Owned<QvmPolylineNode> node(QvmPolylineNode::createGraphicsNode());
    node->setClosed(true);
    node->setFillable(true);
    for (int i = 0; i < 5; ++i)
        node->addPoint(vec3<float>(float(i), float(i * i), 0));
    // Read after the setup, since each earlier change may have raised the versions too; the checks
    // use the difference.
    const uint64_t outlineBefore = node->renderNodes()[0]->version();
    const uint64_t fillBefore = node->renderNodes()[1]->version();
    const std::vector<vec3<float>> square{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    EXPECT_TRUE(node->setPoints(square));
    EXPECT_EQ(node->getMathModel(), square);
    // Setting four points must count as one build of the outline and one of the fill, not one per
    // point.
    EXPECT_EQ(node->renderNodes()[0]->version() - outlineBefore, 1u);
    EXPECT_EQ(node->renderNodes()[1]->version() - fillBefore, 1u);
    const auto fill = GeometryOf(*node, 1);
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->positions, square);
    EXPECT_EQ(fill->indices.size(), 6u);

    const float inf = std::numeric_limits<float>::infinity();
    // The second and fourth points are dropped for their infinity and NaN. The other three are
    // still taken, in order, so false here does not mean that nothing changed.
    EXPECT_FALSE(node->setPoints({{0, 0, 0}, {inf, 0, 0}, {2, 0, 0}, {2, 2, std::nanf("")}, {0, 2, 0}}));
    EXPECT_EQ(node->getMathModel(), (std::vector<vec3<float>>{{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}));
    // An empty list is a valid one: it returns true, clears the points and leaves no outline
    // geometry.
    EXPECT_TRUE(node->setPoints({}));
    EXPECT_TRUE(node->getMathModel().empty());
    EXPECT_FALSE(GeometryOf(*node, 0));
}

TEST(Polyline2dTest, PointsStayInPixelsWhateverTheFrame)
{
    Owned<QvmPolyline2dNode> node(QvmPolyline2dNode::createGraphicsNode());
    node->addPoint(vec3<float>(10, 20, 0.5f));
    node->addPoint(vec3<float>(30, 40, 0.5f));
    const auto g = GeometryOf(*node);
    ASSERT_TRUE(g);
    EXPECT_TRUE(g->screenSpace);
    EXPECT_EQ(g->primitive, Geometry::LineStrip);
    // The points go into the geometry unchanged, the third component included, and the flag above
    // marks them as screen positions.
    EXPECT_EQ(g->positions, node->getMathModel());
}

TEST(CircleNodeTest, RadiusNormalAndDisc)
{
    Owned<QvmCircleNode> circle(QvmCircleNode::createGraphicsNode());
    EXPECT_FLOAT_EQ(circle->getRadius(), 1.0f);
    circle->setRadius(2.0f);
    circle->setNormal(vec3<float>(0, 1, 0));
    ExpectNear(circle->getNormal(), vec3<float>(0, 1, 0));
    const auto outline = GeometryOf(*circle, 0);
    ASSERT_TRUE(outline);
    // Together with the loop below this says that the outline has 32 points on the rim and no
    // centre point.
    EXPECT_EQ(outline->positions.size(), 32u);
    for (const vec3<float>& p : outline->positions)
        EXPECT_NEAR(p.length(), 2.0f, 1e-5f);
    // The disc is render node 1 and has no geometry until the circle is made fillable.
    EXPECT_FALSE(GeometryOf(*circle, 1));
    circle->setFillable(true);
    EXPECT_TRUE(GeometryOf(*circle, 1));
}

} // namespace
