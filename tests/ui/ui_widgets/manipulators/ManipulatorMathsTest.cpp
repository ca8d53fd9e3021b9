/*
 * Checks the geometry helpers at inputs where a plain formula breaks down: cosines out of range,
 * parallel rays, rays that miss, and rotations or vectors without a usable value. Several of these
 * are paired with an ordinary input whose result is known exactly.
 */
#include <ui_widgets/widgets/ManipulatorMaths.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace Kvl::UiWidget::ManipulatorMaths;

constexpr float kPi = 3.14159265f;

struct AcosCase {
    float cosine;
    float expected;
};

// Rounding can put the cosine of two unit vectors just outside [-1, 1].
class ClampedAcosCases : public ::testing::TestWithParam<AcosCase> {};

TEST_P(ClampedAcosCases, IsAlwaysARealAngle)
{
    const float angle = ClampedAcos(GetParam().cosine);
    EXPECT_TRUE(std::isfinite(angle));
    EXPECT_NEAR(angle, GetParam().expected, 1e-6f);
}

// Values just outside the range give the angle of the nearest end, pi or 0. NaN has no nearest end
// and is expected to give 0.
INSTANTIATE_TEST_SUITE_P(Cosines, ClampedAcosCases,
                         ::testing::Values(AcosCase{-1.0000001f, kPi}, AcosCase{-1.0f, kPi}, AcosCase{1.0000001f, 0.0f},
                                           AcosCase{0.0f, kPi / 2.0f},
                                           AcosCase{std::numeric_limits<float>::quiet_NaN(), 0.0f},
                                           AcosCase{std::numeric_limits<float>::infinity(), 0.0f}));

TEST(ManipulatorMaths, ARayAlongAPlaneMeetsItNowhere)
{
    const Ray alongPlane{{0, -5, 0}, {1, 0, 0}};
    // Filled with 7 beforehand to show that a miss leaves the output untouched.
    Hwx::vec3<float> hit(7, 7, 7);
    EXPECT_FALSE(PlaneHit(alongPlane, {0, 0, 0}, {0, 1, 0}, hit));
    EXPECT_EQ(hit, Hwx::vec3<float>(7, 7, 7));
    const Ray towardsPlane{{0, -5, 0}, {0, 1, 0}};
    ASSERT_TRUE(PlaneHit(towardsPlane, {0, 0, 0}, {0, 1, 0}, hit));
    EXPECT_EQ(hit, Hwx::vec3<float>(0, 0, 0));
}

TEST(ManipulatorMaths, ARayPastASphereMissesIt)
{
    Hwx::vec3<float> hit;
    // The ray passes 1.01 above the centre of a sphere of radius 1, so it misses by 0.01.
    EXPECT_FALSE(SphereEntry({{0, -5, 1.01f}, {0, 1, 0}}, {0, 0, 0}, 1.0f, hit));
    EXPECT_FALSE(SphereEntry({{0, 5, 0}, {0, 1, 0}}, {0, 0, 0}, 1.0f, hit)) << "the sphere lies behind the ray";
    ASSERT_TRUE(SphereEntry({{0, -5, 0.6f}, {0, 1, 0}}, {0, 0, 0}, 1.0f, hit));
    // At height 0.6 the ray crosses the sphere at y = -0.8 and 0.8, as 0.36 + 0.64 = 1. The entry
    // is the first of the two.
    EXPECT_NEAR(hit.y, -0.8f, 1e-5f);
}

TEST(ManipulatorMaths, TheClosestAxisPointOfAParallelRayIsFinite)
{
    // Along a parallel ray every axis point is equally near, so the test asks only for a finite
    // one.
    const Hwx::vec3<float> point = ClosestPointOnLine({1, 2, 3}, {0, 0, 1}, {{4, 2, 0}, {0, 0, 1}});
    EXPECT_TRUE(std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z));
    EXPECT_EQ(ClosestPointOnLine({0, 0, 0}, {1, 0, 0}, {{2, -5, 1}, {0, 1, 0}}), Hwx::vec3<float>(2, 0, 0));
}

TEST(ManipulatorMaths, NonFiniteRotationsAreTheIdentity)
{
    EXPECT_TRUE(Rotation(std::numeric_limits<float>::quiet_NaN(), {0, 0, 1}).IsIdentity());
    EXPECT_TRUE(Rotation(1.0f, {std::numeric_limits<float>::infinity(), 0, 0}).IsIdentity());
    EXPECT_EQ(NormalisedOrZero({0, 0, 0}), Hwx::vec3<float>());
}

} // namespace
