// The trackball vector under the pointer and the camera frame, without a view.
#include <ui_toolkit/tools/TransformTool.h>

#include <gtest/gtest.h>

#include <QSize>

#include <cmath>

namespace {

using Vec3f = Mavix::Objects::Vector3<float>;

// The using declarations make these two functions public here, and the tests call them through the
// class name, so both have to stay static. No tool and no view is ever built.
class TransformMath : public Kvl::UiToolkit::TransformTool {
public:
    using TransformTool::computeViewTransform;
    using TransformTool::mapToSphere;
};

struct SphereCase {
    const char* name;
    QPointF position; // the press is at the centre of a 640 x 480 view
    Vec3f expected;
};

class TrackballVector : public ::testing::TestWithParam<SphereCase> {};

// The ball is a unit sphere, so besides the three components the length is checked: a result past
// the rim must still lie on the sphere.
TEST_P(TrackballVector, FollowsTheBallFromThePressPoint)
{
    const SphereCase& c = GetParam();
    const Vec3f v = TransformMath::mapToSphere(QPointF(320, 240), c.position, 640, 480);
    EXPECT_NEAR(v.x, c.expected.x, 1e-5f);
    EXPECT_NEAR(v.y, c.expected.y, 1e-5f);
    EXPECT_NEAR(v.z, c.expected.z, 1e-5f);
    EXPECT_NEAR(v.length(), 1.0f, 1e-5f);
}

// Each offset from the press is divided by half the view's extent on its own axis, and y is
// flipped because widget y grows downwards. (384, 192) gives 64/320 = 0.2 and 48/240 = 0.2, which
// leaves z = sqrt(1 - 0.04 - 0.04). Past the rim x folds back and z turns negative: 800 gives
// 480/320 = 1.5, expected as 2 - 1.5 = 0.5. After two widths, 1280 pixels, the front comes round
// again.
INSTANTIATE_TEST_SUITE_P(
    Positions, TrackballVector,
    ::testing::Values(SphereCase{"AtThePress", {320, 240}, {0, 0, 1}},
                      SphereCase{"HalfTheWidthRightIsTheRim", {640, 240}, {1, 0, 0}},
                      SphereCase{"HalfTheWidthLeftIsTheOtherRim", {0, 240}, {-1, 0, 0}},
                      SphereCase{"HalfTheHeightUp", {320, 0}, {0, 1, 0}},
                      SphereCase{"HalfTheHeightDown", {320, 480}, {0, -1, 0}},
                      SphereCase{"TheWholeWidthIsTheBackPole", {960, 240}, {0, 0, -1}},
                      SphereCase{"OneAndAHalfWidthsIsTheFarRim", {1280, 240}, {-1, 0, 0}},
                      SphereCase{"TwoWidthsIsTheFrontAgain", {1600, 240}, {0, 0, 1}},
                      SphereCase{"ADiagonalStepOnTheFront", {384, 192}, {0.2f, 0.2f, std::sqrt(0.92f)}},
                      SphereCase{"PastTheRimOntoTheBack", {800, 240}, {0.5f, 0, -std::sqrt(0.75f)}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TrackballVectorEdge, AViewWithoutSizeGivesTheFrontPole)
{
    // One missing extent is enough, and negative ones count as missing. The pointer has moved by
    // (100, 50), so the front pole comes from the size and not from a drag of no length.
    for (const QSize size : {QSize(0, 480), QSize(640, 0), QSize(-1, -1)}) {
        const Vec3f v = TransformMath::mapToSphere(QPointF(0, 0), QPointF(100, 50), size.width(), size.height());
        EXPECT_EQ(v, Vec3f(0, 0, 1));
    }
}

Vec3f Apply(const Hwx::Objects::ADevMatrix& m, const Vec3f& p)
{
    return Vec3f(m.TransformPoint(p));
}

void ExpectNear(const Vec3f& seen, const Vec3f& expected)
{
    EXPECT_NEAR(seen.x, expected.x, 1e-5f);
    EXPECT_NEAR(seen.y, expected.y, 1e-5f);
    EXPECT_NEAR(seen.z, expected.z, 1e-5f);
}

TEST(CameraFrame, LookingDownMinusZWithYUpIsTheWorldFrameAtTheTarget)
{
    const Hwx::Objects::ADevMatrix m = TransformMath::computeViewTransform({0, 0, 5}, {0, 0, 0}, {0, 1, 0});
    ExpectNear(Apply(m, {1, 2, 3}), {1, 2, 3});
    // Eye and target are shifted together, so the axes stay those of the world and only the origin
    // moves: (2, 3, 4) - (1, 1, 1) = (1, 2, 3).
    const Hwx::Objects::ADevMatrix moved = TransformMath::computeViewTransform({1, 1, 6}, {1, 1, 1}, {0, 1, 0});
    ExpectNear(Apply(moved, {1, 1, 1}), {0, 0, 0});
    ExpectNear(Apply(moved, {2, 3, 4}), {1, 2, 3});
}

TEST(CameraFrame, MapsTheEyeOntoTheBackAxisAndUpOntoY)
{
    const Vec3f eye(5, 0, 0), target(1, 1, 1), up(0, 0, 1);
    const Hwx::Objects::ADevMatrix m = TransformMath::computeViewTransform(eye, target, up);
    ExpectNear(Apply(m, target), {0, 0, 0});
    ExpectNear(Apply(m, eye), {0, 0, (eye - target).length()});
    const Vec3f upSeen = Apply(m, target + up);
    // Up is not perpendicular to the view direction here: back is (4, -1, -1) before normalizing,
    // so up also has a part along z. Hence only its sign on y is checked, while x must be zero.
    EXPECT_NEAR(upSeen.x, 0.0f, 1e-5f);
    EXPECT_GT(upSeen.y, 0.0f);
    // Screen right is up x back.
    const Vec3f right = up.cross((eye - target).normalized()).normalized();
    ExpectNear(Apply(m, target + right), {1, 0, 0});
}

TEST(CameraFrame, UpAlongTheViewDirectionGivesTheIdentity)
{
    // With up along the view direction their cross product is zero and gives no right axis. The
    // second case shows that an opposed up of another length counts as parallel too.
    EXPECT_TRUE(TransformMath::computeViewTransform({0, 0, 5}, {0, 0, 0}, {0, 0, 1}).IsIdentity());
    EXPECT_TRUE(TransformMath::computeViewTransform({0, 0, 5}, {0, 0, 0}, {0, 0, -2}).IsIdentity());
}

} // namespace
