// Ray scenes for callers that must not wait: small meshes at once, large ones
// on the background queue.
#include "PickTestSupport.h"
#include "model/ModelHolder.h"
#include "pick/RayScene.h"

#include <Mavix/Core/Dispatch.h>

#include <gtest/gtest.h>

using namespace PickTest;
using Mavix::Graphics::AcquireRaySceneWithoutWaiting;
using Mavix::Graphics::kMaxFacesBuiltWhileWaiting;
using Mavix::Graphics::ModelHolder;

TEST(RaySceneWithoutWaitingTest, SmallMeshIsBuiltAtOnce)
{
    auto holder = std::make_shared<ModelHolder>(MakeGrid(10, 0.0f));
    const auto rays = AcquireRaySceneWithoutWaiting(holder);
    ASSERT_TRUE(rays);
    EXPECT_EQ(rays->version(), holder->version.load());
}

TEST(RaySceneWithoutWaitingTest, LargeMeshIsBuiltInTheBackgroundOncePerVersion)
{
    const int n = 360;
    ASSERT_GT(size_t(2 * n * n), kMaxFacesBuiltWhileWaiting);
    auto holder = std::make_shared<ModelHolder>(MakeGrid(n, 0.0f));
    EXPECT_FALSE(AcquireRaySceneWithoutWaiting(holder));
    ASSERT_TRUE(Mavix::Core::Testing::waitForIdle(Mavix::Core::eQoSBackground, 30000));
    const auto built = AcquireRaySceneWithoutWaiting(holder);
    ASSERT_TRUE(built);
    EXPECT_EQ(built->version(), holder->version.load());
    EXPECT_EQ(built->faceCount(), size_t(2 * n * n));
    // A new version is not waited for either; the stale scene is not handed out.
    holder->version.fetch_add(1);
    EXPECT_FALSE(AcquireRaySceneWithoutWaiting(holder));
    ASSERT_TRUE(Mavix::Core::Testing::waitForIdle(Mavix::Core::eQoSBackground, 30000));
    const auto rebuilt = AcquireRaySceneWithoutWaiting(holder);
    ASSERT_TRUE(rebuilt);
    EXPECT_EQ(rebuilt->version(), holder->version.load());
}

// A holder gone before its background build runs is simply skipped.
TEST(RaySceneWithoutWaitingTest, HolderReleasedBeforeTheBuildIsSkipped)
{
    auto holder = std::make_shared<ModelHolder>(MakeGrid(360, 0.0f));
    EXPECT_FALSE(AcquireRaySceneWithoutWaiting(holder));
    holder.reset();
    EXPECT_TRUE(Mavix::Core::Testing::waitForIdle(Mavix::Core::eQoSBackground, 30000));
}
