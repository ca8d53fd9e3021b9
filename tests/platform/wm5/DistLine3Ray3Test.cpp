/*
 * Runs a table of line and ray pairs through the closest-point query and compares both points, the
 * distance and both parameters with the expected values. Each row becomes a test of its own, named
 * after the row. The rows include the degenerate inputs, where directions are parallel or zero and
 * the query still has to settle on one definite answer.
 */
#include <Wm5/DistLine3Ray3.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using V = Wm5::Vector3<double>;

// The parameters are lengths along the unit direction, not multiples of the direction as given. In
// the "skew" row the ray starts at y = -1 with direction (0, 5, 0) and comes nearest at y = 0, so
// its parameter is 1.0, not 0.2.
struct Case {
    const char* name;
    V lineOrigin, lineDirection, rayOrigin, rayDirection;
    double distance;
    V onLine, onRay;
    double lineParameter, rayParameter;
};

void ExpectNear(const V& actual, const V& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-9) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-9) << what;
}

// Where a parallel ray leaves many equally near pairs, the ray's origin is expected, with ray
// parameter 0. A zero direction turns the line or ray into its origin, with parameter 0.
const Case kCases[] = {
    // The line is the x axis throughout.
    {"skew", V(0, 0, 0), V(2, 0, 0), V(3, -1, 2), V(0, 5, 0), 2.0, V(3, 0, 0), V(3, 0, 2), 3.0, 1.0},
    {"intersecting", V(0, 0, 0), V(1, 0, 0), V(1, -1, -1), V(0, 1, 1), 0.0, V(1, 0, 0), V(1, 0, 0), 1.0,
     std::sqrt(2.0)},
    {"parallel", V(0, 0, 0), V(1, 0, 0), V(4, 0, 3), V(7, 0, 0), 3.0, V(4, 0, 0), V(4, 0, 3), 4.0, 0.0},
    {"antiparallel", V(0, 0, 0), V(1, 0, 0), V(-2, 1, 0), V(-3, 0, 0), 1.0, V(-2, 0, 0), V(-2, 1, 0), -2.0, 0.0},
    // The infinite ray would come nearest behind its origin, so its origin is used.
    {"ray pointing away", V(0, 0, 0), V(1, 0, 0), V(5, 0, 2), V(0, 0, 1), 2.0, V(5, 0, 0), V(5, 0, 2), 5.0, 0.0},
    {"zero line direction", V(1, 2, 3), V(0, 0, 0), V(1, 0, 0), V(0, 1, 0), 3.0, V(1, 2, 3), V(1, 2, 0), 0.0, 2.0},
    {"zero ray direction", V(0, 0, 0), V(1, 0, 0), V(2, 3, 4), V(0, 0, 0), 5.0, V(2, 0, 0), V(2, 3, 4), 2.0, 0.0},
    {"zero directions", V(1, 2, 3), V(0, 0, 0), V(1, 2, 7), V(0, 0, 0), 4.0, V(1, 2, 3), V(1, 2, 7), 0.0, 0.0},
};

class DistLine3Ray3Table : public ::testing::TestWithParam<Case> {};

TEST_P(DistLine3Ray3Table, ClosestPointsDistanceAndParameters)
{
    const Case& c = GetParam();
    Wm5::DistLine3Ray3<double> query(Wm5::Line3<double>(c.lineOrigin, c.lineDirection),
                                     Wm5::Ray3<double>(c.rayOrigin, c.rayDirection));
    // The points are there before the distance is asked for.
    ExpectNear(query.GetClosestPoint0(), c.onLine, "on the line");
    ExpectNear(query.GetClosestPoint1(), c.onRay, "on the ray");
    EXPECT_NEAR(query.GetSquared(), c.distance * c.distance, 1e-9);
    EXPECT_NEAR(query.Get(), c.distance, 1e-9);
    EXPECT_NEAR(query.GetLineParameter(), c.lineParameter, 1e-9);
    EXPECT_NEAR(query.GetRayParameter(), c.rayParameter, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, DistLine3Ray3Table, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // GoogleTest allows no blanks in a parameter name, so "ray pointing
                             // away" becomes "ray_pointing_away".
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 ch = ch == ' ' ? '_' : ch;
                             return name;
                         });

TEST(DistLine3Ray3, FloatGivesTheSameClosestPoints)
{
    // The "skew" row again with unit directions; the tolerance is wider because a float holds
    // about seven digits.
    Wm5::DistLine3Ray3<float> query(Wm5::Line3<float>(Wm5::Vector3<float>(0, 0, 0), Wm5::Vector3<float>(1, 0, 0)),
                                    Wm5::Ray3<float>(Wm5::Vector3<float>(3, -1, 2), Wm5::Vector3<float>(0, 1, 0)));
    EXPECT_NEAR(query.Get(), 2.0f, 1e-6f);
    EXPECT_NEAR(query.GetClosestPoint0().x, 3.0f, 1e-6f);
    EXPECT_NEAR(query.GetClosestPoint1().z, 2.0f, 1e-6f);
}

} // namespace
