// Where the camera goes under simulated drags and wheel steps of the camera
// tools on the bunny, in perspective and orthographic projection.
#include "CameraToolTestSupport.h"

#include <ui_toolkit/tools/Orbit.h>
#include <ui_toolkit/tools/Pan.h>
#include <ui_toolkit/tools/Zoom.h>

#include <QCursor>

#include <cmath>

using namespace CameraToolTest;
using Kvl::UiToolkit::Orbit;
using Kvl::UiToolkit::Pan;
using Kvl::UiToolkit::Zoom;

namespace {

// Pixels over the bunny and over the empty background of the framed view.
const QPoint kOnBunny(300, 250);
const QPoint kBackground(20, 20);

class CameraToolGeometryTest : public ::testing::TestWithParam<bool>, public BunnyViewFixture {
protected:
    void SetUp() override { setUpView(GetParam()); }
    void TearDown() override { tearDownView(); }

    // A drag of the tool from `from` to `to` in steps of at most 5 pixels.
    template<typename Tool>
    void drag(Tool& tool, const QPoint& from, const QPoint& to, Qt::MouseButton button,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QMouseEvent press = Press(from.x(), from.y(), button, modifiers);
        ASSERT_TRUE(tool.mousePress(&press));
        const QPoint delta = to - from;
        const int steps = std::max(1, (std::max(std::abs(delta.x()), std::abs(delta.y())) + 4) / 5);
        for (int i = 1; i <= steps; ++i) {
            const QPoint at = from + delta * i / steps;
            QMouseEvent move = Move(at.x(), at.y(), button, modifiers);
            tool.mouseMove(&move);
        }
        QMouseEvent release = Release(to.x(), to.y(), button, modifiers);
        EXPECT_TRUE(tool.mouseRelease(&release));
    }

    void orbitOverThePole();

    Vec3d viewDirection() const { return camera()->getViewDirection().toDouble(); }
    Vec3d target() const { return camera()->getTargetPoint().toDouble(); }
    Vec3d eye() const { return camera()->getEyePosition().toDouble(); }
};

TEST_P(CameraToolGeometryTest, PanKeepsTheGrabbedSurfacePointUnderThePointer)
{
    Vec3d grabbed;
    ASSERT_TRUE(surfaceAt(kOnBunny.x(), kOnBunny.y(), grabbed));
    // A pivot well behind the bunny: the grab, not the pivot, sets the depth of the drag.
    camera()->setPivotPoint(target() + viewDirection() * 0.5 * (target() - eye()).length());
    Pan pan(view.get());
    pan.activate();
    const QPoint to = kOnBunny + QPoint(90, -60);
    drag(pan, kOnBunny, to, Qt::MiddleButton);
    ExpectUnderPixel(pixelOf(grabbed), to.x(), to.y());
}

TEST_P(CameraToolGeometryTest, OrbitTurnsAboutThePickedSurfacePointWhichStaysPut)
{
    Vec3d picked;
    ASSERT_TRUE(surfaceAt(kOnBunny.x(), kOnBunny.y(), picked));
    const Vec3d eyeBefore = eye();
    // The pointer has moved on since the press, as it has when a held-back right press arrives.
    QCursor::setPos(view->mapToGlobal(kOnBunny + QPoint(-40, 30)));
    Orbit orbit(view.get());
    orbit.activate();
    drag(orbit, kOnBunny, kOnBunny + QPoint(60, 35), Qt::RightButton);
    const Vec3d pivot = camera()->getPivotPoint().toDouble();
    EXPECT_LT((pivot - picked).length(), 1e-3 * (eyeBefore - picked).length());
    EXPECT_GT((eye() - eyeBefore).length(), 0.1 * (eyeBefore - picked).length()); // it turned
    ExpectUnderPixel(pixelOf(picked), kOnBunny.x(), kOnBunny.y());
    // A rigid turn: the eye keeps its distance from the pivot.
    EXPECT_NEAR((eye() - pivot).length(), (eyeBefore - pivot).length(), 1e-3 * (eyeBefore - pivot).length());
}

// Dragging far past straight above the model goes on smoothly: no step of the
// drag turns the view or its up by much more than the drag itself.
TEST_P(CameraToolGeometryTest, OrbitOverThePoleDoesNotFlip)
{
    for (const bool lockedUp : {false, true}) {
        SCOPED_TRACE(lockedUp ? "up locked" : "up free");
        camera()->fitToScene(1.0f, Vec3d(0, 0, 0), true);
        camera()->setLockUpVector(lockedUp);
        orbitOverThePole();
    }
}

void CameraToolGeometryTest::orbitOverThePole()
{
    Orbit orbit(view.get());
    orbit.activate();
    QMouseEvent press = Press(kOnBunny.x(), kOnBunny.y(), Qt::RightButton);
    ASSERT_TRUE(orbit.mousePress(&press));
    Vec3d lastView = viewDirection();
    Vec3d lastUp = camera()->getUpVector().toDouble().normalized();
    double largest = 0;
    for (int dy = 10; dy <= 500; dy += 10) { // 0.4 degrees a pixel: 200 degrees in all
        QMouseEvent move = Move(kOnBunny.x(), kOnBunny.y() + dy, Qt::RightButton);
        orbit.mouseMove(&move);
        const Vec3d nowView = viewDirection();
        const Vec3d nowUp = camera()->getUpVector().toDouble().normalized();
        largest = std::max({largest, std::acos(std::clamp(nowView.dot(lastView), -1.0, 1.0)),
                            std::acos(std::clamp(nowUp.dot(lastUp), -1.0, 1.0))});
        lastView = nowView;
        lastUp = nowUp;
    }
    QMouseEvent release = Release(kOnBunny.x(), kOnBunny.y() + 500, Qt::RightButton);
    orbit.mouseRelease(&release);
    const double stepRadians = 10 * 0.4 * M_PI / 180.0;
    EXPECT_LT(largest, 1.5 * stepRadians);
}

TEST_P(CameraToolGeometryTest, WheelStepZoomsTowardsTheSurfacePointUnderTheCursor)
{
    Vec3d under;
    ASSERT_TRUE(surfaceAt(kOnBunny.x(), kOnBunny.y(), under));
    const double distanceBefore = (eye() - under).length();
    const double heightBefore = camera()->cameraParameters().orthoHeight;
    Zoom zoom(view.get());
    zoom.activate();
    QWheelEvent step = Wheel(kOnBunny.x(), kOnBunny.y(), QPoint(0, 120));
    EXPECT_TRUE(zoom.mouseWheel(&step));
    ExpectUnderPixel(pixelOf(under), kOnBunny.x(), kOnBunny.y());
    if (GetParam())
        EXPECT_LT((eye() - under).length(), distanceBefore);
    else
        EXPECT_LT(camera()->cameraParameters().orthoHeight, heightBefore);
    zoom.endOperation();
}

TEST_P(CameraToolGeometryTest, WheelStepOverTheBackgroundKeepsThePivotPlanePointUnderTheCursor)
{
    const Vec3d under = planePointAt(kBackground.x(), kBackground.y(), camera()->getPivotPoint().toDouble());
    Zoom zoom(view.get());
    zoom.activate();
    QWheelEvent step = Wheel(kBackground.x(), kBackground.y(), QPoint(0, -120));
    zoom.mouseWheel(&step);
    ExpectUnderPixel(pixelOf(under), kBackground.x(), kBackground.y());
    zoom.endOperation();
}

// A locked pivot is where a wheel zoom aims, wherever the pointer is.
TEST_P(CameraToolGeometryTest, WheelStepWithALockedPivotZoomsTowardsThePivot)
{
    Vec3d locked;
    ASSERT_TRUE(surfaceAt(kOnBunny.x(), kOnBunny.y(), locked));
    const QPointF lockedPixel = pixelOf(locked);
    Zoom zoom(view.get());
    zoom.activate();
    zoom.lockPivotPoint(locked);
    QWheelEvent step = Wheel(kBackground.x(), kBackground.y(), QPoint(0, 120));
    zoom.mouseWheel(&step);
    EXPECT_NEAR(pixelOf(locked).x(), lockedPixel.x(), 1.0);
    EXPECT_NEAR(pixelOf(locked).y(), lockedPixel.y(), 1.0);
    zoom.endOperation();
}

TEST_P(CameraToolGeometryTest, OrbitWithALockedPivotTurnsAboutTheLockedPoint)
{
    const Vec3d locked = target() + Vec3d(0.01, 0.0, 0.0);
    Orbit orbit(view.get());
    orbit.activate();
    orbit.lockPivotPoint(locked);
    const QPointF before = pixelOf(locked);
    drag(orbit, kOnBunny, kOnBunny + QPoint(-50, 20), Qt::RightButton);
    EXPECT_LT((camera()->getPivotPoint().toDouble() - locked).length(), 1e-4);
    EXPECT_NEAR(pixelOf(locked).x(), before.x(), 1.0);
    EXPECT_NEAR(pixelOf(locked).y(), before.y(), 1.0);
    // Unlocked, the next press picks its pivot again.
    orbit.unlockPivotPoint();
    Vec3d picked;
    ASSERT_TRUE(surfaceAt(kOnBunny.x(), kOnBunny.y(), picked));
    QMouseEvent press = Press(kOnBunny.x(), kOnBunny.y(), Qt::RightButton);
    orbit.mousePress(&press);
    EXPECT_LT((camera()->getPivotPoint().toDouble() - picked).length(), 1e-3);
}

// Alt looks around: the eye stays where it is.
TEST_P(CameraToolGeometryTest, OrbitWithAltLooksAroundFromTheEye)
{
    const Vec3d eyeBefore = eye();
    const Vec3d viewBefore = viewDirection();
    Orbit orbit(view.get());
    orbit.activate();
    drag(orbit, kOnBunny, kOnBunny + QPoint(40, 0), Qt::RightButton, Qt::AltModifier);
    EXPECT_LT((eye() - eyeBefore).length(), 1e-4 * (target() - eyeBefore).length());
    EXPECT_LT(viewDirection().dot(viewBefore), 0.9999);
}

// With the pivot behind the eye, or on it, a plane through the pivot would
// turn the pan backwards or swallow it, and aim the zoom behind the camera.
struct PivotDepthCase {
    const char* name;
    double depthShare; // of the eye-target distance, along the view
};

void PrintTo(const PivotDepthCase& c, std::ostream* out)
{
    *out << c.name;
}

class PivotBehindTheEyeTest : public ::testing::TestWithParam<PivotDepthCase>, public BunnyViewFixture {
protected:
    void SetUp() override
    {
        setUpView(true);
        const Vec3d eye = camera()->getEyePosition().toDouble();
        const Vec3d target = camera()->getTargetPoint().toDouble();
        camera()->setPivotPoint(eye + (target - eye) * GetParam().depthShare);
    }
    void TearDown() override { tearDownView(); }
};

TEST_P(PivotBehindTheEyeTest, PanOverTheBackgroundFollowsThePointer)
{
    const Vec3d grabbed = planePointAt(kBackground.x(), kBackground.y(), camera()->getTargetPoint().toDouble());
    Pan pan(view.get());
    pan.activate();
    const QPoint to = kBackground + QPoint(60, 40);
    QMouseEvent press = Press(kBackground.x(), kBackground.y(), Qt::MiddleButton);
    ASSERT_TRUE(pan.mousePress(&press));
    QMouseEvent move = Move(to.x(), to.y(), Qt::MiddleButton);
    EXPECT_TRUE(pan.mouseMove(&move));
    QMouseEvent release = Release(to.x(), to.y(), Qt::MiddleButton);
    pan.mouseRelease(&release);
    ExpectUnderPixel(pixelOf(grabbed), to.x(), to.y());
}

TEST_P(PivotBehindTheEyeTest, WheelZoomOverTheBackgroundGoesForward)
{
    const Vec3d eyeBefore = camera()->getEyePosition().toDouble();
    const Vec3d viewBefore = camera()->getViewDirection().toDouble();
    Zoom zoom(view.get());
    zoom.activate();
    QWheelEvent step = Wheel(kBackground.x(), kBackground.y(), QPoint(0, 120));
    zoom.mouseWheel(&step);
    EXPECT_GT((camera()->getEyePosition().toDouble() - eyeBefore).dot(viewBefore), 0.0);
    zoom.endOperation();
}

INSTANTIATE_TEST_SUITE_P(Pivots, PivotBehindTheEyeTest,
                         ::testing::Values(PivotDepthCase{"Behind", -1.0}, PivotDepthCase{"AtTheEye", 0.0}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

INSTANTIATE_TEST_SUITE_P(Projections, CameraToolGeometryTest, ::testing::Values(true, false),
                         [](const auto& info) { return std::string(info.param ? "Perspective" : "Orthographic"); });
