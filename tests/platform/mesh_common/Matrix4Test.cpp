/*
 * Checks Matrix4 as a transform of column vectors: rotation about lines, scaling, translation,
 * product order, inversion, and conversion to ADevMatrix and quaternions. The tables hold worked
 * points and rotations, and the inverse tests run over a list of regular matrices and three that
 * cannot be inverted. The ADevMatrix tests rest on one fact: a column-major matrix for column
 * vectors and a row-major matrix for row vectors hold the same sixteen numbers in the same memory
 * order, so what changes between them is the operand order of a product.
 */
#include "TestHelpers.h"

#include <Hwx/Objects/ADevMatrix.h>
#include <Hwx/Objects/XLine.h>
#include <Mavix/Objects/Matrix4.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace Mavix::Objects;
using Hwx::Objects::ADevMatrix;
using Hwx::Objects::XLine;
using MeshCommonTest::ExpectNear;
using MeshCommonTest::kPi;

using Vec3d = Vector3<double>;
using Vec3f = Vector3<float>;
using Mat4d = Matrix4<double>;
using Mat4f = Matrix4<float>;

namespace {

// --- Rotations about the axes and about offset lines --------------------------------------

struct RotationCase {
    std::string name;
    Vec3d linePoint; // the line the rotation turns about
    // Need not have unit length, as the rows with (1, 1, 1) and (2, 0, 0) show.
    Vec3d lineDirection;
    double angle;
    Vec3d point;
    Vec3d expected;
};

class Matrix4RotationTest : public testing::TestWithParam<RotationCase> {};

TEST_P(Matrix4RotationTest, TurnsPointsRightHandedAboutTheLine)
{
    const RotationCase& c = GetParam();
    const XLine<double> line(c.linePoint, c.lineDirection);
    // For offset_z, the point (2, 0, 0) lies (1, 0, 0) away from the line. A quarter turn makes
    // that (0, 1, 0), and adding the line's point (1, 0, 0) gives (1, 1, 0).
    const Mat4d aboutLine = Mat4d::Rotation(line, c.angle);
    ExpectNear(aboutLine.TransformPoint(c.point), c.expected, 1e-12);
    // Both argument orders must yield the same matrix, entry for entry.
    ExpectNear(Mat4d::Rotation(c.angle, line), aboutLine, 0.0);
    // A point on the line stays where it is.
    ExpectNear(aboutLine.TransformPoint(c.linePoint + c.lineDirection * 3.0), c.linePoint + c.lineDirection * 3.0,
               1e-12);
    // The overload that takes a bare direction turns about a line through the origin, so it is
    // comparable for those rows alone.
    if (c.linePoint == Vec3d::Zero)
        ExpectNear(Mat4d::Rotation(c.lineDirection, c.angle), aboutLine, 1e-15);
}

// A third of a turn about (1, 1, 1) cycles the axes, so X goes to Y. In offset_y the point is (0,
// 7, 1) from the line's point, turns to (1, 7, 0) and ends at (4, 7, 3).
INSTANTIATE_TEST_SUITE_P(
    Table, Matrix4RotationTest,
    testing::Values(RotationCase{"x_quarter", Vec3d::Zero, Vec3d::XAxis, kPi / 2, {0, 1, 0}, {0, 0, 1}},
                    RotationCase{"y_quarter", Vec3d::Zero, Vec3d::YAxis, kPi / 2, {0, 0, 1}, {1, 0, 0}},
                    RotationCase{"z_quarter", Vec3d::Zero, Vec3d::ZAxis, kPi / 2, {1, 0, 0}, {0, 1, 0}},
                    RotationCase{"z_negative", Vec3d::Zero, Vec3d::ZAxis, -kPi / 2, {1, 0, 0}, {0, -1, 0}},
                    RotationCase{"diagonal_third", Vec3d::Zero, {1, 1, 1}, 2 * kPi / 3, {1, 0, 0}, {0, 1, 0}},
                    RotationCase{"offset_z", {1, 0, 0}, Vec3d::ZAxis, kPi / 2, {2, 0, 0}, {1, 1, 0}},
                    RotationCase{"offset_x_long_direction", {0, 1, 0}, {2, 0, 0}, kPi, {5, 0, 0}, {5, 2, 0}},
                    RotationCase{"offset_y", {3, 0, 3}, Vec3d::YAxis, kPi / 2, {3, 7, 4}, {4, 7, 3}}),
    [](const testing::TestParamInfo<RotationCase>& info) { return info.param.name; });

TEST(Matrix4Test, RotationAboutAZeroAxisIsTheIdentity)
{
    // A zero axis has no direction to normalise; the angle is then ignored, and no NaN from a
    // division by zero may appear.
    ExpectNear(Mat4d::Rotation(Vec3d::Zero, 1.0), Mat4d(), 0.0);
}

TEST(Matrix4Test, ScaleKeepsTheCentreAndExtractScaleReadsColumnLengths)
{
    // A point goes to centre + factor * (point - centre) on each axis, so (2, 2, 2) becomes (1 +
    // 2, 1 + 3, 1 + 4) = (3, 4, 5).
    const Mat4d scale = Mat4d::Scale({2, 3, 4}, {1, 1, 1});
    ExpectNear(scale.TransformPoint({1, 1, 1}), Vec3d(1, 1, 1), 1e-15);
    ExpectNear(scale.TransformPoint({2, 2, 2}), Vec3d(3, 4, 5), 1e-15);
    // The rotation has to come after the scale. It then turns the scaled columns without changing
    // their lengths; in the other order each column would mix the three factors.
    const Mat4d turnedAndScaled = Mat4d::Rotation(Vec3d::ZAxis, 0.7) * scale;
    ExpectNear(turnedAndScaled.extractScale(), Vec3d(2, 3, 4), 1e-12);
}

TEST(Matrix4Test, TranslationSitsInEntriesTwelveToFourteen)
{
    Mat4d m = Mat4d::Translation({4, 5, 6});
    EXPECT_EQ(m.data()[12], 4);
    EXPECT_EQ(m.data()[13], 5);
    EXPECT_EQ(m.data()[14], 6);
    EXPECT_EQ(m(0, 3), 4);
    // The new translation replaces the old one: the origin goes to (7, 8, 9), not to the sum (11,
    // 13, 15).
    m.overrideTranslation({7, 8, 9});
    ExpectNear(m.TransformPoint(Vec3d::Zero), Vec3d(7, 8, 9), 0.0);
    ExpectNear(m.TransformVector(Vec3d(1, 2, 3)), Vec3d(1, 2, 3), 0.0);
}

TEST(Matrix4Test, ProductAppliesTheRightOperandFirst)
{
    const Mat4d turn = Mat4d::Rotation(Vec3d::ZAxis, kPi / 2);
    const Mat4d move = Mat4d::Translation({5, 0, 0});
    // Moving first gives (6, 0, 0), which turns to (0, 6, 0). Turning first gives (0, 1, 0), which
    // moves to (5, 1, 0).
    ExpectNear((turn * move).TransformPoint({1, 0, 0}), Vec3d(0, 6, 0), 1e-12);
    ExpectNear((move * turn).TransformPoint({1, 0, 0}), Vec3d(5, 1, 0), 1e-12);
}

// --- Inverse ---------------------------------------------------------------------------

std::vector<Mat4d> RegularMatrices()
{
    // Scaling by 0.001 on three axes gives a determinant of 1e-9, so a coarse absolute threshold
    // on the determinant would wrongly class these matrices as singular.
    return {
        Mat4d::Translation({1, -2, 3}),
        Mat4d::Rotation(XLine<double>({1, 2, 3}, {0, 1, 1}), 0.9),
        Mat4d::Scale({0.001, 0.001, 0.001}, {10, 0, 0}),
        Mat4d::Translation({1000, 2000, 3000}) * Mat4d::Scale({0.001, 0.001, 0.001}, Vec3d::Zero),
        Mat4d::Translation({5, 6, 7}) * Mat4d::Rotation(Vec3d(1, 2, 3), -1.2) * Mat4d::Scale({2, 3, 4}, Vec3d::Zero),
    };
}

TEST(Matrix4Test, InvertTimesMatrixIsTheIdentity)
{
    for (const Mat4d& m : RegularMatrices()) {
        Mat4d inverse = m;
        ASSERT_TRUE(inverse.Invert());
        // The tolerance is wider here because the inverse of the small scale with the large
        // translation has entries up to 3000 / 0.001 = 3e6, and rounding errors grow with them.
        ExpectNear(inverse * m, Mat4d(), 1e-8);
        ExpectNear(m * inverse, Mat4d(), 1e-8);
        ExpectNear(m.inverted(), inverse, 0.0);
    }
    ExpectNear(Mat4d::Translation({1, 2, 3}).inverted(), Mat4d::Translation({-1, -2, -3}), 1e-15);
}

TEST(Matrix4Test, InvertOfASingularMatrixFailsAndKeepsIt)
{
    Mat4d zero;
    for (int k = 0; k < 16; ++k)
        zero.data()[k] = 0;
    // The zero factor empties the y column, so the determinant is 0 although the matrix still has
    // a translation and two good axes.
    Mat4d flat = Mat4d::Scale({1, 0, 1}, {2, 2, 2});
    Mat4d nan;
    // NaN compares false with everything, so a plain test for a determinant equal to 0 would let
    // this matrix through.
    nan(1, 1) = std::nan("");
    for (const Mat4d& m : {zero, flat, nan}) {
        Mat4d copy = m;
        EXPECT_FALSE(copy.Invert());
        // A comparison of bytes lets the NaN entry match itself, which a comparison of values
        // would not.
        EXPECT_EQ(std::memcmp(copy.data(), m.data(), sizeof(double) * 16), 0);
        // inverted() has no success flag; on failure it returns the matrix unchanged.
        EXPECT_EQ(std::memcmp(m.inverted().data(), m.data(), sizeof(double) * 16), 0);
    }
}

TEST(Matrix4Test, IsEqualHonoursTolerance)
{
    const Mat4f a = Mat4f::Translation({1, 2, 3});
    const Mat4f b = Mat4f::Translation({1, 2, 3.0005f});
    // The matrices differ by 0.0005 in one entry, which lies between the two tolerances.
    EXPECT_TRUE(a.IsEqual(b, 0.001f));
    EXPECT_FALSE(a.IsEqual(b, 0.0001f));
}

// --- Conversions to the row-vector matrix ------------------------------------------------

Mat4f SomePlacement()
{
    // Rotation, unequal scale and translation together make the matrix unsymmetric, so a
    // conversion that transposed it would be noticed.
    return Mat4f::Translation({10, -20, 30}) * Mat4f::Rotation(Vec3f(1, 2, 2), 0.8f)
           * Mat4f::Scale({2, 1, 0.5f}, {1, 1, 1});
}

TEST(Matrix4Test, SharesMemoryLayoutWithADevMatrix)
{
    const Mat4f m = SomePlacement();
    const ADevMatrix converted = m;
    EXPECT_EQ(std::memcmp(converted.data(), m.data(), sizeof(float) * 16), 0);
    // M41 to M43 form the last row, where a row-vector matrix keeps its translation.
    EXPECT_EQ(converted.M41, m.data()[12]);
    EXPECT_EQ(converted.M43, m.data()[14]);
    const Mat4f back(converted);
    EXPECT_EQ(std::memcmp(back.data(), m.data(), sizeof(float) * 16), 0);
    const Hwx::mat4<float> plain = m;
    EXPECT_EQ(std::memcmp(plain.m, m.data(), sizeof(float) * 16), 0);
}

TEST(Matrix4Test, TransformPointAgreesWithRowVectorMatrix)
{
    const Mat4f m = SomePlacement();
    const ADevMatrix rowVectors = m;
    for (const Vec3f& p : {Vec3f(0, 0, 0), Vec3f(1, 2, 3), Vec3f(-4, 0.5f, 8)}) {
        ExpectNear(m.TransformPoint(p), Vec3f(rowVectors.TransformPoint(p)), 1e-4);
        ExpectNear(m.TransformVector(p), Vec3f(rowVectors.TransformVector(p)), 1e-4);
    }
}

TEST(Matrix4Test, ProductMatchesMultiplyWithSwappedOperands)
{
    const Mat4f a = Mat4f::Rotation(Vec3f::ZAxis, 0.5f);
    const Mat4f b = Mat4f::Translation({3, 4, 5}) * Mat4f::Scale({2, 2, 2}, Vec3f::Zero);
    // Row vectors meet the left operand first, so a * b, which applies b first, is Multiply(b, a).
    const ADevMatrix expected = ADevMatrix::Multiply(ADevMatrix(b), ADevMatrix(a));
    EXPECT_TRUE(Mat4f(expected).IsEqual(a * b, 1e-5f));
    // The two matrices do not commute, so the unswapped product must differ; otherwise the check
    // above could not tell the orders apart.
    EXPECT_FALSE(Mat4f(ADevMatrix::Multiply(ADevMatrix(a), ADevMatrix(b))).IsEqual(a * b, 1e-3f));
}

// --- Quaternions -------------------------------------------------------------------------

struct QuaternionCase {
    Vec3d axis;
    double angle;
};

class Matrix4QuaternionTest : public testing::TestWithParam<QuaternionCase> {};

TEST_P(Matrix4QuaternionTest, RoundTripsThroughTheQuaternion)
{
    const Mat4d rotation = Mat4d::Rotation(GetParam().axis, GetParam().angle);
    const Quaternion<double> q = rotation.ToMatrix3().ToQuaternion();
    EXPECT_NEAR(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z, 1.0, 1e-12);
    Mat4d rebuilt = Mat4d::Translation({1, 2, 3});
    rebuilt.FromQuaternion(q);
    Mat4d expected = rotation;
    expected.overrideTranslation({1, 2, 3}); // FromQuaternion keeps the translation
    ExpectNear(rebuilt, expected, 1e-12);
}

// The half turn and the turn just short of -pi, where w is about 0.0005, are the hard rows: a
// conversion that divides by w fails or loses precision there.
INSTANTIATE_TEST_SUITE_P(Table, Matrix4QuaternionTest,
                         testing::Values(QuaternionCase{Vec3d::XAxis, 0.0}, QuaternionCase{Vec3d::XAxis, 0.3},
                                         QuaternionCase{Vec3d::ZAxis, kPi / 2}, QuaternionCase{{1, -2, 3}, 2.5},
                                         QuaternionCase{Vec3d::YAxis, kPi}, // w = 0
                                         QuaternionCase{{1, 1, 0}, -kPi + 1e-3}));

TEST(Matrix4Test, QuaternionIsHamiltonWithNonNegativeW)
{
    const Quaternion<double> q = Mat4d::Rotation(Vec3d::ZAxis, kPi / 2).ToMatrix3().ToQuaternion();
    // A quarter turn has w = cos(pi / 4) and z = sin(pi / 4), both sqrt(0.5). As q and -q describe
    // the same rotation, keeping w non-negative settles the sign, and the reverse turn shows up as
    // a negative z.
    EXPECT_NEAR(q.w, std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(q.x, 0, 1e-12);
    EXPECT_NEAR(q.y, 0, 1e-12);
    EXPECT_NEAR(q.z, std::sqrt(0.5), 1e-12);
    const Quaternion<double> negativeTurn = Mat4d::Rotation(Vec3d::ZAxis, -kPi / 2).ToMatrix3().ToQuaternion();
    EXPECT_NEAR(negativeTurn.z, -std::sqrt(0.5), 1e-12);
}

} // namespace
