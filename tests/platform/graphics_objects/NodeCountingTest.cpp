// Counting: who holds what, and that the last release leaves the scene.
#include "GraphicsObjectsTestSupport.h"

#include <Hwx/Objects/HeapOperators.h>
#include <Mavix/Graphics/QvmCircleNode.h>
#include <Mavix/Graphics/QvmGroupNode.h>
#include <Mavix/Graphics/QvmLineSegmentNode.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/QvmSphereNode.h>

#include <gtest/gtest.h>

namespace {

using namespace Mavix::Graphics;
using namespace GraphicsObjectsTest;
using Hwx::Objects::AutoPtr;
using Hwx::Objects::HeapOperators;

// Checks reference counts and scene membership of graphics nodes, with a count of live heap blocks
// around every test. SetUp makes a scene and notes the count, the test body creates and releases
// its nodes, and TearDown demands that the count has come back. A node that is not given back, or
// a block lost by a refused call, therefore fails the test even when its own checks pass. Scene
// contents are compared by the number of render nodes listed under an item type.
class NodeCountingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scene = new QvmScene;
        // Taken after the scene is allocated, so that the scene's block is part of the start and a
        // test that leaves the scene alone must end at exactly this number.
        start = HeapOperators::LiveAllocations();
    }
    // A scene the test destroyed was one block of the start.
    void TearDown() override { EXPECT_EQ(HeapOperators::LiveAllocations(), start - (scene ? 0 : 1)); }

    // Counts render nodes, not graphics nodes: a group contributes as many items as its
    // renderNodes() lists.
    size_t ItemCount(SceneItemType type) const { return scene->items(type).size(); }

    AutoPtr<QvmScene> scene;
    int64_t start = 0;
};

TEST_F(NodeCountingTest, CreateGivesTheCallerOneReference)
{
    QvmSphereNode* node = QvmSphereNode::createGraphicsNode();
    EXPECT_EQ(node->RefCount(), 1u);
    EXPECT_EQ(node->getScene(), nullptr);
    // ReleaseRef returns the references left, so 0 means that the caller's was the last one.
    EXPECT_EQ(node->ReleaseRef(), 0u);
}

TEST_F(NodeCountingTest, LastReleaseTakesTheNodeOutOfItsScene)
{
    QvmCircleNode* node = QvmCircleNode::createAndAddGraphicsNode(scene.get(), eSceneItemGround);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->RefCount(), 1u); // the scene holds the render nodes, not the node
    EXPECT_EQ(node->getScene(), scene.get());
    EXPECT_EQ(node->getSceneType(), eSceneItemGround);
    // Compared with the node's own list rather than a fixed number, so the check holds however
    // many render nodes a circle uses.
    EXPECT_EQ(ItemCount(eSceneItemGround), node->renderNodes().size());
    // The pointer is dead after this; what follows asks the scene alone.
    node->ReleaseRef();
    EXPECT_EQ(ItemCount(eSceneItemGround), 0u);
}

// A group taken in by the scene itself, not through addToScene: its last
// release must still take all of it out, children included, and it moves
// out of the scene it was in before.
TEST_F(NodeCountingTest, NodeTheSceneTookInLeavesItOnRelease)
{
    QvmGroupNode* group = QvmGroupNode::createGraphicsNode();
    QvmSphereNode* child = QvmSphereNode::createGraphicsNode();
    group->addChildNode(child, false);
    // The creation reference goes back at once. The group's own reference keeps the child alive
    // until the group is destroyed below.
    child->ReleaseRef();
    ASSERT_TRUE(scene->addGraphicsNode(group, eSceneItemManipulator));
    EXPECT_EQ(group->getScene(), scene.get());
    EXPECT_EQ(ItemCount(eSceneItemManipulator), group->renderNodes().size());
    // Added again without a removal in between. The manipulator list must be empty afterwards, or
    // the same render nodes would be listed under two types.
    ASSERT_TRUE(scene->addGraphicsNode(group, eSceneItemDisplayAid));
    EXPECT_EQ(ItemCount(eSceneItemManipulator), 0u);
    EXPECT_EQ(group->getSceneType(), eSceneItemDisplayAid);
    group->ReleaseRef();
    EXPECT_EQ(ItemCount(eSceneItemDisplayAid), 0u);
}

TEST_F(NodeCountingTest, RemoveFromSceneLeavesTheNodeToItsOwner)
{
    // Owned takes over the creation reference and gives it back when the test body ends, before
    // TearDown counts.
    Owned<QvmLineSegmentNode> node(QvmLineSegmentNode::createAndAddGraphicsNode(scene.get(), eSceneItemManipulator));
    node->removeFromScene();
    EXPECT_EQ(ItemCount(eSceneItemManipulator), 0u);
    EXPECT_EQ(node->getScene(), nullptr);
    // A removed node can join again, here under another item type.
    EXPECT_TRUE(node->addToScene(scene.get(), eSceneItemDisplayAid));
    EXPECT_EQ(ItemCount(eSceneItemDisplayAid), node->renderNodes().size());
}

TEST_F(NodeCountingTest, NullSceneMakesNoNode)
{
    EXPECT_EQ(QvmCircleNode::createAndAddGraphicsNode(nullptr, eSceneItemDisplayAid), nullptr);
    Owned<QvmSphereNode> node(QvmSphereNode::createGraphicsNode());
    EXPECT_FALSE(node->addToScene(nullptr, eSceneItemDisplayAid));
    // A valid scene does not help when the item type is refused.
    EXPECT_FALSE(node->addToScene(scene.get(), SceneItemType(7)));
}

TEST_F(NodeCountingTest, ClearedSceneForgetsTheNodeWhichStaysUsable)
{
    Owned<QvmSphereNode> node(QvmSphereNode::createAndAddGraphicsNode(scene.get(), eSceneItemDisplayAid));
    scene->clearScene(eSceneItemDisplayAid);
    EXPECT_EQ(node->getScene(), nullptr);
    node->removeFromScene(); // nothing left to remove
    node->setRadius(2.0f);
}

TEST_F(NodeCountingTest, NodeOutlivesItsSceneSafely)
{
    Owned<QvmSphereNode> node(QvmSphereNode::createAndAddGraphicsNode(scene.get(), eSceneItemDisplayAid));
    // Destroys the scene and leaves the pointer null, so TearDown expects start - 1. The node must
    // answer null from here on instead of a dangling scene pointer.
    scene.reset();
    EXPECT_EQ(node->getScene(), nullptr);
    node->removeFromScene();
}

TEST_F(NodeCountingTest, GroupInASceneReleasedWithItsChildren)
{
    QvmGroupNode* group = QvmGroupNode::createAndAddGraphicsNode(scene.get(), eSceneItemManipulator);
    QvmSphereNode* child = QvmSphereNode::createGraphicsNode();
    // The group is already in the scene, so the child has to join it within this call.
    group->addChildNode(child, true);
    child->ReleaseRef(); // the group holds it now
    EXPECT_EQ(child->getScene(), scene.get());
    EXPECT_EQ(ItemCount(eSceneItemManipulator), group->renderNodes().size());
    group->ReleaseRef();
    EXPECT_EQ(ItemCount(eSceneItemManipulator), 0u);
}

TEST_F(NodeCountingTest, RenderNodeHeldElsewhereNoLongerPointsBack)
{
    // Declared outside the inner block, so that this reference keeps the render node alive after
    // its graphics node has gone.
    AutoPtr<Hwx::Graphics::ARenderNode> kept;
    {
        Owned<QvmSphereNode> node(QvmSphereNode::createAndAddGraphicsNode(scene.get(), eSceneItemDisplayAid));
        kept = node->renderNodes().front();
        EXPECT_EQ(QvmGraphicsNode::getGraphicsNodeFromZODNode(kept.get()), node.get());
    }
    // The sphere died at the end of the block. Its link in the surviving render node must have
    // been cleared, or this lookup would return a dead pointer.
    EXPECT_EQ(QvmGraphicsNode::getGraphicsNodeFromZODNode(kept.get()), nullptr);
    EXPECT_EQ(ItemCount(eSceneItemDisplayAid), 0u);
}

} // namespace
