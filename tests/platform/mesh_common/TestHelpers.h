/*
 * Gives the tests a shared comparison with tolerance for vectors and matrices, and a value of pi.
 * The overloads check entry by entry with EXPECT_NEAR, so one call can report several differences
 * and the test carries on.
 */
#pragma once

#include <Mavix/Objects/Matrix3.h>
#include <Mavix/Objects/Matrix4.h>
#include <Mavix/Objects/Vector3.h>

#include <gtest/gtest.h>

namespace MeshCommonTest {

template<class T>
void ExpectNear(const Mavix::Objects::Vector3<T>& actual, const Mavix::Objects::Vector3<T>& expected,
                double tolerance = 1e-5)
{
    // Tolerance 0 asks for equal values, though 0.0 and -0.0 still match; a NaN fails at any
    // tolerance.
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

template<class T>
void ExpectNear(const Mavix::Objects::Matrix3<T>& actual, const Mavix::Objects::Matrix3<T>& expected,
                double tolerance = 1e-9)
{
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            EXPECT_NEAR(actual(row, col), expected(row, col), tolerance) << "(" << row << ", " << col << ")";
}

template<class T>
void ExpectNear(const Mavix::Objects::Matrix4<T>& actual, const Mavix::Objects::Matrix4<T>& expected,
                double tolerance = 1e-9)
{
    // Walks the entries in memory order, so a failure at entry 12 means row 0, column 3.
    for (int k = 0; k < 16; ++k)
        EXPECT_NEAR(actual.data()[k], expected.data()[k], tolerance) << "entry " << k;
}

constexpr double kPi = 3.14159265358979323846;

} // namespace MeshCommonTest
