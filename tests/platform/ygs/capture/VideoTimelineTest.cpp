/*
 * Checks the arithmetic behind a video without needing a viewport: how many frames a duration
 * gives, when frames and keys fall, and which camera belongs to a moment. The key tests chain the
 * calls in the order they depend on: KeyTimes turns intervals into times, and SampleKeys takes
 * those times with the same keys. Turntables are sampled by a fraction of the turn instead of by
 * milliseconds. The last tests cover the container chosen for a path and the watermark blended
 * into a QImage.
 */
#include "tools/video/VideoTimeline.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>

using namespace Mavix::Graphics::Video;

namespace {

// The tolerance bounds each axis, not the distance between the points. A tolerance of 0.0f asks
// for equal components, for values that must come through unchanged.
void ExpectNear(const Vec3& a, const Vec3& b, float tolerance)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

bool IsFinite(const Vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

struct FrameCountCase {
    int durationMs;
    int rate;
    int64_t frames;
};

class FrameCountTest : public testing::TestWithParam<FrameCountCase> {};

TEST_P(FrameCountTest, IsDurationTimesRateOverAThousand)
{
    EXPECT_EQ(FrameCount(GetParam().durationMs, GetParam().rate), GetParam().frames);
}

// The division rounds down: 999 ms at 30 a second is 29.97, so 29 frames. The largest int at 60 a
// second needs a 64-bit product, 128849018820, before the division. A duration or rate of zero, or
// a negative duration, gives no frames.
INSTANTIATE_TEST_SUITE_P(Timelines, FrameCountTest,
                         testing::Values(FrameCountCase{1000, 24, 24}, FrameCountCase{15000, 60, 900},
                                         FrameCountCase{999, 30, 29}, FrameCountCase{2147483647, 60, 128849018},
                                         FrameCountCase{0, 30, 0}, FrameCountCase{-5, 30, 0},
                                         FrameCountCase{1000, 0, 0}));

TEST(FrameTimeTest, RunsFromZeroToTheDurationInclusive)
{
    EXPECT_DOUBLE_EQ(FrameTime(0, 24, 1000.0), 0.0);
    // The last frame lands on the end itself, so 24 frames have 23 gaps of about 43.5 ms, not 24
    // of 41.7 ms.
    EXPECT_DOUBLE_EQ(FrameTime(23, 24, 1000.0), 1000.0);
    // A lone frame has no gap to divide by and must still get a time.
    EXPECT_DOUBLE_EQ(FrameTime(0, 1, 1000.0), 0.0);
}

CameraKey Key(const Vec3& eye, int intervalMs, int mode = 2)
{
    return CameraKey{eye, Vec3(0, 0, 0), Vec3(0, 0, 1), intervalMs, mode};
}

TEST(KeyTimesTest, IntervalsAreScaledToTheDuration)
{
    // The first key's interval is ignored; 100 + 300 ms become 1000 + 3000 of 4000.
    const std::vector<CameraKey> keys = {Key({0, -10, 0}, 777), Key({10, 0, 0}, 100), Key({0, 10, 0}, 300)};
    const auto times = KeyTimes(keys, 4000.0);
    ASSERT_EQ(times.size(), 3u);
    EXPECT_DOUBLE_EQ(times[0], 0.0);
    EXPECT_DOUBLE_EQ(times[1], 1000.0);
    EXPECT_DOUBLE_EQ(times[2], 4000.0);
}

TEST(KeyTimesTest, KeysWithoutIntervalsAreSpreadEvenly)
{
    // The negative interval counts as none. With nothing to scale, the three keys share 1000 ms as
    // two equal gaps of 500.
    const std::vector<CameraKey> keys = {Key({0, 0, 0}, 0), Key({1, 0, 0}, 0), Key({2, 0, 0}, -50)};
    const auto times = KeyTimes(keys, 1000.0);
    ASSERT_EQ(times.size(), 3u);
    EXPECT_DOUBLE_EQ(times[1], 500.0);
    EXPECT_DOUBLE_EQ(times[2], 1000.0);
}

TEST(CatmullRomTest, PassesThroughItsInnerPoints)
{
    // The curve runs from p1 at u = 0 to p2 at u = 1; p0 and p3 only shape how it leaves and
    // arrives.
    const Vec3 p0(-3, 1, 0), p1(0, 0, 0), p2(4, 2, 1), p3(9, -1, 2);
    ExpectNear(CentripetalCatmullRom(p0, p1, p2, p3, 0.0f), p1, 1e-5f);
    ExpectNear(CentripetalCatmullRom(p0, p1, p2, p3, 1.0f), p2, 1e-5f);
}

TEST(CatmullRomTest, EvenlySpacedCollinearPointsGiveTheStraightLine)
{
    // Equal spacing makes u proportional to the distance covered, so u = 0.25 gives 1.25 on each
    // axis.
    const Vec3 p0(0, 0, 0), p1(1, 1, 1), p2(2, 2, 2), p3(3, 3, 3);
    for (float u : {0.1f, 0.25f, 0.5f, 0.9f})
        ExpectNear(CentripetalCatmullRom(p0, p1, p2, p3, u), Vec3(1 + u, 1 + u, 1 + u), 1e-5f);
}

TEST(CatmullRomTest, CoincidentPointsStayFinite)
{
    // Centripetal knots are spaced by the distance between points, so a repeated point makes a gap
    // of zero, and dividing by it unguarded would give NaN.
    const Vec3 a(1, 2, 3), b(5, 2, 3);
    for (float u : {0.0f, 0.3f, 1.0f}) {
        EXPECT_TRUE(IsFinite(CentripetalCatmullRom(a, a, b, b, u)));
        ExpectNear(CentripetalCatmullRom(a, a, a, b, u), a, 1e-6f);
    }
    // Centripetal: a tight turn does not overshoot far beyond its points.
    const Vec3 far(100, 0, 0), near1(101, 0, 0), near2(101, 1, 0), back(0, 1, 0);
    // The segment is 1 long and the next one 101. Uniform spacing would give near2 the tangent
    // (back - near1) / 2 = (-50.5, 0.5, 0) and swing the curve out to about x = 108.5, well past
    // the limit of 102.
    for (float u = 0.0f; u <= 1.0f; u += 0.1f) {
        const Vec3 p = CentripetalCatmullRom(far, near1, near2, back, u);
        EXPECT_LT(p.x, 102.0f);
        EXPECT_GT(p.y, -0.5f);
    }
}

TEST(NlerpTest, GivesUnitVectorsBetweenTheEnds)
{
    ExpectNear(Nlerp(Vec3(0, 0, 1), Vec3(0, 1, 0), 0.5f), Vec3(0, std::sqrt(0.5f), std::sqrt(0.5f)), 1e-6f);
    // Opposite vectors cancel out halfway, leaving no direction to normalise; the first vector is
    // the expected answer.
    ExpectNear(Nlerp(Vec3(0, 0, 1), Vec3(0, 0, -1), 0.5f), Vec3(0, 0, 1), 1e-6f);
}

TEST(SampleKeysTest, MeetsEveryKeyAtItsTimeAndSwitchesTheDisplayMode)
{
    std::vector<CameraKey> keys = {Key({0, -100, 0}, 0, 2), Key({100, 0, 0}, 500, 4), Key({0, 100, 0}, 500, 10)};
    // A different up and target on separate keys show that these are sampled per key too, and not
    // taken from the first one.
    keys[1].up = Vec3(0, 1, 0);
    keys[2].target = Vec3(5, 5, 5);
    const auto times = KeyTimes(keys, 2000.0);
    for (size_t k = 0; k < keys.size(); ++k) {
        const CameraSample sample = SampleKeys(keys, times, times[k]);
        ExpectNear(sample.eye, keys[k].eye, 1e-3f);
        ExpectNear(sample.target, keys[k].target, 1e-3f);
        ExpectNear(sample.up, keys[k].up.normalized(), 1e-5f);
        EXPECT_EQ(sample.displayMode, keys[k].displayMode);
    }
    // The display mode is not blended: it stays that of the last key reached, so it changes at
    // 1000 ms, where the second key lies.
    EXPECT_EQ(SampleKeys(keys, times, 999.0).displayMode, 2);
    EXPECT_EQ(SampleKeys(keys, times, 1001.0).displayMode, 4);
    const CameraSample between = SampleKeys(keys, times, 500.0);
    // Halfway between two perpendicular ups a plain average is only about 0.71 long, so the length
    // shows that it was normalised.
    EXPECT_NEAR(between.up.length(), 1.0f, 1e-5f);
    EXPECT_GT(between.eye.x, 0.0f);
    EXPECT_LT(between.eye.y, 0.0f);
}

TEST(SampleKeysTest, OneKeyHoldsTheCameraStill)
{
    const std::vector<CameraKey> keys = {Key({1, 2, 3}, 0, 4)};
    const auto times = KeyTimes(keys, 1000.0);
    for (double t : {0.0, 500.0, 1000.0}) {
        const CameraSample sample = SampleKeys(keys, times, t);
        ExpectNear(sample.eye, Vec3(1, 2, 3), 0.0f);
        EXPECT_EQ(sample.displayMode, 4);
    }
}

TEST(TurntableTest, KeepsDistanceAndElevationAndClosesTheTurn)
{
    Turntable turntable;
    turntable.centre = Vec3(10, 20, 30);
    // The axis is deliberately not of unit length; the distance checks below fail if it scales the
    // rotation.
    turntable.axis = Vec3(0, 0, 2);
    turntable.eye = Vec3(10, -80, 80);
    turntable.up = Vec3(0, 0.6f, 0.8f);
    const float distance = (turntable.eye - turntable.centre).length();
    for (double fraction : {0.0, 0.125, 0.25, 0.5, 0.8}) {
        const CameraSample sample = SampleTurntable(turntable, fraction);
        ExpectNear(sample.target, turntable.centre, 0.0f);
        EXPECT_NEAR((sample.eye - turntable.centre).length(), distance, 1e-3f);
        EXPECT_NEAR(sample.eye.z, 80.0f, 1e-3f) << "elevation";
        EXPECT_NEAR(sample.up.z, 0.8f, 1e-5f);
    }
    ExpectNear(SampleTurntable(turntable, 1.0).eye, turntable.eye, 1e-3f);
    const CameraSample quarter = SampleTurntable(turntable, 0.25);
    EXPECT_NEAR(quarter.eye.y, 20.0f, 1e-3f);
    // The offset (0, -100, 50) turns into (100, 0, 50) or (-100, 0, 50). The absolute value leaves
    // the direction of the turn open.
    EXPECT_NEAR(std::fabs(quarter.eye.x - 10.0f), 100.0f, 1e-3f);
}

// The panel's turntable is one key frame without an interval: the eye turns
// about the key's up through its target, the up staying the key's.
TEST(TurntableTest, ALoneKeyWithoutIntervalStartsATurnAboutItsUp)
{
    CameraKey start;
    start.eye = Vec3(5, 1, 0);
    start.target = Vec3(0, 1, 0);
    start.up = Vec3(0, 2, 0);
    start.intervalMs = 0;
    start.displayMode = 4;
    ASSERT_TRUE(IsTurntableStart({start}));
    const Turntable turntable = TurntableFromKey(start);
    ExpectNear(turntable.axis, Vec3(0, 1, 0), 1e-6f);
    const CameraSample quarter = SampleTurntable(turntable, 0.25);
    ExpectNear(quarter.target, Vec3(0, 1, 0), 0.0f);
    EXPECT_NEAR(quarter.eye.y, 1.0f, 1e-4f) << "the eye stays at the height of the target";
    EXPECT_NEAR(std::fabs(quarter.eye.z), 5.0f, 1e-4f);
    EXPECT_NEAR(quarter.eye.x, 0.0f, 1e-4f);
    ExpectNear(quarter.up, Vec3(0, 1, 0), 1e-5f);
    EXPECT_EQ(quarter.displayMode, 4);

    // Only the interval differs from the accepted key, so it alone decides between a turn and a
    // still camera.
    CameraKey marked = start;
    marked.intervalMs = 3000;
    EXPECT_FALSE(IsTurntableStart({marked})) << "a marked key frame holds still";
    EXPECT_FALSE(IsTurntableStart({start, start}));
    EXPECT_FALSE(IsTurntableStart({}));
}

struct ContainerCase {
    const char* path;
    EContainer container;
};

class ContainerTest : public testing::TestWithParam<ContainerCase> {};

TEST_P(ContainerTest, FollowsTheSuffix)
{
    EXPECT_EQ(ContainerForPath(QString::fromUtf8(GetParam().path)), GetParam().container);
}

// The suffix counts in either case, and a file merely called "avi" has none. The bytes in the mkv
// name are UTF-8, hence fromUtf8 in the test.
INSTANTIATE_TEST_SUITE_P(
    Suffixes, ContainerTest,
    testing::Values(ContainerCase{"/tmp/a.avi", EContainer::Avi}, ContainerCase{"/tmp/A.AVI", EContainer::Avi},
                    ContainerCase{"/tmp/a.mp4", EContainer::Modern}, ContainerCase{"/tmp/a.mov", EContainer::Modern},
                    ContainerCase{"/tmp/\xc3\xa9t\xc3\xa9.mkv", EContainer::Modern},
                    ContainerCase{"/tmp/a.gif", EContainer::Unsupported},
                    ContainerCase{"/tmp/avi", EContainer::Unsupported}, ContainerCase{"", EContainer::Unsupported}));

TEST(WatermarkTest, SitsInTheBottomRightAtATenthOfTheWidth)
{
    QImage frame(400, 300, QImage::Format_RGB32);
    frame.fill(Qt::black);
    QImage mark(50, 25, QImage::Format_ARGB32);
    mark.fill(Qt::white);
    CompositeWatermark(frame, mark);

    // 40 x 20 pixels, 8 in from the right and bottom edges, white at 80 %.
    QRect marked;
    // Uniting the pixels that are no longer black gives the bounding rectangle of the mark, so a
    // single stray pixel elsewhere would show as well.
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            if (qRed(frame.pixel(x, y)) > 0)
                marked |= QRect(x, y, 1, 1);
    EXPECT_EQ(marked, QRect(352, 272, 40, 20));
    // White at 80 % over black is 0.8 * 255 = 204.
    EXPECT_NEAR(qRed(frame.pixel(370, 280)), 204, 2);

    QImage untouched = frame;
    CompositeWatermark(untouched, QImage());
    EXPECT_EQ(untouched, frame) << "no watermark, no change";
}

} // namespace
