/*
 * Checks Matrix3 against reference rotations built from sines and cosines. A table of angle
 * triples tests the composition order of FromEulerXYZ and a longer chain that runs from Matrix3
 * through a quaternion into a Matrix4 and back. Further tests cover the product with a vector and
 * the embedding in a Matrix4.
 */
#include "TestHelpers.h"

#include <Mavix/Objects/Matrix3.h>
#include <Mavix/Objects/Matrix4.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace Mavix::Objects;
using MeshCommonTest::ExpectNear;
using MeshCommonTest::kPi;

using Vec3d = Vector3<double>;
using Mat3d = Matrix3<double>;
using Mat4d = Matrix4<double>;

namespace {

// Single-axis rotations written out entry by entry, independent of the code under test.
Mat3d Rx(double a)
{
    // A default matrix is the identity, so the entries not written here already leave the x axis
    // fixed.
    Mat3d m;
    m(1, 1) = std::cos(a);
    m(1, 2) = -std::sin(a);
    m(2, 1) = std::sin(a);
    m(2, 2) = std::cos(a);
    return m;
}

Mat3d Ry(double b)
{
    Mat3d m;
    m(0, 0) = std::cos(b);
    m(0, 2) = std::sin(b);
    m(2, 0) = -std::sin(b);
    m(2, 2) = std::cos(b);
    return m;
}

Mat3d Rz(double c)
{
    Mat3d m;
    m(0, 0) = std::cos(c);
    m(0, 1) = -std::sin(c);
    m(1, 0) = std::sin(c);
    m(1, 1) = std::cos(c);
    return m;
}

Mat3d Diagonal(double a, double b, double c)
{
    Mat3d m;
    m(0, 0) = a;
    m(1, 1) = b;
    m(2, 2) = c;
    return m;
}

struct EulerCase {
    double a, b, c;
};

class Matrix3EulerTest : public testing::TestWithParam<EulerCase> {};

TEST_P(Matrix3EulerTest, FromEulerXYZIsRzRyRx)
{
    const EulerCase& e = GetParam();
    ExpectNear(Mat3d::FromEulerXYZ(e.a, e.b, e.c), Rz(e.c) * Ry(e.b) * Rx(e.a), 1e-12);
}

// The camera-frame construction: negated angles, transpose, quaternion, then
// the first two columns negated. It yields Rx(a) Ry(b) Rz(c) diag(-1, -1, 1).
TEST_P(Matrix3EulerTest, CameraFrameCompositeGivesTheFlippedInverseRotation)
{
    const EulerCase& e = GetParam();
    // FromEulerXYZ(-a, -b, -c) is Rz(-c) Ry(-b) Rx(-a). Transposing reverses the factors and
    // undoes the negated angles, which leaves Rx(a) Ry(b) Rz(c).
    const Mat3d m = Mat3d::FromEulerXYZ(-e.a, -e.b, -e.c).Transpose();
    Mat4d n;
    n.SetIdentity();
    n.FromQuaternion(m.ToQuaternion());
    // Negating two columns keeps the determinant at +1, so the result is still a rotation;
    // negating one or three would make it a reflection.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 2; ++col)
            n(row, col) = -n(row, col);
    const Mat3d r = n.ToMatrix3();
    ExpectNear(r, Rx(e.a) * Ry(e.b) * Rz(e.c) * Diagonal(-1, -1, 1), 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Table, Matrix3EulerTest,
                         testing::Values(EulerCase{0, 0, 0}, EulerCase{0.4, 0, 0}, EulerCase{0, 0.4, 0},
                                         EulerCase{0, 0, 0.4}, EulerCase{kPi / 6, kPi / 4, kPi / 3},
                                         EulerCase{-1.0, 2.0, -3.0}));

TEST(Matrix3Test, ZeroEulerCompositeIsDiagonalMinusOneMinusOneOne)
{
    // Negated zero angles are -0.0. Their sines and cosines are exact, so the whole chain must be
    // exact too and is compared with tolerance 0; a leftover -0.0 still equals 0.
    const Mat3d m = Mat3d::FromEulerXYZ(-0.0, -0.0, -0.0).Transpose();
    Mat4d n;
    n.SetIdentity();
    n.FromQuaternion(m.ToQuaternion());
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 2; ++col)
            n(row, col) = -n(row, col);
    ExpectNear(n.ToMatrix3(), Diagonal(-1, -1, 1), 0.0);
}

TEST(Matrix3Test, ProductWithVectorIsMatrixTimesColumn)
{
    Mat3d m;
    m(0, 1) = 2; // row 0 reads x + 2y
    ExpectNear(m ^ Vec3d(1, 1, 1), Vec3d(3, 1, 1), 0.0);
    // The transpose moves the 2 into row 1, which then reads 2x + y = 3.
    ExpectNear(m.Transpose() ^ Vec3d(1, 1, 1), Vec3d(1, 3, 1), 0.0);
}

TEST(Matrix3Test, ToMatrix4PlacesTheBlockWithoutTranslation)
{
    const Mat3d r = Rz(0.3) * Rx(1.1);
    const Mat4d m = r.ToMatrix4();
    ExpectNear(m.ToMatrix3(), r, 0.0);
    // Entries 12 to 14 hold the translation.
    for (int k = 12; k < 15; ++k)
        EXPECT_EQ(m.data()[k], 0.0);
    EXPECT_EQ(m(3, 3), 1.0);
    EXPECT_EQ(m(3, 0), 0.0);
}

} // namespace
