/*
 * Checks scene nodes by building them directly, with no viewport or mouse, and reading back their
 * children, colours and positions. Made creates each node and hands it over in a counted holder,
 * so it goes away at the end of its scope. Children are reached by index and cast without a
 * run-time check, so the tests depend on the order in which a node adds its children.
 */
#include <Hwx/Objects/AutoPtr.h>
#include <Mavix/Graphics/QvmLineSegmentNode.h>
#include <Mavix/Graphics/QvmScene.h>
#include <ui_widgets/nodes/CoordinateAxesNode.h>
#include <ui_widgets/nodes/QvmArrowNode.h>
#include <ui_widgets/nodes/QvmBoxNode.h>
#include <ui_widgets/nodes/QvmGridPlaneNode.h>
#include <ui_widgets/nodes/QvmHollowPlaneNode.h>
#include <ui_widgets/nodes/QvmMarginTextNode.h>
#include <ui_widgets/nodes/QvmPolygonSelectionNode.h>

#include <gtest/gtest.h>

namespace {

using namespace Kvl::UiWidget;
using Mavix::Graphics::QvmLineSegmentNode;
using Vec3 = Hwx::vec3<float>;

// The holder takes a reference of its own, and releasing the factory's makes it the last owner.
// Without the release the node would outlive its holder and LiveCountsFollowTheObjects would fail.
template<class T>
Hwx::Objects::AutoPtr<T> Made()
{
    Hwx::Objects::AutoPtr<T> node(T::createGraphicsNode());
    node->ReleaseRef(); // the holder keeps the factory's reference
    return node;
}

// The cast is unchecked: pass only a child known to be a line segment.
float SegmentLength(Mavix::Graphics::QvmGraphicsNode* node)
{
    const auto* line = static_cast<QvmLineSegmentNode*>(node);
    const Vec3 d = line->getEndPoint() - line->getStartPoint();
    return d.length();
}

struct GridCase {
    Vec3 xAxis;
    float spacing;
    unsigned int halfCount;
    size_t lines;       // children: 2n + 1 each way plus two centre lines
    float gridLength;   // 2 n s
    float centreLength; // 4 v
};

class GridPlane : public ::testing::TestWithParam<GridCase> {};

TEST_P(GridPlane, LinesAndCentreLines)
{
    const GridCase& c = GetParam();
    auto grid = Made<QvmGridPlaneNode>();
    grid->configureGrid({0, 0, 0}, c.xAxis, {0, c.xAxis.x, 0}, c.spacing, c.halfCount);
    const auto lines = grid->getChildNodes();
    ASSERT_EQ(lines.size(), c.lines);
    EXPECT_NEAR(SegmentLength(lines.front()), c.gridLength, 1e-4f);
    // The children come one direction at a time: for n = 10, indices 0 to 20 are grid lines and
    // index 44 / 2 - 1 = 21 is that direction's centre line.
    EXPECT_NEAR(SegmentLength(lines[c.lines / 2 - 1]), c.centreLength, 1e-4f);
}

// In the last case the axis has length 3, yet the lines are 2 * 10 * 0.1 = 2 long, so the axis
// length does not stretch them. With n = 0 one line of no length is left each way.
INSTANTIATE_TEST_SUITE_P(Counts, GridPlane,
                         ::testing::Values(GridCase{{1, 0, 0}, 1.0f, 10, 44, 20.0f, 40.0f},
                                           GridCase{{1, 0, 0}, 1.0f, 0, 4, 0.0f, 8.0f},
                                           GridCase{{3, 0, 0}, 0.1f, 10, 44, 2.0f, 24.0f}));

TEST(BoxNode, FillsTheTopFaceAndUnfillsIt)
{
    auto box = Made<QvmBoxNode>();
    const auto faces = box->getChildNodes();
    ASSERT_EQ(faces.size(), 6u);
    // The Plane value doubles as the index of the face among the children.
    auto* top = static_cast<QvmHollowPlaneNode*>(faces[QvmBoxNode::PlusZ]);
    EXPECT_NEAR(top->getPosition().z, 0.5f, 1e-6f);
    box->setFillWithColor(QvmBoxNode::PlusZ, true, {1, 0, 0, 1});
    EXPECT_TRUE(top->isFillable());
    // Unfilling a face still applies the colour passed with it.
    box->setFillWithColor(QvmBoxNode::PlusZ, false, {0, 1, 0, 1});
    EXPECT_FALSE(top->isFillable());
    EXPECT_EQ(top->getColor(), (Hwx::vec4<float>{0, 1, 0, 1}));
    // One past the last index; the call just has to return.
    box->setFillWithColor(QvmBoxNode::Plane(6), true, {0, 0, 1, 1}); // no such face
}

TEST(HollowPlaneNode, UnitSquareReadBackFromItsPoints)
{
    auto plane = Made<QvmHollowPlaneNode>();
    EXPECT_FLOAT_EQ(plane->getUntransformedXLength(), 1.0f);
    EXPECT_FLOAT_EQ(plane->getUntransformedYLength(), 1.0f);
    EXPECT_EQ(plane->getUntransformedZDirection(), Vec3(0, 0, 1));
    EXPECT_EQ(plane->getUntransformedPosition(), Vec3(0, 0, 0));
}

TEST(CoordinateAxesNode, HidingTheLettersKeepsTheArrows)
{
    auto axes = Made<CoordinateAxesNode>();
    axes->setAxesTextVisible(false);
    for (auto* axis : axes->getChildNodes()) {
        const auto parts = static_cast<Mavix::Graphics::QvmGroupNode*>(axis)->getChildNodes();
        // Each axis is a group of its arrow followed by its letter.
        ASSERT_EQ(parts.size(), 2u);
        EXPECT_TRUE(parts[0]->isVisible());
        EXPECT_FALSE(parts[1]->isVisible());
    }
}

TEST(PolygonSelectionNode, HandlesOnlyWhileEndPointsAreShown)
{
    auto polygon = Made<QvmPolygonSelectionNode>();
    EXPECT_TRUE(polygon->insertPointAtIndex(0, {10, 10, 0}));
    polygon->showEndPoints(false);
    EXPECT_TRUE(polygon->insertPointAtIndex(1, {50, 10, 0}));
    EXPECT_EQ(polygon->handleCount(), 1u);
    EXPECT_FALSE(polygon->insertPointAtIndex(5, {0, 0, 0}));
    polygon->showEndPoints(true);
    EXPECT_TRUE(polygon->removePointAtIndex(0));
    // Only the first point got a handle. Showing the end points again creates none for the point
    // inserted while they were hidden, so removing point 0 takes the last handle away and leaves
    // one point.
    EXPECT_EQ(polygon->handleCount(), 0u);
    EXPECT_EQ(polygon->getMathModel().size(), 1u);
}

TEST(MarginTextNode, PositionMovesOnlyTheAnchor)
{
    auto label = Made<QvmMarginTextNode>();
    label->setPosition({1, 2, 3});
    // The label is placed by its billboard's anchor, so the node's own position stays zero.
    EXPECT_EQ(label->getPosition(), Vec3(0, 0, 0));
    ASSERT_NE(label->getBillboard(), nullptr);
    EXPECT_EQ(label->getBillboard()->AnchorPosition, Vec3(1, 2, 3));
    label->setText(L"12.5");
    EXPECT_EQ(label->getText(), std::wstring(L"12.5"));
}

TEST(WidgetNodes, LiveCountsFollowTheObjects)
{
    // The counter covers every live arrow in the process, so only the difference is meaningful:
    // three arrows, one for each axis.
    const int before = QvmArrowNode::NetObjectCount();
    {
        auto axes = Made<CoordinateAxesNode>();
        EXPECT_EQ(QvmArrowNode::NetObjectCount(), before + 3);
    }
    EXPECT_EQ(QvmArrowNode::NetObjectCount(), before);
    Mavix::Graphics::QvmScene* none = nullptr;
    EXPECT_EQ(QvmArrowNode::createAndAddGraphicsNode(none, Mavix::Graphics::eSceneItemDisplayAid), nullptr);
}

} // namespace
