#include <Hwx/Graphics/ARenderNode.h>
#include <Hwx/Graphics/ASceneContainer.h>
#include <Hwx/Objects/AutoPtr.h>
#include <Hwx/Objects/SharedMatrix.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using Hwx::vec3;
using Hwx::Graphics::ARenderNode;
using Hwx::Graphics::ASceneContainer;
using Hwx::Objects::ADevMatrix;
using Hwx::Objects::AutoPtr;
using Hwx::Objects::HeapOperators;
using Hwx::Objects::SharedMatrix;

namespace {

struct Node : ARenderNode {};

// Holds nodes without references and records every detach.
class RecordingContainer : public ASceneContainer {
public:
    void add(ARenderNode* node)
    {
        nodes.push_back(node);
        node->noteAddedTo(this);
    }
    void detachNode(ARenderNode* node) override
    {
        detached.push_back(node);
        nodes.erase(std::remove(nodes.begin(), nodes.end(), node), nodes.end());
    }
    std::vector<ARenderNode*> nodes;
    std::vector<ARenderNode*> detached;
};

class RenderNodeTest : public testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(HeapOperators::LiveAllocations(), m_start); }
    const int64_t m_start = HeapOperators::LiveAllocations();
};

TEST_F(RenderNodeTest, DestroyedNodeDetachesFromEveryContainer)
{
    RecordingContainer a;
    RecordingContainer b;
    ARenderNode* raw = nullptr;
    {
        AutoPtr<ARenderNode> node(new Node());
        raw = node.get();
        a.add(raw);
        b.add(raw);
        EXPECT_EQ(raw->scenes().size(), 2u);
    }
    EXPECT_EQ(a.detached, std::vector<ARenderNode*>{raw});
    EXPECT_EQ(b.detached, std::vector<ARenderNode*>{raw});
    EXPECT_TRUE(a.nodes.empty());
    EXPECT_TRUE(b.nodes.empty());
}

TEST_F(RenderNodeTest, BoundsFollowTheWorldMatrix)
{
    AutoPtr<ARenderNode> node(new Node());
    EXPECT_TRUE(node->bounds().IsEmpty());
    auto geometry = std::make_shared<ARenderNode::Geometry>();
    geometry->positions = {{0, 0, 0}, {1, 2, 3}};
    node->setGeometry(geometry);
    node->setWorldMatrix(new SharedMatrix(ADevMatrix::Translation({10, 0, 0})));

    const auto box = node->bounds();
    EXPECT_DOUBLE_EQ(box.Min.x, 10.0);
    EXPECT_DOUBLE_EQ(box.Max.x, 11.0);
    EXPECT_DOUBLE_EQ(box.Max.z, 3.0);
    EXPECT_DOUBLE_EQ(node->localBounds().Min.x, 0.0);
}

TEST_F(RenderNodeTest, SharedMatrixMovesEveryHolder)
{
    AutoPtr<SharedMatrix> shared(new SharedMatrix());
    AutoPtr<ARenderNode> first(new Node());
    AutoPtr<ARenderNode> second(new Node());
    first->setWorldMatrix(shared.get());
    second->setWorldMatrix(shared.get());
    EXPECT_EQ(shared->RefCount(), 3u);

    shared->setMatrix(ADevMatrix::Translation({0, 5, 0}));
    EXPECT_FLOAT_EQ(first->worldMatrix().M42, 5.0f);
    EXPECT_FLOAT_EQ(second->worldMatrix().M42, 5.0f);

    second->setWorldMatrix(nullptr);
    EXPECT_TRUE(second->worldMatrix().IsIdentity());
    EXPECT_EQ(shared->RefCount(), 2u);
}

TEST_F(RenderNodeTest, ChangesBumpTheVersionAndBillboardsAnchor)
{
    AutoPtr<ARenderNode> node(new Node());
    node->setWorldMatrix(new SharedMatrix(ADevMatrix::Translation({1, 2, 3})));
    uint64_t version = node->version();
    node->setColor({1, 0, 0, 1});
    EXPECT_GT(node->version(), version);

    EXPECT_EQ(node->billboard(), nullptr);
    node->setConstantScreenSize(24, 3.0f, nullptr); // anchored at the node's position
    ASSERT_NE(node->billboard(), nullptr);
    EXPECT_EQ(node->billboard()->AnchorPosition, vec3<float>(1, 2, 3));
    EXPECT_FLOAT_EQ(node->billboard()->FixedScaleFactor, 3.0f);
    EXPECT_EQ(node->screenSizePixels(), 24);

    const vec3<float> anchor(7, 8, 9);
    node->setConstantScreenSize(10, 1.0f, &anchor);
    EXPECT_EQ(node->billboard()->AnchorPosition, anchor);
    node->removeBillboard();
    EXPECT_EQ(node->billboard(), nullptr);
}

TEST_F(RenderNodeTest, PickProxyIsHeld)
{
    AutoPtr<ARenderNode> node(new Node());
    ARenderNode* proxy = new Node();
    node->setPickProxy(proxy);
    EXPECT_EQ(node->pickProxy(), proxy);
    EXPECT_EQ(proxy->RefCount(), 1u);
    node->setPickProxy(nullptr); // releases, and so destroys, the proxy
    EXPECT_EQ(node->pickProxy(), nullptr);
}

} // namespace
