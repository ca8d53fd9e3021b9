/*
 * Checks the tolerance comparisons and the angle conversions of the Math namespace. The tolerance
 * rows run through both equals and zero, so the two have to agree on where the bound lies; the
 * remaining tests cover the default tolerance, NaN and conversions between degrees and radians.
 */
#include "Ostrel/Veridane/Common/Math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Math = Veridane::Common::Math;

namespace {

struct ToleranceCase {
    double a;
    double b;
    double tolerance;
    bool expected;
};

// Binary fractions make "exactly at the tolerance" exact in floating point.
constexpr double kTol = 0.25;
// 1/1024 is a power of two, so this sum and the ones built from it below are exact.
constexpr double kJustAbove = 0.25 + 1.0 / 1024.0;

class ToleranceTest : public ::testing::TestWithParam<ToleranceCase> {};

TEST_P(ToleranceTest, BoundIsInclusive)
{
    // Swapped arguments and both signs of the difference have to give the same answer.
    const ToleranceCase& c = GetParam();
    EXPECT_EQ(Math::equals(c.a, c.b, c.tolerance), c.expected);
    EXPECT_EQ(Math::equals(c.b, c.a, c.tolerance), c.expected);
    EXPECT_EQ(Math::zero(c.a - c.b, c.tolerance), c.expected);
    EXPECT_EQ(Math::zero(c.b - c.a, c.tolerance), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Bounds, ToleranceTest,
                         ::testing::Values(ToleranceCase{1.0, 1.0, kTol, true},
                                           ToleranceCase{1.0, 1.0 + kTol, kTol, true},
                                           ToleranceCase{1.0, 1.0 + kJustAbove, kTol, false},
                                           ToleranceCase{-2.0, -2.0 - kTol, kTol, true},
                                           ToleranceCase{-2.0, -2.0 - kJustAbove, kTol, false},
                                           ToleranceCase{0.0, 0.0, 0.0, true}, ToleranceCase{0.0, 1e-300, 0.0, false}));

TEST(MathTest, DefaultToleranceIsOneHundredThousandth)
{
    // The values keep clear of 0.00001 itself, which has no exact binary form.
    EXPECT_TRUE(Math::zero(0.000001));
    EXPECT_TRUE(Math::zero(-0.000009));
    EXPECT_FALSE(Math::zero(0.00002));
    EXPECT_TRUE(Math::equals(3.0, 3.000009));
    EXPECT_FALSE(Math::equals(3.0, 3.00002));
}

// Comparisons with NaN are false, so a check written as !(difference > tolerance) would wrongly
// accept it.
TEST(MathTest, NotANumberIsNeitherZeroNorEqual)
{
    EXPECT_FALSE(Math::zero(std::nan("")));
    EXPECT_FALSE(Math::equals(std::nan(""), 0.0));
}

TEST(MathTest, HalfTurnIsPi)
{
    EXPECT_DOUBLE_EQ(Math::toRadians(180.0), M_PI);
    EXPECT_DOUBLE_EQ(Math::toRadians(-90.0), -M_PI / 2.0);
    EXPECT_DOUBLE_EQ(Math::toDegrees(M_PI), 180.0);
    EXPECT_DOUBLE_EQ(Math::toDegrees(Math::toRadians(37.5)), 37.5);
}

} // namespace
