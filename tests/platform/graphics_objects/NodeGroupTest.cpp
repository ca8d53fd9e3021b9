// Groups and proxies: what reaches the children, and what picking sees.
#include "GraphicsObjectsTestSupport.h"

#include <Mavix/Graphics/QvmConeNode.h>
#include <Mavix/Graphics/QvmCylinderNode.h>
#include <Mavix/Graphics/QvmGraphicsNodeWithProxy.h>
#include <Mavix/Graphics/QvmGroupNode.h>
#include <Mavix/Graphics/QvmLineSegmentNode.h>
#include <Mavix/Graphics/QvmScene.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace Mavix::Graphics;
using namespace GraphicsObjectsTest;
using Hwx::vec3;
using Hwx::vec4;
using Hwx::Graphics::ARenderNode;

// Checks how a group or a proxy wrapper passes its state on to the nodes inside it. The fixture
// builds a group with a pickable cone and a line that is not picked, and the tests change the
// group and look at the children's render nodes, where group and child settings come together.
// Further tests follow parent links, scene membership as children come and go, and a cone that is
// picked through a cylinder. This helper compares one flag, passed as a member function, over a
// node's render nodes.
bool AllRenderNodes(const QvmGraphicsNode& node, bool (ARenderNode::*flag)() const, bool expected)
{
    const auto nodes = node.renderNodes();
    // An empty list counts as a match for either expected value.
    return std::all_of(nodes.begin(), nodes.end(), [&](const ARenderNode* r) { return (r->*flag)() == expected; });
}

// A cone handle with its thin axis line, as a manipulator builds it.
class GroupNodeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Adopt takes over the creation reference, so the fixture holds one reference on each node
        // besides those the group takes on its children.
        group = Adopt(QvmGroupNode::createGraphicsNode());
        cone = Adopt(QvmConeNode::createGraphicsNode());
        line = Adopt(QvmLineSegmentNode::createGraphicsNode());
        // This overload also places the child: the cone's base sits at (0, 0, 1) in the group's
        // frame.
        group->addChildNode(cone.get(), vec3<float>(0, 0, 1));
        // The false keeps the line out of picking; it is still drawn.
        group->addChildNode(line.get(), false);
    }
    void TearDown() override
    {
        line.reset();
        cone.reset();
        group.reset();
    }

    // Released in this order: the children first, the group (which still holds them) last.
    Hwx::Objects::AutoPtr<QvmGroupNode> group;
    Hwx::Objects::AutoPtr<QvmConeNode> cone;
    Hwx::Objects::AutoPtr<QvmLineSegmentNode> line;
};

TEST_F(GroupNodeTest, ColourAndVisibilityReachTheChildren)
{
    const vec4<float> red{1, 0, 0, 0.5f};
    group->setColor(red);
    EXPECT_EQ(cone->getColor(), red);
    EXPECT_EQ(line->getColor(), red);
    // The getter alone would not show that the colour has reached what is drawn.
    EXPECT_EQ(cone->renderNodes().front()->color(), red);

    group->setVisible(false);
    // A child is drawn when both its own switch and the group's are on. Hiding the group therefore
    // leaves the child's own setting as it was, and showing the group again needs no memory of
    // earlier states.
    EXPECT_TRUE(AllRenderNodes(*cone, &ARenderNode::isVisible, false));
    EXPECT_TRUE(AllRenderNodes(*line, &ARenderNode::isVisible, false));
    EXPECT_TRUE(cone->isVisible()); // its own switch is untouched
    group->setVisible(true);
    EXPECT_TRUE(AllRenderNodes(*cone, &ARenderNode::isVisible, true));
}

TEST_F(GroupNodeTest, ChildrenFollowTheGroupsFrame)
{
    group->setPosition(vec3<float>(10, 0, 0));
    // Turns the group about its own position, so x = 10 set above stays.
    group->setZDirection(vec3<float>(0, 1, 0)); // group Z now world +Y
    const auto& world = cone->renderNodes().front()->worldMatrix();
    // The cone's base sits one unit along the group's Z, its tip one more.
    ExpectNear(world.TransformPoint(vec3<float>(0, 0, 0)), vec3<float>(10, 1, 0));
    // The cone has its default height of 1: its tip is at z = 2 in the group, which becomes y = 2
    // in the world.
    ExpectNear(world.TransformPoint(vec3<float>(0, 0, 1)), vec3<float>(10, 2, 0));
}

TEST_F(GroupNodeTest, ChildAddedWithFalseIsDrawnButNeverPicked)
{
    EXPECT_TRUE(AllRenderNodes(*line, &ARenderNode::isPickable, false));
    EXPECT_TRUE(AllRenderNodes(*line, &ARenderNode::isVisible, true));
    EXPECT_TRUE(AllRenderNodes(*cone, &ARenderNode::isPickable, true));
    group->setPickable(false);
    EXPECT_TRUE(AllRenderNodes(*cone, &ARenderNode::isPickable, false));
    group->setPickable(true);
    // The child's own switch is now on, but having been added with false still rules it out, as
    // both are needed.
    line->setPickable(true); // still not with the group
    EXPECT_TRUE(AllRenderNodes(*line, &ARenderNode::isPickable, false));
}

TEST_F(GroupNodeTest, ChildRecordsItsGroupAndTheRootIsTheOutermost)
{
    // The link is an attachment on the child under the group's interface ID, and getParentGroup
    // must give the same answer.
    EXPECT_EQ(cone->GetAttachmentVoidData(QvmGroupNode::InterfaceID()), group.get());
    EXPECT_EQ(QvmGroupNode::getParentGroup(cone.get()), group.get());
    // A node with no group above it has no root parent; it does not return itself.
    EXPECT_EQ(group->getRootParentNode(), nullptr);

    Owned<QvmGroupNode> outer(QvmGroupNode::createGraphicsNode());
    outer->addChildNode(group.get(), true);
    Owned<QvmGroupNode> inner(QvmGroupNode::createGraphicsNode());
    group->addChildNode(inner.get(), true);
    // The chain is outer, group, inner, so the search has to climb past the direct parent.
    EXPECT_EQ(inner->getRootParentNode(), outer.get());
    // Must clear the child's link as well, because the fixture's group lives on after this outer
    // one is gone.
    outer->removeAllChildNodes();
    EXPECT_EQ(QvmGroupNode::getParentGroup(group.get()), nullptr);
}

TEST_F(GroupNodeTest, ChildrenJoinTheGroupsScene)
{
    Hwx::Objects::AutoPtr<QvmScene> scene(new QvmScene);
    ASSERT_TRUE(group->addToScene(scene.get(), eSceneItemManipulator));
    // Noted before the late child is added, as the base for the next count.
    const size_t drawn = scene->items(eSceneItemManipulator).size();
    EXPECT_EQ(drawn, group->renderNodes().size());
    EXPECT_EQ(cone->getScene(), scene.get());
    Owned<QvmConeNode> late(QvmConeNode::createGraphicsNode());
    // Added to a group already in a scene, so its render nodes must appear there at once.
    group->addChildNode(late.get(), true);
    EXPECT_EQ(scene->items(eSceneItemManipulator).size(), drawn + late->renderNodes().size());
    group->removeAllChildNodes();
    EXPECT_EQ(late->getScene(), nullptr);
    // Both sides shrink with the removal: what is left in the scene is what the group still lists
    // without children.
    EXPECT_EQ(scene->items(eSceneItemManipulator).size(), group->renderNodes().size());
    EXPECT_EQ(QvmGroupNode::getParentGroup(cone.get()), nullptr);
}

TEST(ProxyNodeTest, MainNodeIsDrawnAndPickedThroughTheProxy)
{
    Owned<QvmConeNode> main(QvmConeNode::createGraphicsNode());
    Owned<QvmCylinderNode> proxy(QvmCylinderNode::createGraphicsNode());
    Owned<QvmGraphicsNodeWithProxy> node(
        QvmGraphicsNodeWithProxy::createGraphicsNodeWithProxy(main.get(), proxy.get()));
    ASSERT_NE(node.get(), nullptr);
    EXPECT_EQ(node->getMainNode(), main.get());
    EXPECT_TRUE(node->isProxyNode(proxy.get()));
    EXPECT_FALSE(node->isProxyNode(main.get()));
    EXPECT_EQ(QvmGraphicsNodeWithProxy::getGraphicsNodeWithProxy(main.get()), node.get());

    ARenderNode* drawn = main->renderNodes().front();
    // The link sits on the drawn render node, so a pick can be tested against the cylinder while
    // the cone is what gets drawn.
    EXPECT_EQ(drawn->pickProxy(), proxy->renderNodes().front());
    // What the pick reports maps back to the main node and its proxy wrapper.
    EXPECT_EQ(QvmGraphicsNode::getGraphicsNodeFromZODNode(drawn), main.get());

    Hwx::Objects::AutoPtr<QvmScene> scene(new QvmScene);
    ASSERT_TRUE(node->addToScene(scene.get(), eSceneItemManipulator));
    // A copy of the list, taken after the wrapper joined the scene; the lambda searches this copy.
    const auto items = scene->items(eSceneItemManipulator);
    auto listed = [&](ARenderNode* r) { return std::find(items.begin(), items.end(), r) != items.end(); };
    EXPECT_TRUE(listed(drawn));
    EXPECT_FALSE(listed(proxy->renderNodes().front())); // never drawn

    // Both follow the wrapper's frame.
    node->setPosition(vec3<float>(0, 5, 0));
    // The proxy is in no scene list, yet its matrix must still follow, or picking would go on at
    // the old place.
    ExpectNear(proxy->renderNodes().front()->worldMatrix().TransformPoint(vec3<float>(0, 0, 0)), vec3<float>(0, 5, 0));
}

TEST(ProxyNodeTest, NullOrSameNodesMakeNoProxy)
{
    Owned<QvmConeNode> main(QvmConeNode::createGraphicsNode());
    EXPECT_EQ(QvmGraphicsNodeWithProxy::createGraphicsNodeWithProxy(main.get(), nullptr), nullptr);
    // A node cannot stand in for itself: the same node in both roles is refused just like a null
    // one.
    EXPECT_EQ(QvmGraphicsNodeWithProxy::createGraphicsNodeWithProxy(main.get(), main.get()), nullptr);
}

} // namespace
