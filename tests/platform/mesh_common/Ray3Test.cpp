/*
 * Checks nearestProjectedPointTo, which takes the point where a ray meets a circle's plane and
 * moves it radially onto the circle. Named rows cover hits inside and outside the circle, as well
 * as rays that miss the plane or hit the centre, where there is no radial direction. Every result
 * must also lie one radius from the centre.
 */
#include "TestHelpers.h"

#include <Mavix/Objects/Ray3.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace Mavix::Objects;
using MeshCommonTest::ExpectNear;

using Vec3d = Vector3<double>;

namespace {

struct ProjectionCase {
    std::string name;
    Vec3d origin, direction;
    Vec3d centre, normal;
    double radius;
    Vec3d expected;
};

class NearestProjectedPointTest : public testing::TestWithParam<ProjectionCase> {};

TEST_P(NearestProjectedPointTest, ProjectsThePlaneHitOntoTheCircle)
{
    const ProjectionCase& c = GetParam();
    // The direction is normalised here so that rows can use plain vectors such as (0, 2, -1). The
    // circle's normal is passed on as it is, because one row tests a normal of length 7.
    const Ray3<double> ray{c.origin, c.direction.normalized()};
    const Vec3d point = ray.nearestProjectedPointTo(Circle3<double>(c.centre, c.normal, c.radius));
    ExpectNear(point, c.expected, 1e-12);
    EXPECT_NEAR((point - c.centre).length(), c.radius, 1e-12);
}

// The hit (1, 1, 0) has length sqrt(2); stretched to radius 2 it becomes (sqrt(2), sqrt(2), 0).
const double kRootTwo = std::sqrt(2.0);

// In oblique_hit the ray reaches (0, -3, 3) + 3 * (0, 2, -1) = (0, 3, 0), which is pulled in to
// (0, 1, 0). In pointing_away the origin (1, 0, 5) drops onto the plane as (1, 0, 0) and moves out
// to (2, 0, 0).
INSTANTIATE_TEST_SUITE_P(
    Table, NearestProjectedPointTest,
    testing::Values(ProjectionCase{"outside_hit", {3, 0, 5}, {0, 0, -1}, Vec3d::Zero, Vec3d::ZAxis, 2, {2, 0, 0}},
                    ProjectionCase{
                        "inside_hit", {1, 1, 10}, {0, 0, -1}, Vec3d::Zero, Vec3d::ZAxis, 2, {kRootTwo, kRootTwo, 0}},
                    ProjectionCase{"oblique_hit", {0, -3, 3}, {0, 2, -1}, Vec3d::Zero, Vec3d::ZAxis, 1, {0, 1, 0}},
                    ProjectionCase{"unnormalised_normal", {3, 0, 5}, {0, 0, -1}, Vec3d::Zero, {0, 0, -7}, 2, {2, 0, 0}},
                    ProjectionCase{"offset_circle", {0, 0, 3}, {1, 0, 0}, {10, 0, 0}, Vec3d::XAxis, 1, {10, 0, 1}},
                    // Hits the centre: centre + radius . perpendicular of the normal (Y for the Z axis).
                    ProjectionCase{"through_centre", {0, -5, 5}, {0, 1, -1}, Vec3d::Zero, Vec3d::ZAxis, 2, {0, 2, 0}},
                    // Parallel to the plane: the ray's point nearest the centre, (0, 1, 3).
                    ProjectionCase{"parallel", {-5, 1, 3}, {1, 0, 0}, Vec3d::Zero, Vec3d::ZAxis, 2, {0, 2, 0}},
                    // Pointing away from the plane: the nearest point of the ray is its origin.
                    ProjectionCase{"pointing_away", {1, 0, 5}, {0, 0, 1}, Vec3d::Zero, Vec3d::ZAxis, 2, {2, 0, 0}}),
    [](const testing::TestParamInfo<ProjectionCase>& info) { return info.param.name; });

} // namespace
