// Mesh nodes from Qt resources and files, loaded here and on a worker.
#include "GraphicsObjectsTestSupport.h"

#include <Hwx/Objects/HeapOperators.h>
#include <Mavix/Core/Dispatch.h>
#include <Mavix/Graphics/QvmMeshNode.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

using namespace Mavix::Graphics;
using namespace GraphicsObjectsTest;
using Hwx::Objects::HeapOperators;

// Upper limit for a wait on the worker queue; a load that hangs fails the test instead of blocking
// it.
constexpr int kTimeoutMs = 20000;

// One path and its outcome; for a refused path the two measures are placeholders that the test
// does not reach.
struct LoadCase {
    std::string name;
    std::wstring path;
    bool ok;
    size_t triangles; // when ok
    float zLength;    // when ok
};

class MeshNodeLoadTest : public ::testing::TestWithParam<LoadCase> {};

TEST_P(MeshNodeLoadTest, ReadsThroughQtOrRefuses)
{
    const LoadCase& c = GetParam();
    Owned<QvmMeshNode> node(QvmMeshNode::createGraphicsNode());
    ASSERT_EQ(node->loadFromFileSynchronously(c.path), c.ok);
    const auto g = GeometryOf(*node);
    if (!c.ok) {
        // A refused load must leave the node without geometry, not with a half-read one.
        EXPECT_FALSE(g);
        return;
    }
    ASSERT_TRUE(g);
    // Three indices make a triangle, so the 4 triangles of the OBJ resource give 12; the next
    // check asks for one normal per position.
    EXPECT_EQ(g->indices.size(), 3 * c.triangles);
    EXPECT_EQ(g->normals.size(), g->positions.size());
    EXPECT_NEAR(node->getZLength(), c.zLength, 1e-5f);
}

// Paths starting with ":/" name Qt resources, which exist only inside the program, so they load
// only if the reader goes through Qt. The cube on disk covers ordinary files: 6 sides of 2
// triangles make 12.
INSTANTIATE_TEST_SUITE_P(Files, MeshNodeLoadTest,
                         ::testing::Values(LoadCase{"ObjResource", L":/meshes/tiny.obj", true, 4, 2.0f},
                                           LoadCase{"StlResource", L":/meshes/tiny.stl", true, 2, 3.0f},
                                           LoadCase{"RealFile",
                                                    QString(KVL_TEST_DATA_DIR "/meshes/cube_ascii.stl").toStdWString(),
                                                    true, 12, 1.0f},
                                           LoadCase{"BrokenResource", L":/meshes/broken.obj", false, 0, 0},
                                           LoadCase{"MissingResource", L":/meshes/missing.obj", false, 0, 0},
                                           LoadCase{"UnsupportedSuffix", L":/meshes/tiny.txt", false, 0, 0}),
                         [](const ::testing::TestParamInfo<LoadCase>& info) { return info.param.name; });

TEST(MeshNodeAsyncTest, CallbackRunsOnAWorkerWithTheLoadedNode)
{
    // Counted before the node exists, so that the comparison at the end covers the node and what
    // its load allocated.
    const int64_t start = HeapOperators::LiveAllocations();
    Owned<QvmMeshNode> node(QvmMeshNode::createGraphicsNode());
    const std::thread::id mainThread = std::this_thread::get_id();
    // Atomic because the callback writes them on another thread while this one owns them.
    std::atomic<bool> called{false}, ok{false}, onWorker{false};
    std::atomic<QvmMeshNode*> reported{nullptr};
    node->loadFromFile(L":/meshes/tiny.obj", [&](QvmMeshNode* loaded, bool success) {
        reported = loaded;
        ok = success;
        onWorker = std::this_thread::get_id() != mainThread;
        // Set last, so that seeing it true means the other three values are in place.
        called = true;
    });
    // The callback refers to locals of this test, so the wait has to finish before they go out of
    // scope.
    ASSERT_TRUE(Mavix::Core::Testing::waitForIdle(Mavix::Core::eQoSUserInitiated, kTimeoutMs));
    ASSERT_TRUE(called);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(onWorker);
    EXPECT_EQ(reported.load(), node.get());
    EXPECT_EQ(node->RefCount(), 1u); // the load's reference is gone
    EXPECT_TRUE(GeometryOf(*node));
    // Released by hand because the holder would let go only at the end of the scope, after the
    // allocation count is compared.
    node.release()->ReleaseRef();
    EXPECT_EQ(HeapOperators::LiveAllocations(), start);
}

TEST(MeshNodeAsyncTest, NodeReleasedDuringTheLoadLivesUntilAfterTheCallback)
{
    const int64_t start = HeapOperators::LiveAllocations();
    // A bare pointer, since this test gives its reference away in the middle of the load.
    QvmMeshNode* node = QvmMeshNode::createGraphicsNode();
    std::atomic<uint32_t> countInCallback{0};
    std::atomic<bool> geometryInCallback{false};
    node->loadFromFile(L":/meshes/tiny.stl", [&](QvmMeshNode* loaded, bool) {
        // The caller's reference may be gone already; the load's is not.
        countInCallback = loaded->RefCount();
        geometryInCallback = bool(GeometryOf(*loaded));
    });
    // From here on the node belongs to the load and may vanish at any moment, so the test must not
    // touch it again.
    node->ReleaseRef();
    ASSERT_TRUE(Mavix::Core::Testing::waitForIdle(Mavix::Core::eQoSUserInitiated, kTimeoutMs));
    // The count is 2 if the callback ran before the release above and 1 if it ran after, so only
    // the lower bound is certain.
    EXPECT_GE(countInCallback.load(), 1u);
    EXPECT_TRUE(geometryInCallback);
    EXPECT_EQ(HeapOperators::LiveAllocations(), start); // deleted after the callback
}

} // namespace
