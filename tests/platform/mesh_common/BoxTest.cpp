/*
 * Checks Box<double> with a table of boxes, comparing emptiness, side lengths, centre and radius,
 * and then the conversion from the graphics SBox3. An empty box, whether default-built or inverted
 * on one axis, must report zero for all of these measures.
 */
#include "TestHelpers.h"

#include <Mavix/Objects/Box.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace Mavix::Objects;
using MeshCommonTest::ExpectNear;

using Vec3d = Vector3<double>;

namespace {

struct BoxCase {
    Box<double> box;
    bool empty;
    Vec3d lengths;
    Vec3d centre;
    // Half the space diagonal: sides 2, 4, 6 give sqrt(4 + 16 + 36) / 2 = sqrt(56) / 2.
    double radius;
};

TEST(BoxTest, MeasuresLengthsCentreAndRadius)
{
    const BoxCase cases[] = {
        {Box<double>({0, 0, 0}, {2, 4, 6}), false, {2, 4, 6}, {1, 2, 3}, std::sqrt(56.0) / 2},
        {Box<double>({-1, -1, -1}, {1, 1, 1}), false, {2, 2, 2}, {0, 0, 0}, std::sqrt(3.0)},
        {Box<double>({5, 5, 5}, {5, 5, 5}), false, {0, 0, 0}, {5, 5, 5}, 0}, // one point
        {Box<double>(), true, {0, 0, 0}, {0, 0, 0}, 0},
        {Box<double>({0, 2, 0}, {1, 1, 1}), true, {0, 0, 0}, {0, 0, 0}, 0}, // min > max in y
    };
    for (const BoxCase& c : cases) {
        EXPECT_EQ(c.box.isEmpty(), c.empty);
        ExpectNear(Vec3d(c.box.xLength(), c.box.yLength(), c.box.zLength()), c.lengths, 1e-15);
        ExpectNear(c.box.center(), c.centre, 1e-15);
        EXPECT_NEAR(c.box.radius(), c.radius, 1e-15);
    }
}

TEST(BoxTest, ConvertsFromTheGraphicsBox)
{
    const Box<double> box(Hwx::Objects::SBox3({-1, 0, 1}, {3, 4, 5}));
    EXPECT_EQ(box.min, Vec3d(-1, 0, 1));
    EXPECT_EQ(box.max, Vec3d(3, 4, 5));
    // A default SBox3 must arrive as an empty box, not as a single point at the origin.
    EXPECT_TRUE(Box<float>(Hwx::Objects::SBox3()).isEmpty());
}

} // namespace
