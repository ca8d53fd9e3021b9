/*
 * Checks the arithmetic, lengths, conversions and angle functions of Vector3, with a short look at
 * Vector2. In the angle table one parameter carries the axis in and out: a given axis decides the
 * sign and comes back normalised, while a zero axis is replaced by one found from the vectors.
 * When those are parallel, the result depends on the rule that the perpendicular-vector test
 * checks.
 */
#include "TestHelpers.h"

#include <Hwx/vec3.h>
#include <Mavix/Objects/Vector2.h>
#include <Mavix/Objects/Vector3.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace Mavix::Objects;
using MeshCommonTest::ExpectNear;
using MeshCommonTest::kPi;

using Vec3d = Vector3<double>;

namespace {

struct AngleCase {
    std::string name;
    Vec3d from, to, axisIn;
    double expectedAngle;
    Vec3d expectedAxis;
};

class SignedAngleTest : public testing::TestWithParam<AngleCase> {};

TEST_P(SignedAngleTest, MeasuresAboutTheGivenOrFoundAxis)
{
    const AngleCase& c = GetParam();
    // A copy that can be changed, because getSignedAngleTo writes the axis it used back into this
    // argument.
    Vec3d axis = c.axisIn;
    EXPECT_NEAR(c.from.getSignedAngleTo(c.to, axis), c.expectedAngle, 1e-12);
    ExpectNear(axis, c.expectedAxis, 1e-12);
}

// A given axis first flattens the vectors onto the plane across it: (1, 0, 1) and (0, 1, -3)
// become X and Y, so the angle is pi / 2. With a zero axis the cross product supplies the axis and
// the angle is not negative: Y to X gives +pi / 2 about -Z.
INSTANTIATE_TEST_SUITE_P(
    Table, SignedAngleTest,
    testing::Values(
        AngleCase{"given_axis_positive", Vec3d::XAxis, Vec3d::YAxis, Vec3d::ZAxis, kPi / 2, Vec3d::ZAxis},
        AngleCase{"given_axis_negative", Vec3d::XAxis, Vec3d::YAxis, -Vec3d::ZAxis, -kPi / 2, -Vec3d::ZAxis},
        AngleCase{"given_axis_is_normalised", Vec3d::XAxis, Vec3d::YAxis, {0, 0, 5}, kPi / 2, Vec3d::ZAxis},
        AngleCase{"given_axis_projects_vectors", {1, 0, 1}, {0, 1, -3}, Vec3d::ZAxis, kPi / 2, Vec3d::ZAxis},
        AngleCase{"given_axis_half_turn_is_plus_pi", Vec3d::XAxis, -Vec3d::XAxis, Vec3d::ZAxis, kPi, Vec3d::ZAxis},
        AngleCase{"given_axis_parallel", {2, 0, 0}, {3, 0, 0}, Vec3d::ZAxis, 0, Vec3d::ZAxis},
        AngleCase{"zero_axis_found_by_cross", Vec3d::XAxis, Vec3d::YAxis, Vec3d::Zero, kPi / 2, Vec3d::ZAxis},
        AngleCase{"zero_axis_unsigned", Vec3d::YAxis, Vec3d::XAxis, Vec3d::Zero, kPi / 2, -Vec3d::ZAxis},
        AngleCase{"zero_axis_eighth", {1, 1, 0}, {1, 0, 0}, Vec3d::Zero, kPi / 4, -Vec3d::ZAxis},
        // Parallel and antiparallel: the axis is the perpendicular vector of the first.
        AngleCase{"zero_axis_parallel", {2, 0, 0}, {5, 0, 0}, Vec3d::Zero, 0, Vec3d::ZAxis},
        AngleCase{"zero_axis_antiparallel", Vec3d::XAxis, {-3, 0, 0}, Vec3d::Zero, kPi, Vec3d::ZAxis},
        AngleCase{"zero_axis_antiparallel_z", {0, 0, 2}, {0, 0, -1}, Vec3d::Zero, kPi, Vec3d::YAxis}),
    [](const testing::TestParamInfo<AngleCase>& info) { return info.param.name; });

struct PerpendicularCase {
    Vec3d v;
    Vec3d expected;
};

TEST(Vector3Test, PerpendicularVectorCrossesWithTheSmallestAxis)
{
    // The vector is crossed with the axis of its smallest component and then normalised: (1, 2, 3)
    // x X = (0, 3, -2), of length sqrt(13). An axis close to the vector's own direction would give
    // a product near zero. On a tie the earlier axis is taken, and a zero vector stays zero.
    const PerpendicularCase cases[] = {
        {{1, 2, 3}, Vec3d(0, 3, -2) / std::sqrt(13.0)},  // smallest x
        {{4, -1, 2}, Vec3d(-2, 0, 4) / std::sqrt(20.0)}, // smallest y
        {{0, 0, 5}, Vec3d::YAxis},                       // x and y tie: x wins
        {Vec3d::Zero, Vec3d::Zero},
    };
    for (const PerpendicularCase& c : cases) {
        const Vec3d p = c.v.getPerpendicularVector();
        ExpectNear(p, c.expected, 1e-12);
        EXPECT_NEAR(p.dot(c.v), 0.0, 1e-12);
    }
}

TEST(Vector3Test, NormalizeKeepsZeroAndScalesOthers)
{
    // A default vector is zero, and normalising must leave it so and not divide by its length.
    Vec3d zero;
    zero.normalize();
    EXPECT_EQ(zero, Vec3d::Zero);
    ExpectNear(Vec3d(3, 0, 4).normalized(), Vec3d(0.6, 0, 0.8), 1e-15);
    EXPECT_DOUBLE_EQ(Vec3d(3, 0, 4).length(), 5);
    EXPECT_DOUBLE_EQ(Vec3d(3, 0, 4).lengthSquared(), 25);
}

TEST(Vector3Test, ArithmeticNegationAndConversions)
{
    Vec3d v(1, -2, 3);
    EXPECT_EQ(-v, Vec3d(-1, 2, -3));
    v.negate();
    EXPECT_EQ(v, Vec3d(-1, 2, -3));
    // These numbers are exact in binary, so plain equality is enough: (1, 2, 3) + (2, 2, 2) - (0,
    // 0, 2) = (3, 4, 3).
    EXPECT_EQ(Vec3d(1, 2, 3) + Vec3d(1, 1, 1) * 2.0 - Vec3d(0, 0, 1) / 0.5, Vec3d(3, 4, 3));
    EXPECT_EQ(Vec3d::XAxis.cross(Vec3d::YAxis), Vec3d::ZAxis);
    // 1.5 has an exact float form, so neither widening nor narrowing changes it.
    EXPECT_EQ(Vector3<float>(1.5f, 2, 3).toDouble(), Vec3d(1.5, 2, 3));
    EXPECT_EQ(Vec3d(1.5, 2, 3).toFloat(), Vector3<float>(1.5f, 2, 3));

    const Hwx::vec3<float> plain = Vector3<float>(4, 5, 6);
    EXPECT_EQ(plain, Hwx::vec3<float>(4, 5, 6));
    EXPECT_EQ(Vector3<float>(plain), Vector3<float>(4, 5, 6));
}

TEST(Vector2Test, Arithmetic)
{
    const Vector2<float> a(1, 2), b(3, 5);
    EXPECT_EQ(a + b, Vector2<float>(4, 7));
    EXPECT_EQ(b - a, Vector2<float>(2, 3));
    EXPECT_EQ(a * 2.0f, Vector2<float>(2, 4));
    EXPECT_EQ(b / 2.0f, Vector2<float>(1.5f, 2.5f));
    Point2fList list{a, b};
    EXPECT_EQ(list.size(), 2u);
}

} // namespace
