#include <Hwx/Objects/ADevMatrix.h>

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>

using Hwx::vec3;
using Hwx::Objects::ADevMatrix;

namespace {

void ExpectNear(const vec3<float>& actual, const vec3<float>& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void ExpectNear(const ADevMatrix& actual, const ADevMatrix& expected, float tolerance = 1e-5f)
{
    for (int k = 0; k < 16; ++k)
        EXPECT_NEAR(actual.data()[k], expected.data()[k], tolerance) << "entry " << k;
}

// A quarter turn about +Z for row vectors: x goes to y.
ADevMatrix QuarterTurnZ()
{
    return ADevMatrix(0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
}

struct TransformCase {
    std::string name;
    ADevMatrix matrix;
    vec3<float> point;
    vec3<float> expectedPoint;  // p x M
    vec3<float> expectedVector; // the same point taken as a direction (no translation)
};

class ADevMatrixTransformTest : public testing::TestWithParam<TransformCase> {};

TEST_P(ADevMatrixTransformTest, TransformsRowVectors)
{
    const TransformCase& c = GetParam();
    ExpectNear(c.matrix.TransformPoint(c.point), c.expectedPoint);
    ExpectNear(c.matrix.TransformVector(c.point), c.expectedVector);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ADevMatrixTransformTest,
    testing::Values(
        TransformCase{"identity", ADevMatrix::Identity(), {1, 2, 3}, {1, 2, 3}, {1, 2, 3}},
        TransformCase{"translation", ADevMatrix::Translation({10, 20, 30}), {1, 2, 3}, {11, 22, 33}, {1, 2, 3}},
        TransformCase{"scale", ADevMatrix::Scale({2, 3, 4}), {1, 1, 1}, {2, 3, 4}, {2, 3, 4}},
        TransformCase{"rotation", QuarterTurnZ(), {1, 0, 5}, {0, 1, 5}, {0, 1, 5}},
        // Applied left to right: scale first, then translate.
        TransformCase{"scale then translate",
                      ADevMatrix::Multiply(ADevMatrix::Scale({2, 2, 2}), ADevMatrix::Translation({1, 0, 0})),
                      {1, 1, 1},
                      {3, 2, 2},
                      {2, 2, 2}},
        TransformCase{"translate then scale",
                      ADevMatrix::Multiply(ADevMatrix::Translation({1, 0, 0}), ADevMatrix::Scale({2, 2, 2})),
                      {1, 1, 1},
                      {4, 2, 2},
                      {2, 2, 2}},
        TransformCase{"rotate then translate",
                      ADevMatrix::Multiply(QuarterTurnZ(), ADevMatrix::Translation({5, 0, 0})),
                      {1, 0, 0},
                      {5, 1, 0},
                      {0, 1, 0}},
        // A projective last column: the result is divided by w.
        TransformCase{"homogeneous divide",
                      ADevMatrix(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2),
                      {2, 4, 6},
                      {1, 2, 3},
                      {2, 4, 6}}),
    [](const testing::TestParamInfo<TransformCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == ' ')
                ch = '_';
        return name;
    });

TEST(ADevMatrixTest, ConstructorsPlaceTranslationInFourthRow)
{
    const ADevMatrix t = ADevMatrix::Translation({7, 8, 9});
    EXPECT_EQ(t.M41, 7.0f);
    EXPECT_EQ(t.M42, 8.0f);
    EXPECT_EQ(t.M43, 9.0f);
    EXPECT_EQ(t.data()[12], 7.0f);
    EXPECT_EQ(t.data()[14], 9.0f);
    const ADevMatrix s = ADevMatrix::Scale({2, 3, 4});
    EXPECT_EQ(s.data()[0], 2.0f);
    EXPECT_EQ(s.data()[5], 3.0f);
    EXPECT_EQ(s.data()[10], 4.0f);
    EXPECT_EQ(ADevMatrix(), ADevMatrix::Identity());
}

struct IdentityCase {
    ADevMatrix matrix;
    float tolerance;
    bool expected;
};

TEST(ADevMatrixTest, IsIdentityHonoursTolerance)
{
    const std::array<IdentityCase, 5> cases = {{
        {ADevMatrix(), 1e-6f, true},
        {ADevMatrix::Translation({0, 0, 1e-7f}), 1e-6f, true},
        {ADevMatrix::Translation({0, 0, 1e-3f}), 1e-6f, false},
        {ADevMatrix::Translation({0, 0, 1e-3f}), 1e-2f, true},
        {ADevMatrix::Scale({1, 1, -1}), 1e-6f, false},
    }};
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(cases[i].matrix.IsIdentity(cases[i].tolerance), cases[i].expected) << "case " << i;
}

TEST(ADevMatrixTest, InvertGivesTheInverseOfRegularMatrices)
{
    const std::array<ADevMatrix, 4> regular = {
        ADevMatrix::Translation({1, -2, 3}),
        ADevMatrix::Scale({0.001f, 0.001f, 0.001f}), // small, still regular
        ADevMatrix::Multiply(QuarterTurnZ(), ADevMatrix::Translation({5, 6, 7})),
        ADevMatrix::Multiply(ADevMatrix::Scale({2, 3, 4}), QuarterTurnZ()),
    };
    for (const ADevMatrix& m : regular) {
        ADevMatrix inverse = m;
        ASSERT_TRUE(inverse.Invert());
        EXPECT_TRUE(ADevMatrix::Multiply(m, inverse).IsIdentity(1e-5f));
        EXPECT_TRUE(ADevMatrix::Multiply(inverse, m).IsIdentity(1e-5f));
    }
    ADevMatrix translation = ADevMatrix::Translation({1, 2, 3});
    ASSERT_TRUE(translation.Invert());
    ExpectNear(translation, ADevMatrix::Translation({-1, -2, -3}));
}

TEST(ADevMatrixTest, InvertHandlesSmallScaleFarFromTheOrigin)
{
    // Millimetres to metres, placed far away: regular although the determinant is tiny.
    const ADevMatrix m =
        ADevMatrix::Multiply(ADevMatrix::Scale({0.001f, 0.001f, 0.001f}), ADevMatrix::Translation({1000, 2000, 3000}));
    ADevMatrix inverse = m;
    ASSERT_TRUE(inverse.Invert());
    EXPECT_NEAR(inverse.M11, 1000.0f, 1e-2f);
    EXPECT_NEAR(inverse.M41, -1e6f, 1.0f);
    // Float keeps about seven digits of the 10^6 translation.
    ExpectNear(inverse.TransformPoint({1000.5f, 2000, 3000.25f}), {500, 0, 250}, 0.2f);
}

TEST(ADevMatrixTest, InvertOfSingularMatrixFailsAndKeepsTheMatrix)
{
    const float infinity = std::numeric_limits<float>::infinity();
    const std::array<ADevMatrix, 4> singular = {
        ADevMatrix::Scale({1, 0, 1}),
        ADevMatrix(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
        ADevMatrix(1, 2, 3, 0, 2, 4, 6, 0, 0, 0, 1, 0, 0, 0, 0, 1), // two equal rows up to a factor
        ADevMatrix::Translation({infinity, 0, 0}),
    };
    for (const ADevMatrix& m : singular) {
        ADevMatrix copy = m;
        EXPECT_FALSE(copy.Invert());
        EXPECT_EQ(copy, m);
    }
}

} // namespace
