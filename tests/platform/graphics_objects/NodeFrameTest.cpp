// The node's frame: directions, rotations, transforms in order, scale and lengths.
#include "GraphicsObjectsTestSupport.h"

#include <Mavix/Graphics/QvmConeNode.h>
#include <Mavix/Graphics/QvmSphereNode.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

using namespace Mavix::Graphics;
using namespace GraphicsObjectsTest;
using Hwx::vec3;
using Hwx::Objects::ADevMatrix;
using Hwx::Objects::XLine;

// Checks what a node reports about its frame against what its render nodes are drawn with. A table
// of cases applies one or more changes to a fresh cone, then compares position, directions and
// lengths with expected values and the world matrix with the getters. Smaller tests cover uniform
// scaling by the Z length, a world matrix shared by two nodes, colour conversion and billboard
// anchors. Apart from the matrix sharing, each works on a single node that is in no group or
// scene.
constexpr float kHalfPi = 1.57079632679f;

// A cone of radius 0.5 and height 1 spans 1 x 1 x 1 untransformed.
struct FrameCase {
    // Becomes the suffix of the test's name, so it must be unique in the table and made of letters
    // and digits.
    std::string name;
    // Runs once on a newly created cone, so a case starts from the untouched frame and does not
    // see another case's changes.
    std::function<void(QvmGraphicsNode&)> apply;
    // The directions are expected at unit length, whatever length the case passes to the setters.
    vec3<float> position, xDirection, zDirection;
    vec3<float> lengths; // X, Y, Z
};

class NodeFrameTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(NodeFrameTest, GettersReportTheTransformedFrame)
{
    const FrameCase& c = GetParam();
    Owned<QvmConeNode> node(QvmConeNode::createGraphicsNode());
    c.apply(*node.get());
    ExpectNear(node->getPosition(), c.position, 1e-5f);
    ExpectNear(node->getXDirection(), c.xDirection, 1e-5f);
    ExpectNear(node->getZDirection(), c.zDirection, 1e-5f);
    EXPECT_NEAR(node->getXLength(), c.lengths.x, 1e-4f);
    EXPECT_NEAR(node->getYLength(), c.lengths.y, 1e-4f);
    EXPECT_NEAR(node->getZLength(), c.lengths.z, 1e-4f);
    // The render nodes are drawn with the same matrix.
    const ADevMatrix world = node->renderNodes().front()->worldMatrix();
    // The local origin must land on the reported position, which ties the getter to what is drawn.
    ExpectNear(world.TransformPoint(vec3<float>(0, 0, 0)), c.position, 1e-5f);
    // Compared exactly, not within a tolerance: with no group above the node, the local matrix,
    // the world matrix and the one in the render node must be the same values.
    EXPECT_EQ(world, node->getLocalMatrix());
    EXPECT_EQ(world, node->getWorldMatrix()->matrix());
}

// Each row lists position, X direction, Z direction and lengths after the change. In XYDirections
// the Z axis follows as X cross Y: (0, 0, 1) x (1, 0, 0) = (0, 1, 0), with the given length of 2
// dropped.
INSTANTIATE_TEST_SUITE_P(
    Frames, NodeFrameTest,
    ::testing::Values(
        FrameCase{"Untouched", [](QvmGraphicsNode&) {}, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 1, 1}},
        // The smallest rotation from +Z to +X is a quarter turn about +Y, which takes X to -Z.
        FrameCase{"ZToX",
                  [](QvmGraphicsNode& n) { n.setZDirection(vec3<float>(5, 0, 0)); },
                  {0, 0, 0},
                  {0, 0, -1},
                  {1, 0, 0},
                  {1, 1, 1}},
        // Opposite directions: a half turn about an axis square to Z (here +Y).
        FrameCase{"ZReversed",
                  [](QvmGraphicsNode& n) { n.setZDirection(vec3<float>(0, 0, -1)); },
                  {0, 0, 0},
                  {-1, 0, 0},
                  {0, 0, -1},
                  {1, 1, 1}},
        FrameCase{"ZDirectionTurnsAboutThePosition",
                  [](QvmGraphicsNode& n) {
                      // Position comes first, to show that the turn leaves it alone. Turning +Z to
                      // +Y about the world's origin instead would carry (1, 2, 3) to (1, 3, -2).
                      n.setPosition(vec3<float>(1, 2, 3));
                      n.setZDirection(vec3<float>(0, 1, 0));
                  },
                  {1, 2, 3},
                  {1, 0, 0},
                  {0, 1, 0},
                  {1, 1, 1}},
        FrameCase{"ZeroZDirectionIgnored",
                  [](QvmGraphicsNode& n) { n.setZDirection(vec3<float>(0, 0, 0)); },
                  {0, 0, 0},
                  {1, 0, 0},
                  {0, 0, 1},
                  {1, 1, 1}},
        FrameCase{"XYDirections",
                  [](QvmGraphicsNode& n) { n.setXYDirections(vec3<float>(0, 0, 2), vec3<float>(1, 0, 0)); },
                  {0, 0, 0},
                  {0, 0, 1},
                  {0, 1, 0},
                  {1, 1, 1}},
        // A quarter turn about the line through (1, 0, 0) along +Z takes the origin to (1, -1, 0).
        FrameCase{"RotateAboutALine",
                  [](QvmGraphicsNode& n) {
                      // A positive angle turns counter-clockwise about the line's direction: the
                      // origin's offset from the line, (-1, 0), becomes (0, -1), and X becomes +Y.
                      n.rotateBy(kHalfPi, XLine<float>(vec3<float>(1, 0, 0), vec3<float>(0, 0, 1)));
                  },
                  {1, -1, 0},
                  {0, 1, 0},
                  {0, 0, 1},
                  {1, 1, 1}},
        FrameCase{"TranslateThenScale",
                  [](QvmGraphicsNode& n) {
                      // Later transforms act on the result of earlier ones: the origin moves to x
                      // = 1, then the scale doubles that to 2.
                      n.transformBy(ADevMatrix::Translation(vec3<float>(1, 0, 0)));
                      n.transformBy(ADevMatrix::Scale(vec3<float>(2, 2, 2)));
                  },
                  {2, 0, 0},
                  {1, 0, 0},
                  {0, 0, 1},
                  {2, 2, 2}},
        FrameCase{"ScaleThenTranslate",
                  [](QvmGraphicsNode& n) {
                      // The same two steps the other way round: the scale leaves the origin at 0
                      // and the translation then adds an unscaled 1, while the lengths still
                      // double.
                      n.transformBy(ADevMatrix::Scale(vec3<float>(2, 2, 2)));
                      n.transformBy(ADevMatrix::Translation(vec3<float>(1, 0, 0)));
                  },
                  {1, 0, 0},
                  {1, 0, 0},
                  {0, 0, 1},
                  {2, 2, 2}},
        FrameCase{"TransformAfterTheNodesOwnMatrix",
                  [](QvmGraphicsNode& n) {
                      n.setPosition(vec3<float>(1, 0, 0));
                      // With false the scale acts after the node's own position, so x = 1 becomes
                      // 3. Applied before it, the scale would leave the position at 1.
                      n.transformBy(ADevMatrix::Scale(vec3<float>(3, 1, 1)), false);
                  },
                  {3, 0, 0},
                  {1, 0, 0},
                  {0, 0, 1},
                  {3, 1, 1}},
        FrameCase{"IdentityTransformChangesNothing",
                  [](QvmGraphicsNode& n) {
                      n.setPosition(vec3<float>(1, 2, 3));
                      // Uses the default second argument on a node that has a position, which must
                      // survive.
                      n.transformBy(ADevMatrix::Identity());
                  },
                  {1, 2, 3},
                  {1, 0, 0},
                  {0, 0, 1},
                  {1, 1, 1}},
        FrameCase{"NonFiniteTransformIgnored",
                  [](QvmGraphicsNode& n) {
                      // One NaN would spread into every matrix built from this one, so the
                      // transform is refused as a whole and the frame stays untouched.
                      n.transformBy(ADevMatrix::Translation(vec3<float>(std::nanf(""), 0, 0)));
                  },
                  {0, 0, 0},
                  {1, 0, 0},
                  {0, 0, 1},
                  {1, 1, 1}},
        FrameCase{"OwnScale",
                  [](QvmGraphicsNode& n) { n.setScale(3.0f); },
                  {0, 0, 0},
                  {1, 0, 0},
                  {0, 0, 1},
                  {3, 3, 3}},
        FrameCase{"ZLengthThroughAStretch",
                  [](QvmGraphicsNode& n) {
                      // The stretch makes the Z length 2. Reaching 5 then takes a factor of 5 / 2
                      // = 2.5 on every axis, so X and Y grow from 1 to 2.5 as well.
                      n.transformBy(ADevMatrix::Scale(vec3<float>(1, 1, 2)));
                      n.scaleUniformlyUsingZLength(5.0f);
                  },
                  {0, 0, 0},
                  {1, 0, 0},
                  {0, 0, 1},
                  {2.5f, 2.5f, 5.0f}},
        FrameCase{"PositionSetThroughATransform",
                  [](QvmGraphicsNode& n) {
                      n.transformBy(ADevMatrix::Scale(vec3<float>(2, 2, 2)));
                      // The position is given in world units, after the transform: it reads back
                      // as x = 4, not 8. The translation below likewise adds 1 to y, not 2.
                      n.setPosition(vec3<float>(4, 0, 0));
                      n.translateBy(vec3<float>(0, 1, 0));
                  },
                  {4, 1, 0},
                  {1, 0, 0},
                  {0, 0, 1},
                  {2, 2, 2}}),
    [](const ::testing::TestParamInfo<FrameCase>& info) { return info.param.name; });

TEST(NodeScaleTest, ScaleUniformlyUsingZLengthKeepsTheRatioOfTheLengths)
{
    Owned<QvmConeNode> cone(QvmConeNode::createGraphicsNode());
    cone->setRadius(1.0f); // 2 x 2 x 1
    // The Z length goes from 1 to 4, a factor of 4, which takes the X length from 2 to 8.
    cone->scaleUniformlyUsingZLength(4.0f);
    EXPECT_NEAR(cone->getScale(), 4.0f, 1e-5f);
    EXPECT_NEAR(cone->getXLength(), 8.0f, 1e-4f);
}

TEST(NodeWorldMatrixTest, ASharedMatrixMovesEveryNodeThatSharesIt)
{
    Owned<QvmSphereNode> first(QvmSphereNode::createGraphicsNode());
    Owned<QvmSphereNode> second(QvmSphereNode::createGraphicsNode());
    // Both nodes now hold the same matrix object, so a later move of the first must reach the
    // render nodes of the second without a call on the second.
    second->setWorldMatrix(first->getWorldMatrix());
    first->setPosition(vec3<float>(0, 0, 7));
    ExpectNear(second->renderNodes().front()->worldMatrix().TransformPoint(vec3<float>(0, 0, 0)), vec3<float>(0, 0, 7));
    second->setWorldMatrix(nullptr); // its own again, at its own frame
    ExpectNear(second->renderNodes().front()->worldMatrix().TransformPoint(vec3<float>(0, 0, 0)), vec3<float>(0, 0, 0));
}

struct ColorCase {
    // Red, green, blue and alpha in x, y, z and w.
    Hwx::vec4<float> given, expected;
};

class NodeColorTest : public ::testing::TestWithParam<ColorCase> {};

TEST_P(NodeColorTest, ComponentsAboveOneMeanByteRgb)
{
    Owned<QvmSphereNode> node(QvmSphereNode::createGraphicsNode());
    node->setColor(GetParam().given);
    const Hwx::vec4<float> c = node->getColor();
    const Hwx::vec4<float>& e = GetParam().expected;
    EXPECT_NEAR(c.x, e.x, 1e-6f);
    EXPECT_NEAR(c.y, e.y, 1e-6f);
    EXPECT_NEAR(c.z, e.z, 1e-6f);
    EXPECT_NEAR(c.w, e.w, 1e-6f);
    // The render node must hold the converted colour, exactly as the getter returns it.
    EXPECT_EQ(node->renderNodes().front()->color(), c);
}

// In the second row 75 becomes 75 / 255, about 0.294, while its alpha of 0.15 is kept as given. In
// the third, 51 becomes 0.2 and an alpha of 255 ends as 1. A NaN in one component makes the whole
// colour opaque white, not just that component.
INSTANTIATE_TEST_SUITE_P(Colors, NodeColorTest,
                         ::testing::Values(ColorCase{{1, 0, 0, 0.5f}, {1, 0, 0, 0.5f}},
                                           ColorCase{{75, 150, 150, 0.15f},
                                                     {75 / 255.0f, 150 / 255.0f, 150 / 255.0f, 0.15f}},
                                           ColorCase{{255, 0, 51, 255}, {1, 0, 0.2f, 1}},
                                           ColorCase{{std::nanf(""), 0, 0, 1}, {1, 1, 1, 1}}));

} // namespace

namespace {

using namespace Mavix::Graphics;
using namespace GraphicsObjectsTest;
using Hwx::vec3;

TEST(NodeBillboardTest, ConstantScreenSizeAnchorsAtTheNodeAndFollowsIt)
{
    Owned<QvmSphereNode> node(QvmSphereNode::createGraphicsNode());
    node->setPosition(vec3<float>(1, 0, 0));
    // No anchor is passed, so the node's position serves as the anchor and is followed when the
    // node moves.
    node->setConstantScreenSize(40, 3.0f);
    // Fetched once and used to the end, so the test also relies on the node keeping the same
    // render node while its billboard is changed and removed.
    const Hwx::Graphics::ARenderNode* drawn = node->renderNodes().front();
    ASSERT_NE(drawn->billboard(), nullptr);
    EXPECT_EQ(drawn->screenSizePixels(), 40);
    EXPECT_FLOAT_EQ(drawn->billboard()->FixedScaleFactor, 3.0f);
    ExpectNear(drawn->billboard()->AnchorPosition, vec3<float>(1, 0, 0));
    node->translateBy(vec3<float>(0, 2, 0));
    // The move by (0, 2, 0) takes the anchor from (1, 0, 0) to (1, 2, 0), both in the render node
    // and in what the node reports.
    ExpectNear(drawn->billboard()->AnchorPosition, vec3<float>(1, 2, 0));
    ExpectNear(node->getBillboard()->AnchorPosition, vec3<float>(1, 2, 0));

    // An explicit anchor stays where it was put.
    node->setConstantScreenSize(20, 1.0f, vec3<float>(5, 5, 5));
    // Takes the node on to (1, 4, 0), away from the anchor given above.
    node->translateBy(vec3<float>(0, 2, 0));
    ExpectNear(drawn->billboard()->AnchorPosition, vec3<float>(5, 5, 5));
    // Must clear the billboard in both places, the node and its render node.
    node->removeBillboard();
    EXPECT_EQ(drawn->billboard(), nullptr);
    EXPECT_EQ(node->getBillboard(), nullptr);
}

} // namespace
