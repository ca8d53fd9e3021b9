/*
 * Drives PointSelectionTool the way a pointer would: a world point is projected to a pixel, the
 * tool picks there, and the test compares the node, point or normal it reports. The fixture owns a
 * scene with a grid model, to which tests add display aids whose visibility, pickability, proxy or
 * primitive decides the outcome. Other tests start from a world position and check the nearest
 * surface point against an exhaustive search built on ClosestPointOnTriangle, which has its own
 * cases per region. The last two get the tool from ToolsController, which takes the camera from a
 * viewport.
 */
#include "pick/PointSelectionTool.h"

#include "PickTestSupport.h"
#include "pick/NearestSurfacePoint.h"
#include "tools/ToolsController.h"

#include <Mavix/Graphics/CameraController.h>
#include <Mavix/Graphics/Viewport.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace Mavix::Graphics;
using namespace PickTest;
using Hwx::Graphics::ARenderNode;
using Hwx::Objects::AutoPtr;
using Primitive = ARenderNode::Geometry::Primitive;

// A scene with a grid model at z = 0 and a pick tool of one type, looking down.
class PickToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        model = QvmModel::create(MakeGrid(2, 0.0f));
        scene = SceneWith(model.get());
    }

    // The tool needs both the view size and the matrices to turn a pixel into a ray, and they must
    // equal those that pickAt projects with. It gets a bare pointer to the scene, which the
    // fixture keeps alive.
    std::unique_ptr<PointSelectionTool> toolFor(int type)
    {
        auto tool = std::make_unique<PointSelectionTool>(scene.get(), type);
        tool->setViewSize(view.width, view.height);
        tool->setViewState(view.view, view.projection);
        return tool;
    }

    // A triangle node around (1, 1) at height z.
    AutoPtr<ARenderNode> triangleAt(float z)
    {
        return MakeNode(Primitive::Triangles, {{0.5f, 0.5f, z}, {1.5f, 0.5f, z}, {1.0f, 1.5f, z}});
    }

    // Null means that nothing of the tool's type was hit. The world point only chooses the pixel;
    // the hit may lie at another depth on the same ray, as with a triangle above the grid.
    ARenderNode* pickAt(PointSelectionTool& tool, const Vec3& world, Vec3& hit)
    {
        float x = 0, y = 0;
        EXPECT_TRUE(Pixel(view, world, x, y));
        return tool.pickNode(x, y, hit);
    }

    ViewState view = TopView();
    AutoPtr<QvmModel> model;
    AutoPtr<QvmScene> scene;
};

TEST_F(PickToolTest, PicksOnlyItsSceneItemType)
{
    AutoPtr<ARenderNode> aid = triangleAt(0.5f);
    scene->addSceneItem(aid.get(), eSceneItemDisplayAid);
    Vec3 hit;
    // The pixel of (1, 1, 0) is the image centre, so the ray runs straight down and meets the aid
    // at z = 0.5 before the grid at 0.
    EXPECT_EQ(pickAt(*toolFor(eSceneItemDisplayAid), Vec3(1, 1, 0), hit), aid.get());
    EXPECT_NEAR(hit.z, 0.5f, 1e-4f);
    EXPECT_EQ(pickAt(*toolFor(eSceneItemModel), Vec3(1, 1, 0), hit), model.get());
    EXPECT_NEAR(hit.z, 0.0f, 1e-4f);
    EXPECT_EQ(pickAt(*toolFor(eSceneItemManipulator), Vec3(1, 1, 0), hit), nullptr);
}

TEST_F(PickToolTest, NearestNodeOfTheTypeWins)
{
    AutoPtr<ARenderNode> low = triangleAt(0.2f), high = triangleAt(0.7f);
    scene->addSceneItem(low.get(), eSceneItemDisplayAid);
    scene->addSceneItem(high.get(), eSceneItemDisplayAid);
    Vec3 hit;
    // The camera is at z = 10, so the triangle at 0.7 is the nearer one, although the other was
    // added first.
    EXPECT_EQ(pickAt(*toolFor(eSceneItemDisplayAid), Vec3(1, 1, 0), hit), high.get());
    high->setVisible(false);
    EXPECT_EQ(pickAt(*toolFor(eSceneItemDisplayAid), Vec3(1, 1, 0), hit), low.get());
}

TEST_F(PickToolTest, MissesBesideTheNode)
{
    AutoPtr<ARenderNode> aid = triangleAt(0.5f);
    scene->addSceneItem(aid.get(), eSceneItemDisplayAid);
    Vec3 hit;
    // The grid lies under this pixel, but it is a model and the tool looks for display aids.
    EXPECT_EQ(pickAt(*toolFor(eSceneItemDisplayAid), Vec3(1.9f, 1.9f, 0.5f), hit), nullptr);
}

TEST_F(PickToolTest, NonPickableNodesOnlyWhenIncluded)
{
    AutoPtr<ARenderNode> aid = triangleAt(0.5f);
    aid->setPickable(false);
    scene->addSceneItem(aid.get(), eSceneItemDisplayAid);
    auto tool = toolFor(eSceneItemDisplayAid);
    Vec3 hit;
    EXPECT_EQ(pickAt(*tool, Vec3(1, 1, 0.5f), hit), nullptr);
    tool->setIncludeNonPickable(true);
    EXPECT_EQ(pickAt(*tool, Vec3(1, 1, 0.5f), hit), aid.get());
}

TEST_F(PickToolTest, ProxyIsHitAndTheMainNodeReported)
{
    // The main node lies elsewhere; its proxy lies under the pointer.
    AutoPtr<ARenderNode> main = MakeNode(Primitive::Triangles, {{5, 5, 0.5f}, {6, 5, 0.5f}, {5, 6, 0.5f}});
    AutoPtr<ARenderNode> proxy = triangleAt(0.5f);
    // The proxy is tied to the main node and never added to the scene, so it can't be found as an
    // item in its own right.
    main->setPickProxy(proxy.get());
    scene->addSceneItem(main.get(), eSceneItemDisplayAid);
    auto tool = toolFor(eSceneItemDisplayAid);
    Vec3 hit;
    EXPECT_EQ(pickAt(*tool, Vec3(1, 1, 0.5f), hit), main.get());
    // Now the main node's own triangle is tested, at x and y of 5 and more, far from the pointer.
    tool->setPickProxies(false);
    EXPECT_EQ(pickAt(*tool, Vec3(1, 1, 0.5f), hit), nullptr);
}

struct PixelCase {
    const char* name;
    Primitive primitive;
    float offsetPixels; // from the geometry, at right angles to it
    bool hits;
};

class LinesAndPoints : public PickToolTest, public ::testing::WithParamInterface<PixelCase> {};

// The line runs along x through (1, 1), so a move in screen y is at right angles to it; the point
// sits at the same place, and one offset serves both.
TEST_P(LinesAndPoints, WithinSixPixels)
{
    const PixelCase c = GetParam();
    const std::vector<Hwx::vec3<float>> positions = c.primitive == Primitive::Points
                                                        ? std::vector<Hwx::vec3<float>>{{1, 1, 0.5f}}
                                                        : std::vector<Hwx::vec3<float>>{{0, 1, 0.5f}, {2, 1, 0.5f}};
    AutoPtr<ARenderNode> node = MakeNode(c.primitive, positions);
    scene->addSceneItem(node.get(), eSceneItemDisplayAid);
    float x = 0, y = 0;
    ASSERT_TRUE(Pixel(view, Vec3(1, 1, 0.5f), x, y));
    Vec3 hit;
    ARenderNode* picked = toolFor(eSceneItemDisplayAid)->pickNode(x, y + c.offsetPixels, hit);
    EXPECT_EQ(picked, c.hits ? node.get() : nullptr);
    if (c.hits) {
        EXPECT_NEAR(hit.z, 0.5f, 1e-3f);
    }
}

// Hits at 5 and 5.5 pixels and misses at 7 bracket the limit, with line offsets on both sides.
INSTANTIATE_TEST_SUITE_P(Tolerance, LinesAndPoints,
                         ::testing::Values(PixelCase{"LineOn", Primitive::Lines, 0.0f, true},
                                           PixelCase{"LineFivePixels", Primitive::Lines, 5.0f, true},
                                           PixelCase{"LineSevenPixels", Primitive::Lines, -7.0f, false},
                                           PixelCase{"StripFivePixels", Primitive::LineStrip, -5.0f, true},
                                           PixelCase{"PointFivePixels", Primitive::Points, 5.5f, true},
                                           PixelCase{"PointSevenPixels", Primitive::Points, 7.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RectangleCase {
    const char* name;
    float dx, dy; // pixels from the anchor
    bool hits;
};

class BillboardRectangle : public PickToolTest, public ::testing::WithParamInterface<RectangleCase> {};

// Hits prove that the rectangle counts and not the triangle: even (15, -15) lies beyond the
// triangle's sloping edge, since 15 / 20 + 15 / 20 = 1.5 exceeds 1. The misses leave the rectangle
// on one axis each, at 25 > 20 to the right and 5 below the anchor.
TEST_P(BillboardRectangle, HitWithinItsScreenRectangle)
{
    const RectangleCase c = GetParam();
    // A unit triangle whose bounding square is 20 x 20 pixels at any distance.
    AutoPtr<ARenderNode> label = MakeNode(Primitive::Triangles, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    const Hwx::vec3<float> anchor(1, 1, 0.5f);
    label->setConstantScreenSize(20, 1.0f, &anchor);
    scene->addSceneItem(label.get(), eSceneItemDisplayAid);
    float x = 0, y = 0;
    ASSERT_TRUE(Pixel(view, Vec3(1, 1, 0.5f), x, y));
    Vec3 hit;
    // Local +y is screen up, so the rectangle spans y - 20 .. y.
    ARenderNode* picked = toolFor(eSceneItemDisplayAid)->pickNode(x + c.dx, y + c.dy, hit);
    EXPECT_EQ(picked, c.hits ? label.get() : nullptr);
}

INSTANTIATE_TEST_SUITE_P(Label, BillboardRectangle,
                         ::testing::Values(RectangleCase{"Inside", 15.0f, -15.0f, true},
                                           RectangleCase{"OutsideTheTriangleButInTheRectangle", 18.0f, -18.0f, true},
                                           RectangleCase{"RightOfIt", 25.0f, -5.0f, false},
                                           RectangleCase{"BelowIt", 5.0f, 5.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PickToolTest, PointAndNormalUnderThePixel)
{
    auto tool = toolFor(eSceneItemModel);
    float x = 0, y = 0;
    ASSERT_TRUE(Pixel(view, Vec3(1.25f, 0.75f, 0), x, y));
    Vec3 point, normal;
    int calls = 0;
    bool reported = false;
    // The completion has run by the time the call returns, once per call, whether it hit or
    // missed; the counts below pin this.
    EXPECT_TRUE(tool->pickPointAndNormal(x, y, point, normal, true, [&](bool ok) {
        ++calls;
        reported = ok;
    }));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(reported);
    EXPECT_NEAR(point.x, 1.25f, 1e-3f);
    EXPECT_NEAR(point.y, 0.75f, 1e-3f);
    EXPECT_NEAR(normal.z, 1.0f, 1e-5f);
    // Outside the grid: a miss, and the completion hears it.
    ASSERT_TRUE(Pixel(view, Vec3(3.5f, 0.75f, 0), x, y));
    EXPECT_FALSE(tool->pickPointAndNormal(x, y, point, normal, true, [&](bool ok) {
        ++calls;
        reported = ok;
    }));
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(reported);
}

struct NearestCase {
    Vec3 position;
};

class NearestOnSphere : public ::testing::TestWithParam<NearestCase> {};

TEST_P(NearestOnSphere, WorldPositionFindsTheClosestSurfacePoint)
{
    const std::shared_ptr<ModelData> data = MakeSphere(1.0f, 48, 96);
    AutoPtr<QvmModel> sphere = QvmModel::create(data);
    AutoPtr<QvmScene> scene = SceneWith(sphere.get());
    // No view size or camera is set: this overload starts from a world position and needs no
    // pixel.
    PointSelectionTool tool(scene.get(), eSceneItemModel);
    const Vec3 position = GetParam().position;
    Vec3 point, normal;
    ASSERT_TRUE(tool.pickPointAndNormal(position, point, normal, false));

    // The closest of all faces, searched exhaustively.
    float closest = 1e30f;
    // Tries all 2 * 96 * 47 = 9024 faces, which gives a reference that depends on no search
    // structure.
    for (const auto f : data->mesh.faces()) {
        std::vector<Vec3> c;
        for (const auto v : data->mesh.fv_range(f))
            c.push_back(Vec3(data->mesh.point(v)[0], data->mesh.point(v)[1], data->mesh.point(v)[2]));
        float wb = 0, wc = 0;
        closest = std::min(closest, (ClosestPointOnTriangle(position, c[0], c[1], c[2], wb, wc) - position).length());
    }
    // Distances are compared, not points, because a position can be equally close to more than one
    // point.
    EXPECT_NEAR((point - position).length(), closest, 1e-5f);
    // On the facets, which lie within their sag (1 - cos(pi / 48) < 2.2e-3) inside the sphere.
    EXPECT_LE(point.length(), 1.0f + 1e-5f);
    EXPECT_GE(point.length(), 1.0f - 2.2e-3f);
    // Also holds for the position inside the sphere, (-0.2, 0.5, 0.1) at about 0.55 from the
    // centre, so the normal faces outwards and not towards the position.
    EXPECT_GT(normal.dot(position.normalized()), 0.99f);
}

struct TriangleCase {
    const char* name;
    Vec3 p;
    Vec3 expected;
};

class ClosestOnTriangle : public ::testing::TestWithParam<TriangleCase> {};

TEST_P(ClosestOnTriangle, EachRegion)
{
    const TriangleCase c = GetParam();
    float wb = 0, wc = 0;
    const Vec3 a(0, 0, 0), b(2, 0, 0), d(0, 2, 0);
    const Vec3 q = ClosestPointOnTriangle(c.p, a, b, d, wb, wc);
    EXPECT_NEAR((q - c.expected).length(), 0.0f, 1e-6f);
    // The outputs wb and wc weigh the second and third corners, with the rest on a, and must
    // rebuild the point. For EdgeBC both are 0.5, giving (1, 1, 0).
    EXPECT_NEAR(((a * (1 - wb - wc) + b * wb + d * wc) - q).length(), 0.0f, 1e-6f);
}

// One case for each of the seven regions: the face, three corners and three edges. VertexC is the
// corner the test body calls d.
INSTANTIATE_TEST_SUITE_P(Regions, ClosestOnTriangle,
                         ::testing::Values(TriangleCase{"Face", Vec3(0.5f, 0.5f, 3), Vec3(0.5f, 0.5f, 0)},
                                           TriangleCase{"VertexA", Vec3(-1, -1, 1), Vec3(0, 0, 0)},
                                           TriangleCase{"VertexB", Vec3(3, -1, 0), Vec3(2, 0, 0)},
                                           TriangleCase{"VertexC", Vec3(-1, 4, 0), Vec3(0, 2, 0)},
                                           TriangleCase{"EdgeAB", Vec3(1, -2, 1), Vec3(1, 0, 0)},
                                           TriangleCase{"EdgeAC", Vec3(-2, 1, 0), Vec3(0, 1, 0)},
                                           TriangleCase{"EdgeBC", Vec3(2, 2, -1), Vec3(1, 1, 0)}),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Positions, NearestOnSphere,
                         ::testing::Values(NearestCase{Vec3(2.0f, 0.3f, 0.1f)}, NearestCase{Vec3(-0.2f, 0.5f, 0.1f)},
                                           NearestCase{Vec3(0.3f, -0.4f, -3.0f)},
                                           NearestCase{Vec3(0.01f, 0.02f, 1.5f)}));

TEST(PickToolFactory, NeedsAViewport)
{
    EXPECT_EQ(ToolsController::instance().acquirePickTool(nullptr, eSceneItemModel), nullptr);
}

TEST(PickToolFactory, PicksWithTheViewportsCamera)
{
    AutoPtr<QvmModel> model = QvmModel::create(MakeGrid(2, 0.0f));
    AutoPtr<QvmScene> scene = SceneWith(model.get());
    Viewport viewport(400, 300, 0, scene.get());
    // Fits the view looking along -z, which puts the grid's centre (1, 1) in the middle of the 400
    // x 300 image, at pixel (200, 150).
    viewport.cameraController()->fitToScene(1.0f, Mavix::Objects::Vector3<double>(0, 0, -1), false);
    IPointSelectionTool* tool = ToolsController::instance().acquirePickTool(&viewport, eSceneItemModel);
    ASSERT_NE(tool, nullptr);
    Vec3 point, normal;
    EXPECT_TRUE(tool->pickPointAndNormal(200, 150, point, normal));
    EXPECT_NEAR(point.x, 1.0f, 0.05f);
    EXPECT_NEAR(point.y, 1.0f, 0.05f);
    Vec3 hit;
    EXPECT_EQ(tool->pickNode(200, 150, hit), model.get());
    EXPECT_EQ(tool->pickNode(2, 2, hit), nullptr); // beyond the fitted grid's corner
    // A tool from acquirePickTool goes back through the controller; the test neither deletes it
    // nor uses it after this.
    ToolsController::instance().releaseTool(tool);
}

} // namespace
