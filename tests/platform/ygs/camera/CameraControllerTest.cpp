/*
 * Drives a CameraController through its public calls and compares the eye, target, matrices, clip
 * planes and change broadcasts with values the tests work out themselves. The fixture supplies a
 * camera with a set view size; a test that needs geometry hangs a SceneWithModel on it, and one
 * that needs to count changes attaches a recording observer. Changes are made first and read back
 * through getters or cameraParameters(), so a test depends on the order of its own calls. Fitting
 * runs over a table of cases, and a last test without a camera checks vector conversions.
 */
#include "CameraTestSupport.h"
#include "camera/CameraMath.h"

#include <Mavix/Graphics/GraphicsUtils.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <array>

using namespace Mavix::Graphics;
using namespace CameraTest;

namespace {

// GoogleTest builds a new fixture for each test, so no pose, scene or observer carries over from
// one test to the next.
class CameraControllerTest : public ::testing::Test {
protected:
    void SetUp() override { camera.setViewSize(kViewWidth, kViewHeight); }
    // Observers go first, then the queue is drained, so that a delivery still waiting for an
    // asynchronous observer runs while the camera member exists. The camera is destroyed after
    // this method has returned.
    void TearDown() override
    {
        camera.removeAllObservers();
        DrainMainQueue();
    }

    // Registers for delivery inside the changing call (the false), so a test can look at the
    // records right after it. The test keeps the returned pointer to read them.
    std::shared_ptr<RecordingObserver> observe()
    {
        auto observer = std::make_shared<RecordingObserver>();
        camera.addObserver(observer, false);
        return observer;
    }

    // Eye to target, not eye to pivot: the two differ once a test moves the pivot. The subtraction
    // is done in float, which is why comparisons with it allow 1e-4 or 1e-5.
    double distance() const { return (camera.getTargetPoint() - camera.getEyePosition()).length(); }

    CameraController camera;
};

TEST_F(CameraControllerTest, StartsInPerspectiveLookingAtTheOriginFromMinusYWithZUp)
{
    EXPECT_TRUE(camera.isPerspectiveProjection());
    // The angle is in radians and spans the whole height of the view; tests below use its half, 20
    // degrees, to get from distance to height.
    EXPECT_NEAR(camera.getFieldOfView(), 40.0 * M_PI / 180.0, 1e-6);
    EXPECT_EQ(camera.getTargetPoint(), Vec3f(0, 0, 0));
    const Vec3f eye = camera.getEyePosition();
    // The sign of y is what counts here; the default distance itself is left open.
    EXPECT_LT(eye.y, 0.0f);
    EXPECT_EQ(eye.x, 0.0f);
    EXPECT_EQ(eye.z, 0.0f);
    EXPECT_EQ(camera.getUpVector(), Vec3f(0, 0, 1));
    EXPECT_EQ(camera.getViewDirection(), Vec3f(0, 1, 0));
    EXPECT_EQ(camera.getVerticalAxis(), Vec3f(0, 0, 1));
    // Right is view cross up: (0, 1, 0) x (0, 0, 1) = (1, 0, 0), so the axes form a right-handed
    // frame.
    EXPECT_EQ(camera.getHorizontalAxis(), Vec3f(1, 0, 0));
    EXPECT_EQ(camera.getViewAxis(), camera.getViewDirection());
}

TEST_F(CameraControllerTest, MatricesAreThoseOfTheCameraMathsForBothProjections)
{
    SceneWithModel s;
    camera.setScene(s.scene.get());
    for (bool perspective : {true, false}) {
        camera.setPerspectiveProjection(perspective);
        float nearPlane = 0;
        float farPlane = 0;
        // Read again after each switch, because the planes may depend on the projection: a
        // perspective near plane has to stay positive, an orthographic one does not.
        camera.getClipPlanes(nearPlane, farPlane);
        const float aspect = float(kViewWidth) / kViewHeight;
        double width = 0;
        double height = 0;
        camera.getViewExtents(width, height);
        // Perspective takes an angle and Orthographic a visible height, so the height comes from
        // getViewExtents. Both take the aspect as width over height.
        const CameraMath::Matrix4f projection =
            perspective ? CameraMath::Perspective(camera.getFieldOfView(), aspect, nearPlane, farPlane)
                        : CameraMath::Orthographic(float(height), aspect, nearPlane, farPlane);
        // The tolerance of 0 demands equal floats. A controller that reached the same matrix by
        // another formula, or rounded at another step, could fail here.
        EXPECT_TRUE(camera.getProjectionMatrix().IsEqual(projection, 0.0f)) << perspective;
        EXPECT_TRUE(camera.getViewMatrix().IsEqual(
            CameraMath::LookAt(camera.getEyePosition(), camera.getTargetPoint(), camera.getUpVector()), 0.0f));
    }
}

// Near and far hold the scene's whole bounding sphere, wherever the eye is.
TEST_F(CameraControllerTest, ClipPlanesHoldTheSceneSphere)
{
    SceneWithModel s;
    camera.setScene(s.scene.get());
    const Hwx::Objects::SBox3 bounds = s.scene->getBounds();
    const Vec3d centre(bounds.Center());
    // Half the box diagonal is the radius of the sphere through the eight corners.
    const double radius = (Vec3d(bounds.Max) - Vec3d(bounds.Min)).length() / 2;
    for (double eyeDistance : {40.0, 3.0}) {
        for (bool perspective : {true, false}) {
            Vistrel::CameraParameters p = camera.cameraParameters();
            p.perspective = perspective;
            p.target = Vistrel::Vector3(centre.x, centre.y, centre.z);
            // The eye stands straight before the centre on the -Y side, so the sphere reaches from
            // depth eyeDistance - radius to eyeDistance + radius. With a radius of 5 and the eye
            // at 40, that is 35 to 45.
            p.eye = Vistrel::Vector3(centre.x, centre.y - eyeDistance, centre.z);
            camera.setCameraParameters(p);
            float nearPlane = 0;
            float farPlane = 0;
            camera.getClipPlanes(nearPlane, farPlane);
            EXPECT_GE(farPlane, eyeDistance + radius);
            EXPECT_GT(farPlane, nearPlane);
            // A perspective projection divides by depth and cannot start at or behind the eye.
            if (perspective) {
                EXPECT_GT(nearPlane, 0.0f);
            }
            // With the eye inside the sphere the front of the sphere lies behind it: radius 5 at
            // distance 3 gives -2. An orthographic near plane can go there, a perspective one
            // cannot, so that combination is left out.
            if (!perspective || eyeDistance > radius) {
                EXPECT_LE(nearPlane, eyeDistance - radius);
            }
        }
    }
    // Starts from the camera the last pass left, orthographic and 3 from the centre. Explicit
    // planes have to come back as given instead of being fitted to the sphere.
    Vistrel::CameraParameters fixed = camera.cameraParameters();
    fixed.nearPlane = 2;
    fixed.farPlane = 50;
    camera.setCameraParameters(fixed);
    float nearPlane = 0;
    float farPlane = 0;
    camera.getClipPlanes(nearPlane, farPlane);
    EXPECT_EQ(nearPlane, 2.0f);
    EXPECT_EQ(farPlane, 50.0f);
}

TEST_F(CameraControllerTest, CameraInfoDescribesTheCurrentCamera)
{
    // 800 by 400 gives an aspect of exactly 2, so the ratio below can be compared without a
    // tolerance.
    camera.setViewSize(800, 400);
    const Mavix::Objects::CameraInfo info = camera.cameraInfo();
    // The pose maps camera to world and is thus the inverse of the view matrix. Its fourth column
    // is the eye position, which the next checks read component by component.
    EXPECT_TRUE(info.getPose().IsEqual(camera.getViewMatrix().inverted(), 1e-6f));
    const Vec3f eye = camera.getEyePosition();
    EXPECT_NEAR(info.getPose()(0, 3), eye.x, 1e-5);
    EXPECT_NEAR(info.getPose()(1, 3), eye.y, 1e-5);
    EXPECT_NEAR(info.getPose()(2, 3), eye.z, 1e-5);
    EXPECT_EQ(info.getImageWidth(), 800.0f);
    EXPECT_EQ(info.getImageHeight(), 400.0f);
    EXPECT_EQ(info.getAspectRatio(), 2.0f);
    EXPECT_EQ(info.getFieldOfView(), camera.getFieldOfView());
    EXPECT_TRUE(info.isPerspective());
    EXPECT_NEAR(info.getTargetDistance(), distance(), 1e-5);
    float nearPlane = 0;
    float farPlane = 0;
    camera.getClipPlanes(nearPlane, farPlane);
    EXPECT_EQ(info.getNear(), nearPlane);
    EXPECT_EQ(info.getFar(), farPlane);
}

TEST_F(CameraControllerTest, FieldOfViewAndExtentsFollowTheAspect)
{
    camera.setViewSize(800, 400);
    double horizontal = 0;
    double vertical = 0;
    camera.getFieldOfView(horizontal, vertical);
    // This overload answers in degrees, while the one without arguments gives radians.
    EXPECT_NEAR(vertical, 40.0, 1e-4);
    // M_PI / 360 halves the angle and turns it into radians in one step. The aspect scales the
    // tangents, not the angles: tan 20° = 0.364 doubles to 0.728, which makes about 72.1 degrees
    // across rather than 80.
    EXPECT_NEAR(std::tan(horizontal * M_PI / 360.0), 2.0 * std::tan(20.0 * M_PI / 180.0), 1e-6);
    double width = 0;
    double height = 0;
    camera.getViewExtents(width, height);
    // The extents are measured at the target's depth, where half the height is distance times the
    // tangent of half the angle.
    EXPECT_NEAR(height, 2.0 * distance() * std::tan(20.0 * M_PI / 180.0), 1e-5);
    EXPECT_NEAR(width, 2.0 * height, 1e-9);
}

// Switching projection keeps the visible height at the target.
TEST_F(CameraControllerTest, ProjectionSwitchKeepsTheVisibleHeight)
{
    double width = 0;
    double before = 0;
    camera.getViewExtents(width, before);
    // Attached after the first reading and before the first switch, so the counts below cover the
    // switches alone.
    auto observer = observe();
    camera.setPerspectiveProjection(false);
    EXPECT_FALSE(camera.isPerspectiveProjection());
    double orthographic = 0;
    camera.getViewExtents(width, orthographic);
    EXPECT_NEAR(orthographic, before, 1e-6);
    EXPECT_NEAR(camera.cameraInfo().getOrthoHeight(), before, 1e-4);
    // Asking for the projection already in force is no change, so the count stays at 1.
    camera.setPerspectiveProjection(false);
    EXPECT_EQ(observer->changes.size(), 1u);
    camera.setPerspectiveProjection(true);
    double after = 0;
    camera.getViewExtents(width, after);
    // The way back has to restore the height too; otherwise switching to and fro would slowly zoom
    // the view.
    EXPECT_NEAR(after, before, 1e-6);
    EXPECT_EQ(observer->changes.size(), 2u);
}

TEST_F(CameraControllerTest, OrientCameraLooksAtTheFrontKeepingTargetAndDistance)
{
    // Target and eye are 10 apart and away from the origin, so a turn about the origin instead of
    // the target would show.
    Vistrel::CameraParameters p = camera.cameraParameters();
    p.target = Vistrel::Vector3(1, 2, 3);
    p.eye = Vistrel::Vector3(1, -8, 3);
    camera.setCameraParameters(p);
    const double before = distance();
    struct Orientation {
        Vec3f up, front;
    };
    // Each up is perpendicular to its front, so the vertical axis can match it exactly. The last
    // front has length 1.41 and checks that length does not matter: the view becomes (-0.707,
    // -0.707, 0).
    const Orientation orientations[] = {
        {{0, 0, 1}, {0, -1, 0}}, {{0, 1, 0}, {0, 0, 1}}, {{1, 0, 0}, {0, 0, -1}}, {{0, 0, 1}, {1, 1, 0}}};
    for (const Orientation& o : orientations) {
        camera.orientCamera(o.up, o.front);
        // The front is the side of the model that faces the viewer, so the camera looks along its
        // negative.
        ExpectNear(camera.getViewDirection().toDouble(), -o.front.normalized().toDouble(), 1e-6, "view");
        ExpectNear(camera.getVerticalAxis().toDouble(), o.up.toDouble(), 1e-6, "up");
        EXPECT_EQ(camera.getTargetPoint(), Vec3f(1, 2, 3));
        EXPECT_NEAR(distance(), before, 1e-5);
    }
}

TEST_F(CameraControllerTest, UpdateToWorldTurnsToWorldUpAndFront)
{
    // Turned away first, because a new camera already has the world orientation and the call would
    // have nothing to do.
    camera.orientCamera(Vec3f(1, 0, 0), Vec3f(0, 0, 1));
    const double before = distance();
    camera.updateToWorld();
    ExpectNear(camera.getUpVector().toDouble(), Vec3d(0, 0, 1), 1e-9);
    ExpectNear(camera.getViewDirection().toDouble(), Vec3d(0, 1, 0), 1e-6);
    EXPECT_NEAR(distance(), before, 1e-5);
}

// One fit: the projection and view size it runs with, and the two arguments that decide where the
// camera looks afterwards.
struct FitCase {
    const char* name;
    bool perspective;
    int width, height;
    // A zero vector stands for "no direction given". Other vectors need not have unit length, as
    // (1, 1, -1) shows.
    Vec3d direction;
    // Turns the view to the UCS front when no direction is given. A given direction wins, which
    // orthographic_given_direction checks by setting both.
    bool resetView;
};

// The 300 by 700 views make the width the tighter extent, so a fit that looked at the height alone
// would cut the model off at the sides.
const FitCase kFitCases[] = {
    {"perspective_kept_direction", true, 640, 480, {}, false},
    {"perspective_reset", true, 640, 480, {}, true},
    {"perspective_given_direction", true, 640, 480, {1, 1, -1}, false},
    {"perspective_portrait_reset", true, 300, 700, {}, true},
    {"orthographic_kept_direction", false, 640, 480, {}, false},
    {"orthographic_reset", false, 640, 480, {}, true},
    {"orthographic_given_direction", false, 640, 480, {-2, 0.5, 1}, true},
    {"orthographic_portrait_given_direction", false, 300, 700, {0, 0, -1}, false},
};

class FitToSceneTest : public CameraControllerTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(FitToSceneTest, PutsEveryBoundCornerInsideTheView)
{
    const FitCase& c = GetParam();
    SceneWithModel s;
    camera.setScene(s.scene.get());
    // Size and projection are set before the fit because its result depends on both.
    camera.setViewSize(c.width, c.height);
    camera.setPerspectiveProjection(c.perspective);
    camera.orientCamera(Vec3f(0, 1, 1), Vec3f(1, -1, 1)); // a view that only "kept" keeps
    // This is -(1, -1, 1) / √3, which equals neither the reset view nor a direction in the table,
    // so a kept view cannot be mistaken for another outcome.
    const Vec3f keptView = camera.getViewDirection();
    const float factor = 0.8f;
    camera.fitToScene(factor, c.direction, c.resetView);

    const Mavix::Objects::Box<double> box = s.model->getBoundingBox();
    ExpectNear(camera.getTargetPoint().toDouble(), box.center(), 1e-5, "target");
    // The pivot moves to the centre together with the target, so a following orbit goes round the
    // model.
    ExpectNear(camera.getPivotPoint().toDouble(), box.center(), 1e-5, "pivot");
    // Starts with the weakest rule, keeping the view, and lets a reset or a given direction
    // replace it; the direction is tested first because it outranks the reset.
    Vec3d expectedView = keptView.toDouble();
    if (c.direction.lengthSquared() > 0)
        expectedView = c.direction.normalized();
    else if (c.resetView)
        expectedView = Vec3d(0, 1, 0); // looking at the UCS front (0, -1, 0)
    ExpectNear(camera.getViewDirection().toDouble(), expectedView, 1e-5, "view");

    const CameraMath::Matrix4f view = camera.getViewMatrix();
    const CameraMath::Matrix4f projection = camera.getProjectionMatrix();
    for (int corner = 0; corner < 8; ++corner) {
        // Bits 0, 1 and 2 choose the maximum in x, y and z: corner 5, binary 101, is (max x, min
        // y, max z).
        const Vec3d point(corner & 1 ? box.max.x : box.min.x, corner & 2 ? box.max.y : box.min.y,
                          corner & 4 ? box.max.z : box.min.z);
        double x = 0;
        double y = 0;
        double depth = 0;
        ASSERT_TRUE(CameraMath::ProjectToPixel(view, projection, float(c.width), float(c.height), point, x, y, &depth));
        EXPECT_GE(x, 0.0) << corner;
        EXPECT_LE(x, c.width) << corner;
        EXPECT_GE(y, 0.0) << corner;
        EXPECT_LE(y, c.height) << corner;
        // Visible depths run from 0 at the near plane to 1 at the far one. Staying strictly
        // between them means the fit has left no corner cut off by a clip plane.
        EXPECT_GT(depth, 0.0) << corner;
        EXPECT_LT(depth, 1.0) << corner;
    }

    // The sphere fills `factor` of the smaller extent.
    const double radius = (box.max - box.min).length() / 2;
    double width = 0;
    double height = 0;
    camera.getViewExtents(width, height);
    if (c.perspective) {
        // Half the angle of the tighter side. At 640 by 480 that is the vertical 20 degrees; at
        // 300 by 700 it is atan(0.364 * 300 / 700), about 8.9 degrees.
        const double half = std::min(double(camera.getFieldOfView()) / 2,
                                     std::atan(std::tan(camera.getFieldOfView() / 2.0) * c.width / c.height));
        // The view's edge touches the sphere as a tangent, so the sine belongs here and not the
        // tangent function. With half = 20 degrees and factor 0.8 the eye stands about 3.65 radii
        // away.
        EXPECT_NEAR(distance(), radius / (factor * std::sin(half)), 1e-4);
    } else {
        // Without perspective the distance does not affect the size; the smaller extent itself
        // becomes the diameter over the factor, 2.5 radii at 0.8.
        EXPECT_NEAR(std::min(width, height), 2 * radius / factor, 1e-6);
    }
}

// The case name becomes part of the test name, so it has to be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, FitToSceneTest, ::testing::ValuesIn(kFitCases),
                         [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

TEST_F(CameraControllerTest, FitToSceneWithoutASceneFramesTheUnitBox)
{
    camera.fitToScene(1.0f, Vec3d(), true);
    EXPECT_EQ(camera.getTargetPoint(), Vec3f(0, 0, 0));
    // A unit box about the origin has a bounding radius of √3 / 2 = 0.866, and 0.866 / sin 20°
    // gives 2.53. Using the vertical half angle presumes a view at least as wide as it is high.
    EXPECT_NEAR(distance(), (std::sqrt(3.0) / 2) / std::sin(20.0 * M_PI / 180.0), 1e-4);
}

TEST_F(CameraControllerTest, RotateAroundAxisKeepsTheEyePivotDistance)
{
    SceneWithModel s;
    camera.setScene(s.scene.get());
    camera.fitToScene(1.0f, Vec3d(), true);
    const Vec3d pivot(3, -1, 2);
    // Set after the fit, which would put the pivot back on the centre. The point lies off the
    // target, so an orbit about the target would change the measured distance.
    camera.setPivotPoint(pivot);
    const double before = (camera.getEyePosition().toDouble() - pivot).length();
    const Vec3f initialEye = camera.getEyePosition();
    // The turns add up, but each is compared with the first distance, so drift would show as well.
    // (1, 2, 3) is not of unit length and must not stretch the orbit.
    for (const Vec3f& axis : {Vec3f(0, 0, 1), Vec3f(1, 0, 0), Vec3f(1, 2, 3)}) {
        camera.rotateAroundAxis(axis, 0.7);
        EXPECT_NEAR((camera.getEyePosition().toDouble() - pivot).length(), before, 1e-4);
        ExpectNear(camera.getPivotPoint().toDouble(), pivot, 1e-6);
    }
    // Without this check a rotation that did nothing would pass the distance tests above.
    EXPECT_GT((camera.getEyePosition() - initialEye).length(), 0.1f);

    // A half turn about the vertical axis through the pivot puts the eye opposite.
    camera.fitToScene(1.0f, Vec3d(), true);
    const Vec3d target = camera.getTargetPoint().toDouble();
    const Vec3d eye = camera.getEyePosition().toDouble();
    camera.rotateAroundAxis(Vec3f(0, 0, 1), M_PI);
    // A half turn about z mirrors x and y through the pivot and leaves z alone: an eye at (0, -5,
    // 1) with the target (0, 0, 1) goes to (0, 5, 1).
    ExpectNear(camera.getEyePosition().toDouble(), Vec3d(2 * target.x - eye.x, 2 * target.y - eye.y, eye.z), 1e-4);
}

TEST_F(CameraControllerTest, LockedUpKeepsTheUpVectorDuringOrbits)
{
    camera.setLockUpVector(true);
    camera.rotateAroundAxis(Vec3f(1, 0, 0), 0.3);
    // The orbit about x tilts the view, yet the locked up vector stays exactly as it was.
    EXPECT_EQ(camera.getUpVector(), Vec3f(0, 0, 1));
    camera.setLockUpVector(false);
    camera.rotateAroundAxis(Vec3f(1, 0, 0), 0.3);
    // Unlocked, the up vector turns along: 0.3 radians move its tip by 2 sin 0.15, about 0.3, well
    // over the limit.
    EXPECT_GT((camera.getUpVector() - Vec3f(0, 0, 1)).length(), 0.1f);
}

TEST_F(CameraControllerTest, TurnAboutAxisTurnsAQuarterAboutTheTarget)
{
    const Vec3f target = camera.getTargetPoint();
    const Vec3f view = camera.getViewDirection();
    const Vec3f up = camera.getVerticalAxis();
    const Vec3f right = camera.getHorizontalAxis();
    camera.turnAboutAxis(0); // vertical: the view turns onto the old right or left
    // The absolute value leaves open which way the quarter turn goes.
    EXPECT_NEAR(std::fabs(camera.getViewDirection().dot(right)), 1.0f, 1e-5f);
    EXPECT_EQ(camera.getTargetPoint(), target);
    camera.turnAboutAxis(2); // view axis: a roll
    EXPECT_NEAR(std::fabs(camera.getVerticalAxis().dot(up)), 0.0f, 1e-5f);
    // Still at a right angle to the first view, so the roll has kept the direction that turn 0
    // gave it.
    EXPECT_NEAR(std::fabs(camera.getViewDirection().dot(view)), 0.0f, 1e-5f);
    const Vistrel::CameraParameters before = camera.cameraParameters();
    // An index that names no axis has to leave the parameters exactly as they are.
    camera.turnAboutAxis(3);
    EXPECT_EQ(camera.cameraParameters(), before);
}

// One synchronous broadcast per change, with the values before and after; none without a change.
TEST_F(CameraControllerTest, BroadcastsEachChangeOnceInsideTheCall)
{
    auto observer = observe();
    // A call on the camera and whether it has to cause one broadcast or none.
    struct Step {
        const char* name;
        std::function<void(CameraController&)> run;
        bool changes;
    };
    // The steps share one camera and depend on their order: "orient again", "same pivot" and "fit
    // again" are no change because the step before, or an earlier one, has set the same state, and
    // "world" needs the turn before it to have something to undo.
    const std::vector<Step> steps = {
        {"orient", [](CameraController& c) { c.orientCamera(Vec3f(0, 0, 1), Vec3f(1, 0, 0)); }, true},
        {"orient again", [](CameraController& c) { c.orientCamera(Vec3f(0, 0, 1), Vec3f(1, 0, 0)); }, false},
        {"pivot", [](CameraController& c) { c.setPivotPoint(Vec3d(1, 1, 1)); }, true},
        {"same pivot", [](CameraController& c) { c.setPivotPoint(Vec3d(1, 1, 1)); }, false},
        {"rotate", [](CameraController& c) { c.rotateAroundAxis(Vec3f(0, 0, 1), 0.5); }, true},
        {"zero rotation axis", [](CameraController& c) { c.rotateAroundAxis(Vec3f(), 0.5); }, false},
        {"projection", [](CameraController& c) { c.setPerspectiveProjection(false); }, true},
        {"fit", [](CameraController& c) { c.fitToScene(1.0f, Vec3d(), true); }, true},
        {"fit again", [](CameraController& c) { c.fitToScene(1.0f, Vec3d(), true); }, false},
        {"turn", [](CameraController& c) { c.turnAboutAxis(1); }, true},
        {"world", [](CameraController& c) { c.updateToWorld(); }, true},
        {"non-finite pivot", [](CameraController& c) { c.setPivotPoint(Vec3d(NAN, 0, 0)); }, false},
    };
    for (const Step& step : steps) {
        const Vistrel::CameraParameters before = camera.cameraParameters();
        observer->changes.clear();
        step.run(camera);
        // An assertion that stops the test, because the checks below read changes[0].
        ASSERT_EQ(observer->changes.size(), step.changes ? 1u : 0u) << step.name;
        if (step.changes) {
            EXPECT_EQ(observer->changes[0].previous, before) << step.name;
            EXPECT_EQ(observer->changes[0].current, camera.cameraParameters()) << step.name;
            EXPECT_NE(observer->changes[0].current, before) << step.name;
        }
    }
}

TEST_F(CameraControllerTest, AsynchronousObserversHearTheChangeLaterOnTheMainQueue)
{
    auto later = std::make_shared<RecordingObserver>();
    camera.addObserver(later, true);
    const Vistrel::CameraParameters before = camera.cameraParameters();
    camera.setPivotPoint(Vec3d(0, 0, 2));
    // Nothing may arrive inside the call; the delivery waits until the main queue is drained.
    EXPECT_TRUE(later->changes.empty());
    DrainMainQueue();
    ASSERT_EQ(later->changes.size(), 1u);
    EXPECT_EQ(later->changes[0].previous, before);
    EXPECT_EQ(later->changes[0].current, camera.cameraParameters());
}

TEST_F(CameraControllerTest, SetCameraParametersAppliesAndRefusesWhatMakesNoCamera)
{
    auto observer = observe();
    Vistrel::CameraParameters p = camera.cameraParameters();
    p.eye = Vistrel::Vector3(5, 5, 5);
    p.pivot = Vistrel::Vector3(1, 0, 0);
    p.fieldOfView = 0.5;
    camera.setCameraParameters(p);
    EXPECT_EQ(camera.cameraParameters(), p);
    EXPECT_EQ(camera.getPivotPoint(), Vec3f(1, 0, 0));
    EXPECT_EQ(observer->changes.size(), 1u);

    // Four copies of an accepted camera with one field spoiled in each, so a refusal can be put
    // down to that field: an infinite eye, a zero angle, an eye on the target, which leaves no
    // view direction, and a negative height.
    std::vector<Vistrel::CameraParameters> refused(4, p);
    refused[0].eye.x = INFINITY;
    refused[1].fieldOfView = 0;
    refused[2].eye = refused[2].target;
    refused[3].orthoHeight = -1;
    for (const Vistrel::CameraParameters& bad : refused)
        camera.setCameraParameters(bad);
    // A refused set is dropped as a whole and tells no observer, so the count remains that of the
    // one accepted change.
    EXPECT_EQ(camera.cameraParameters(), p);
    EXPECT_EQ(observer->changes.size(), 1u);
}

// The matrix places the eye and the distance places the target in front of it: an eye at z = 10
// with distance 4 looks at z = 6.
Mavix::Objects::ShotParameters ShotLookingDownFrom(const Vec3f& eye, float distance, float duration)
{
    // Camera to world: looking along -Z (world down) with +Y up.
    Mavix::Objects::ShotParameters shot;
    shot.matrix = Mavix::Objects::Matrix4<float>::Translation(eye);
    shot.distance = distance;
    shot.duration = duration;
    return shot;
}

TEST_F(CameraControllerTest, MoveToShotWithoutDurationJumps)
{
    auto observer = observe();
    camera.moveToShot(ShotLookingDownFrom(Vec3f(1, 2, 10), 4.0f, 0.0f));
    // The jump is complete when the call returns, in a single broadcast and without help from the
    // event loop.
    EXPECT_EQ(observer->changes.size(), 1u);
    ExpectNear(camera.getEyePosition().toDouble(), Vec3d(1, 2, 10), 1e-6);
    ExpectNear(camera.getTargetPoint().toDouble(), Vec3d(1, 2, 6), 1e-6);
    ExpectNear(camera.getVerticalAxis().toDouble(), Vec3d(0, 1, 0), 1e-6);
}

TEST_F(CameraControllerTest, MoveToShotAnimatesThenArrives)
{
    auto observer = observe();
    camera.moveToShot(ShotLookingDownFrom(Vec3f(1, 2, 10), 4.0f, 0.2f));
    EXPECT_GT((camera.getEyePosition() - Vec3f(1, 2, 10)).length(), 1.0f); // not there at once
    QElapsedTimer clock;
    clock.start();
    // The animation moves on while events are processed, so the test has to run the event loop
    // itself. The limit of 2000 ms turns an animation that does not arrive into a failure instead
    // of a hang.
    while (clock.elapsed() < 2000 && (camera.getEyePosition() - Vec3f(1, 2, 10)).length() > 1e-4f)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ExpectNear(camera.getEyePosition().toDouble(), Vec3d(1, 2, 10), 1e-4);
    ExpectNear(camera.getTargetPoint().toDouble(), Vec3d(1, 2, 6), 1e-4);
    // How many steps are reported depends on timing, so the test asks for at least one.
    EXPECT_FALSE(observer->changes.empty());
}

// Each conversion keeps every component in its place.
TEST(GraphicsUtils, ConversionsCarryEachComponentToItsPlace)
{
    // The three values are exact in float as well as in double, so they can be compared without a
    // tolerance, and they differ in size and sign, so a swapped component shows.
    EXPECT_EQ(Utils::Double3ToVector3d(Hwx::vec3<double>(1.5, -2.25, 3.125)), Vec3d(1.5, -2.25, 3.125));
    EXPECT_EQ(Utils::Vector3fToVector3(Vec3f(1.5f, -2.25f, 3.125f)), Vistrel::Vector3(1.5, -2.25, 3.125));
    EXPECT_EQ(Utils::Vector3ToVector3d(Vistrel::Vector3(1.5, -2.25, 3.125)), Vec3d(1.5, -2.25, 3.125));
    const Hwx::float3 f = Utils::Vector3ToFloat3(Vistrel::Vector3(1.5, -2.25, 3.125));
    EXPECT_EQ(f.x, 1.5f);
    EXPECT_EQ(f.y, -2.25f);
    EXPECT_EQ(f.z, 3.125f);
}

} // namespace
