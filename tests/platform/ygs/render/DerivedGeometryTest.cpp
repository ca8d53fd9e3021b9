// Background jobs that derive geometry from a model must let go of it as soon
// as the model leaves, and stop rather than finish for nobody.
#include "render/DerivedGeometry.h"

#include "YgsTestSupport.h"
#include "model/InteractiveEdit.h"
#include "model/ModelHolder.h"
#include "pick/RayScene.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <atomic>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <shared_mutex>

using namespace Mavix::Graphics;

namespace {

// Above the proxy limit, so that both the occlusion and the proxy job start.
constexpr int kGridSide = 520; // 2 * 520^2 = 540800 faces
// Guards against a hang, they time nothing: the jobs need much longer to
// finish on such a mesh. A job lets go of the model right after copying what
// it needs; it may finish the step it is in before it stops, which on a
// machine busy with other builds has taken more than ten seconds.
constexpr int kReleaseBoundMs = 3000;
constexpr int kStopBoundMs = 30000;

bool WaitFor(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents();
    }
    return true;
}

void AskForDerivedGeometry(const std::shared_ptr<ModelHolder>& holder)
{
    DerivedGeometry::instance().occlusionFor(holder);
    DerivedGeometry::instance().proxyFor(holder);
}

} // namespace

struct ReleaseCase {
    const char* name;
    bool sweepAfterRelease; // as the next frame does; without it no frame is drawn any more
};

class DerivedGeometryReleaseTest : public ::testing::TestWithParam<ReleaseCase> {};

TEST_P(DerivedGeometryReleaseTest, ModelGoneStopsItsJobsAndIsFreed)
{
    ASSERT_EQ(DerivedGeometry::liveJobs(), 0u);
    auto holder = std::make_shared<ModelHolder>(YgsTest::MakeGrid(kGridSide));
    ASSERT_GT(holder->data->mesh.n_faces(), kProxyFaceLimit);
    const std::weak_ptr<ModelHolder> watched = holder;
    AskForDerivedGeometry(holder);
    EXPECT_EQ(DerivedGeometry::liveJobs(), 2u);

    holder.reset();
    if (GetParam().sweepAfterRelease)
        DerivedGeometry::instance().sweep();

    EXPECT_TRUE(WaitFor([&] { return watched.expired(); }, kReleaseBoundMs)) << "a job still holds the model";
    EXPECT_TRUE(WaitFor([] { return DerivedGeometry::liveJobs() == 0; }, kStopBoundMs))
        << DerivedGeometry::liveJobs() << " jobs still run for a gone model";
    DerivedGeometry::instance().sweep();
}

INSTANTIATE_TEST_SUITE_P(Cases, DerivedGeometryReleaseTest,
                         ::testing::Values(ReleaseCase{"NoFrameAfterwards", false},
                                           ReleaseCase{"SweptByTheNextFrame", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DerivedGeometryTest, NewVersionCancelsTheOlderProxyJob)
{
    ASSERT_EQ(DerivedGeometry::liveJobs(), 0u);
    auto holder = std::make_shared<ModelHolder>(YgsTest::MakeGrid(kGridSide));
    DerivedGeometry::instance().proxyFor(holder);
    EXPECT_EQ(DerivedGeometry::liveJobs(), 1u);
    ++holder->version;
    DerivedGeometry::instance().proxyFor(holder); // starts the proxy of the new version
    EXPECT_EQ(DerivedGeometry::liveJobs(), 2u);
    EXPECT_TRUE(WaitFor([] { return DerivedGeometry::liveJobs() <= 1; }, kStopBoundMs))
        << "the proxy of the replaced version is still being made";
    holder.reset();
    DerivedGeometry::instance().sweep();
    EXPECT_TRUE(WaitFor([] { return DerivedGeometry::liveJobs() == 0; }, kStopBoundMs));
}

// The progress rises while the occlusion is computed, and is -1 before it is
// asked for, once it is ready and once a new mesh version replaced it.
TEST(DerivedGeometryTest, OcclusionProgressRisesToTheEndAndStopsWithTheVersion)
{
    ASSERT_EQ(DerivedGeometry::liveJobs(), 0u);
    auto holder = std::make_shared<ModelHolder>(YgsTest::MakeGrid(kGridSide));
    EXPECT_FLOAT_EQ(DerivedGeometry::instance().occlusionProgress(holder), -1.0f);
    ASSERT_EQ(DerivedGeometry::instance().occlusionFor(holder), nullptr);
    float last = 0.0f;
    bool rose = false;
    EXPECT_TRUE(WaitFor(
        [&] {
            const float now = DerivedGeometry::instance().occlusionProgress(holder);
            if (now < 0.0f)
                return true;
            EXPECT_GE(now, last);
            EXPECT_LE(now, 1.0f);
            rose = rose || now > 0.0f;
            last = now;
            return false;
        },
        kStopBoundMs * 3));
    EXPECT_TRUE(rose) << "no progress was seen between the start and the end";
    EXPECT_NE(DerivedGeometry::instance().occlusionFor(holder), nullptr);
    EXPECT_FLOAT_EQ(DerivedGeometry::instance().occlusionProgress(holder), -1.0f);

    ++holder->version;
    ASSERT_EQ(DerivedGeometry::instance().occlusionFor(holder), nullptr); // the new version's job
    ++holder->version;
    EXPECT_FLOAT_EQ(DerivedGeometry::instance().occlusionProgress(holder), -1.0f); // that one is outdated
    holder.reset();
    DerivedGeometry::instance().sweep();
    EXPECT_TRUE(WaitFor([] { return DerivedGeometry::liveJobs() == 0; }, kStopBoundMs));
}

// Switched off while it runs, the occlusion stops at once rather than finishing for nobody.
TEST(DerivedGeometryTest, ACancelledOcclusionStopsAndStartsAfreshWhenAskedAgain)
{
    ASSERT_EQ(DerivedGeometry::liveJobs(), 0u);
    auto holder = std::make_shared<ModelHolder>(YgsTest::MakeGrid(kGridSide));
    ASSERT_EQ(DerivedGeometry::instance().occlusionFor(holder), nullptr);
    EXPECT_GE(DerivedGeometry::instance().occlusionProgress(holder), 0.0f);
    DerivedGeometry::instance().cancelOcclusion(holder);
    EXPECT_FLOAT_EQ(DerivedGeometry::instance().occlusionProgress(holder), -1.0f);
    EXPECT_TRUE(WaitFor([] { return DerivedGeometry::liveJobs() == 0; }, kReleaseBoundMs))
        << "the cancelled occlusion still runs";
    ASSERT_EQ(DerivedGeometry::instance().occlusionFor(holder), nullptr);
    EXPECT_TRUE(WaitFor([&] { return DerivedGeometry::instance().occlusionFor(holder) != nullptr; }, kStopBoundMs * 3));
    holder.reset();
    DerivedGeometry::instance().sweep();
    // The job that published the occlusion ends a moment after it; the next
    // test starts with none.
    EXPECT_TRUE(WaitFor([] { return DerivedGeometry::liveJobs() == 0; }, kStopBoundMs));
}

namespace {

// The grid's vertices within `radius` of (x, y) raised to `height`, swapped
// in as the next version, as a sculpt dab's preview does.
void RaiseAround(ModelHolder& holder, float x, float y, float radius, float height)
{
    auto raised = std::make_shared<Mavix::IO::ModelData>(*holder.data);
    for (auto v : raised->mesh.vertices()) {
        auto p = raised->mesh.point(v);
        if ((p[0] - x) * (p[0] - x) + (p[1] - y) * (p[1] - y) < radius * radius) {
            p[2] = height;
            raised->mesh.set_point(v, p);
        }
    }
    std::unique_lock<std::shared_mutex> lock(holder.mutex);
    holder.data = std::move(raised);
    holder.version.fetch_add(1);
}

// Where a ray straight down onto (x, y) meets the surface; NaN on a miss.
float HeightAt(const RayScene& scene, float x, float y)
{
    RayHit hit;
    if (!scene.intersect({x, y, 100.0f}, {0.0f, 0.0f, -1.0f}, 0.0f, 1e3f, RayFilter(), hit))
        return std::numeric_limits<float>::quiet_NaN();
    return hit.point.z;
}

} // namespace

// While an interactive edit (a sculpt stroke) swaps version after version in,
// nothing is derived for them: no occlusion or proxy job starts per dab, and
// picks use the ray scene the stroke found. Once it ends, the ray scene of the
// last version is made, so that a pick hits the moved surface, the view is
// asked to draw, and that frame starts the occlusion and proxy of the version.
TEST(DerivedGeometryTest, AnInteractiveEditDefersTheWorkOfEachVersionUntilItEnds)
{
    ASSERT_EQ(DerivedGeometry::liveJobs(), 0u);
    auto holder = std::make_shared<ModelHolder>(YgsTest::MakeGrid(kGridSide));
    const std::shared_ptr<const RayScene> found = AcquireRayScene(*holder);
    ASSERT_TRUE(found);
    EXPECT_FLOAT_EQ(HeightAt(*found, 100.3f, 100.6f), 0.0f);
    std::atomic<int> announced{0};
    SetDerivedGeometryReadyHandler([&announced] { ++announced; });
    {
        InteractiveEdit stroke(holder);
        for (int dab = 1; dab <= 3; ++dab) {
            RaiseAround(*holder, 100.0f, 100.0f, 5.0f, float(dab));
            AskForDerivedGeometry(holder);
            EXPECT_EQ(DerivedGeometry::liveJobs(), 0u) << "work started for dab " << dab;
            EXPECT_EQ(AcquireRayScene(*holder), found);
            EXPECT_EQ(AcquireRaySceneWithoutWaiting(holder), found);
        }
        EXPECT_EQ(announced.load(), 0);
    }
    std::shared_ptr<const RayScene> after;
    EXPECT_TRUE(WaitFor(
        [&] {
            after = AcquireRaySceneWithoutWaiting(holder);
            return after && after->version() == holder->version.load();
        },
        kStopBoundMs));
    ASSERT_TRUE(after);
    EXPECT_FLOAT_EQ(HeightAt(*after, 100.3f, 100.6f), 3.0f);
    EXPECT_FLOAT_EQ(HeightAt(*after, 200.3f, 200.6f), 0.0f);
    EXPECT_TRUE(WaitFor([&] { return announced.load() > 0; }, kReleaseBoundMs));
    AskForDerivedGeometry(holder);
    EXPECT_EQ(DerivedGeometry::liveJobs(), 2u);

    SetDerivedGeometryReadyHandler(nullptr);
    holder.reset();
    DerivedGeometry::instance().sweep();
    EXPECT_TRUE(WaitFor([] { return DerivedGeometry::liveJobs() == 0; }, kStopBoundMs));
}
