/*
 * Checks the matrices that place a render node for a given camera, by sending local points through
 * them and comparing where they land. MakeView builds the camera, EffectiveNodeMatrix or
 * ScreenSpacePixelMatrix turns a node and that view into a matrix, and CameraMath::ProjectToPixel
 * serves as the measure in pixels. The nodes differ in what is set on them: nothing, a constant
 * screen size, a billboard, screen-space geometry, or the last two together. Pixels count from the
 * top left with y downwards, while clip space runs from -1 to 1 with y upwards.
 */
#include "pick/NodePlacement.h"

#include "camera/CameraMath.h"

#include <Hwx/Graphics/ARenderNode.h>
#include <Hwx/Objects/AutoPtr.h>
#include <Hwx/Objects/SharedMatrix.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>

namespace {

using namespace Mavix::Graphics;
using Mavix::Objects::Matrix4;
using Mavix::Objects::Vector3;

// Looks at the origin with +y up, so the eye must stay off the y axis, where the view direction
// would be parallel to up.
ViewState MakeView(const Vector3<float>& eye)
{
    ViewState view;
    view.view = CameraMath::LookAt(eye, Vector3<float>(0, 0, 0), Vector3<float>(0, 1, 0));
    view.projection = CameraMath::Perspective(0.8f, 640.0f / 480.0f, 0.1f, 1000.0f);
    view.width = 640;
    view.height = 480;
    return view;
}

// Pixel distance between the projections of two local points of a node.
double PixelDistance(const Matrix4<float>& nodeMatrix, const ViewState& view, const Vector3<float>& a,
                     const Vector3<float>& b)
{
    double ax = 0, ay = 0, bx = 0, by = 0;
    // EXPECT rather than ASSERT, because the ASSERT macros need a function that returns void.
    // After a failed projection the test is marked as failed and the arithmetic goes on with
    // whatever the outputs hold.
    EXPECT_TRUE(CameraMath::ProjectToPixel(view.view, view.projection, view.width, view.height,
                                           nodeMatrix.TransformPoint(a).toDouble(), ax, ay));
    EXPECT_TRUE(CameraMath::ProjectToPixel(view.view, view.projection, view.width, view.height,
                                           nodeMatrix.TransformPoint(b).toDouble(), bx, by));
    return std::hypot(bx - ax, by - ay);
}

struct ScreenSizeCase {
    float eyeDistance;
    int pixels;
    float factor;
};

class ConstantScreenSize : public ::testing::TestWithParam<ScreenSizeCase> {};

TEST_P(ConstantScreenSize, OneLocalUnitSpansTheAskedPixels)
{
    const ScreenSizeCase c = GetParam();
    Hwx::Objects::AutoPtr<Hwx::Graphics::ARenderNode> node(new Hwx::Graphics::ARenderNode);
    const Hwx::vec3<float> anchor(0.5f, -0.25f, 0.0f);
    node->setConstantScreenSize(c.pixels, c.factor, &anchor);
    const ViewState view = MakeView(Vector3<float>(0.3f, 0.2f, c.eyeDistance));

    const Matrix4<float> m = EffectiveNodeMatrix(*node, view);
    // For example 12 * 3 = 36 pixels per local unit, with no term for the eye's distance.
    const double expected = double(c.pixels) * double(c.factor);
    // Small offsets about the anchor, so perspective foreshortening stays negligible.
    const float step = 0.01f;
    // The tiny step is scaled back up to a whole unit: 0.01 units cover about 0.2 pixels at 20
    // pixels per unit, and the division gives 20 again.
    EXPECT_NEAR(PixelDistance(m, view, {0, 0, 0}, {step, 0, 0}) / step, expected, expected * 0.01);
    EXPECT_NEAR(PixelDistance(m, view, {0, 0, 0}, {0, step, 0}) / step, expected, expected * 0.01);
    // The anchor is where the local origin lands.
    const Vector3<float> origin = m.TransformPoint({0, 0, 0});
    EXPECT_NEAR(origin.x, anchor.x, 1e-5f);
    EXPECT_NEAR(origin.y, anchor.y, 1e-5f);
    EXPECT_NEAR(origin.z, anchor.z, 1e-5f);
}

// Pairs each size with a near and a far eye; a size that shrank with distance would come out about
// eight times smaller at 40 than at 5.
INSTANTIATE_TEST_SUITE_P(TwoDistances, ConstantScreenSize,
                         ::testing::Values(ScreenSizeCase{5.0f, 20, 1.0f}, ScreenSizeCase{40.0f, 20, 1.0f},
                                           ScreenSizeCase{5.0f, 12, 3.0f}, ScreenSizeCase{40.0f, 12, 3.0f}));

TEST(NodePlacement, FacingBillboardTurnsItsLocalAxesOntoTheCamera)
{
    Hwx::Objects::AutoPtr<Hwx::Graphics::ARenderNode> node(new Hwx::Graphics::ARenderNode);
    Hwx::Graphics::Billboard board;
    // Turned off so that the matrix holds a plain rotation and position; with a pixel scale in it
    // the unit lengths checked below would not hold.
    board.ConstantScreenSize = false;
    board.AnchorPosition = Hwx::vec3<float>(1, 2, 3);
    node->setBillboard(board);
    const ViewState view = MakeView(Vector3<float>(10, 0, 0)); // looks along -x

    const Matrix4<float> m = EffectiveNodeMatrix(*node, view);
    const Vector3<float> towardCamera = m.TransformVector({0, 0, 1});
    // Local +z must follow the camera's own axis, not the line from the anchor to the eye: that
    // line is (9, -2, -3), whose normalised x is about 0.93 and would fail here.
    EXPECT_NEAR(towardCamera.x, 1.0f, 1e-5f);
    EXPECT_NEAR(m.TransformVector({0, 1, 0}).y, 1.0f, 1e-5f);
    EXPECT_NEAR(m(0, 3), 1.0f, 1e-6f);
    EXPECT_NEAR(m(2, 3), 3.0f, 1e-6f);
}

TEST(NodePlacement, PlainNodeKeepsItsWorldMatrix)
{
    Hwx::Objects::AutoPtr<Hwx::Graphics::ARenderNode> node(new Hwx::Graphics::ARenderNode);
    const Matrix4<float> m = EffectiveNodeMatrix(*node, MakeView(Vector3<float>(0, 0, 5)));
    // Zero tolerance: a plain node must not pick up even a rounding error from the camera.
    EXPECT_TRUE(m.IsEqual(Matrix4<float>(), 0.0f));
}

TEST(NodePlacement, ScreenSpaceGeometryMapsPixelsToClipSpace)
{
    Hwx::Objects::AutoPtr<Hwx::Graphics::ARenderNode> node(new Hwx::Graphics::ARenderNode);
    auto geometry = std::make_shared<Hwx::Graphics::ARenderNode::Geometry>();
    geometry->screenSpace = true;
    geometry->positions = {Hwx::vec3<float>(0, 0, 0)};
    node->setGeometry(geometry);
    const ViewState view = MakeView(Vector3<float>(0, 0, 5));

    const Matrix4<float> m = EffectiveNodeMatrix(*node, view);
    // For 640 x 480 the mapping is x' = 2x / 640 - 1, y' = 1 - 2y / 480 and z' = 2z - 1, so (0, 0,
    // 0) goes to (-1, 1, -1) and (320, 240, 1) to (0, 0, 1).
    const Vector3<float> topLeftNear = m.TransformPoint({0, 0, 0});
    const Vector3<float> centreFar = m.TransformPoint({320, 240, 1});
    EXPECT_NEAR(topLeftNear.x, -1.0f, 1e-6f);
    EXPECT_NEAR(topLeftNear.y, 1.0f, 1e-6f);
    EXPECT_NEAR(topLeftNear.z, -1.0f, 1e-6f);
    EXPECT_NEAR(centreFar.x, 0.0f, 1e-6f);
    EXPECT_NEAR(centreFar.y, 0.0f, 1e-6f);
    EXPECT_NEAR(centreFar.z, 1.0f, 1e-6f);
}

TEST(NodePlacement, ScreenPositionedBillboardLandsUnderItsPixel)
{
    Hwx::Objects::AutoPtr<Hwx::Graphics::ARenderNode> node(new Hwx::Graphics::ARenderNode);
    Hwx::Graphics::Billboard board;
    board.UseScreenPosition = true;
    // The first two components are pixels from the top left; the third is the depth that
    // ProjectToPixel must report back below.
    board.ScreenPosition = Hwx::vec3<float>(100, 50, 0.5f);
    node->setBillboard(board);
    const ViewState view = MakeView(Vector3<float>(0, 0, 5));

    const Matrix4<float> m = EffectiveNodeMatrix(*node, view);
    double x = 0, y = 0, depth = 0;
    ASSERT_TRUE(CameraMath::ProjectToPixel(view.view, view.projection, view.width, view.height,
                                           m.TransformPoint({0, 0, 0}).toDouble(), x, y, &depth));
    EXPECT_NEAR(x, 100.0, 1e-2);
    EXPECT_NEAR(y, 50.0, 1e-2);
    EXPECT_NEAR(depth, 0.5, 1e-4);
}

// A screen-space node on a billboard (a label at a 3D point) is drawn at its
// pixel offset from the anchor's projected pixel, wherever the camera is.
struct AnchoredLabelCase {
    const char* name;
    Vector3<float> eye;
    Vector3<float> anchor;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the struct's
// namespace; failures then print the case name in place of raw bytes.
void PrintTo(const AnchoredLabelCase& c, std::ostream* out)
{
    *out << c.name;
}

class AnchoredScreenSpaceNode : public ::testing::TestWithParam<AnchoredLabelCase> {};

TEST_P(AnchoredScreenSpaceNode, FollowsTheAnchorsPixel)
{
    const AnchoredLabelCase& c = GetParam();
    Hwx::Objects::AutoPtr<Hwx::Graphics::ARenderNode> node(new Hwx::Graphics::ARenderNode);
    auto geometry = std::make_shared<Hwx::Graphics::ARenderNode::Geometry>();
    geometry->screenSpace = true;
    geometry->positions = {Hwx::vec3<float>(0, 0, 0)};
    node->setGeometry(geometry);
    Hwx::Graphics::Billboard board;
    board.AnchorPosition = Hwx::vec3<float>(c.anchor.x, c.anchor.y, c.anchor.z);
    node->setBillboard(board);
    // In pixels: 10 to the right and, as y runs down, 10 up. The node's world matrix acts as a
    // pixel offset because its geometry is in screen space.
    const float offset[2] = {10.0f, -10.0f};
    node->setWorldMatrix(new Hwx::Objects::SharedMatrix(
        Hwx::Objects::ADevMatrix::Translation(Hwx::vec3<float>(offset[0], offset[1], 0))));
    const ViewState view = MakeView(c.eye);

    double anchorX = 0, anchorY = 0;
    ASSERT_TRUE(CameraMath::ProjectToPixel(view.view, view.projection, view.width, view.height, c.anchor.toDouble(),
                                           anchorX, anchorY));
    const Matrix4<float> toPixels = ScreenSpacePixelMatrix(*node, view);
    const Vector3<float> pixel = toPixels.TransformPoint({0, 0, 0.25f});
    EXPECT_NEAR(pixel.x, anchorX + offset[0], 1e-2);
    EXPECT_NEAR(pixel.y, anchorY + offset[1], 1e-2);
    EXPECT_NEAR(pixel.z, 0.25f, 1e-6f); // the depth is the geometry's own

    const Vector3<float> clip = EffectiveNodeMatrix(*node, view).TransformPoint({0, 0, 0});
    EXPECT_NEAR(clip.x, 2.0 * (anchorX + offset[0]) / view.width - 1.0, 1e-4);
    EXPECT_NEAR(clip.y, 1.0 - 2.0 * (anchorY + offset[1]) / view.height, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Cameras, AnchoredScreenSpaceNode,
    ::testing::Values(AnchoredLabelCase{"Ahead", Vector3<float>(0, 0, 5), Vector3<float>(0.5f, -0.25f, 0)},
                      AnchoredLabelCase{"Oblique", Vector3<float>(3, 2, 6), Vector3<float>(-1, 0.5f, 0.2f)},
                      AnchoredLabelCase{"Far", Vector3<float>(0.3f, 0.2f, 40), Vector3<float>(2, 1, -1)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NodePlacement, ScreenSpaceNodeWithItsAnchorBehindTheCameraIsCollapsed)
{
    Hwx::Objects::AutoPtr<Hwx::Graphics::ARenderNode> node(new Hwx::Graphics::ARenderNode);
    auto geometry = std::make_shared<Hwx::Graphics::ARenderNode::Geometry>();
    geometry->screenSpace = true;
    geometry->positions = {Hwx::vec3<float>(0, 0, 0), Hwx::vec3<float>(50, 20, 0)};
    node->setGeometry(geometry);
    Hwx::Graphics::Billboard board;
    // The eye is at z = 5 looking towards -z, so this anchor lies 5 units behind it and has no
    // pixel to follow.
    board.AnchorPosition = Hwx::vec3<float>(0, 0, 10);
    node->setBillboard(board);
    const Matrix4<float> m = ScreenSpacePixelMatrix(*node, MakeView(Vector3<float>(0, 0, 5)));
    const Vector3<float> a = m.TransformPoint({0, 0, 0});
    const Vector3<float> b = m.TransformPoint({50, 20, 0});
    // Two points 50 x 20 pixels apart must land on one spot, which leaves the node no area to
    // draw.
    EXPECT_NEAR(a.x, b.x, 1e-6f);
    EXPECT_NEAR(a.y, b.y, 1e-6f);
}

} // namespace
