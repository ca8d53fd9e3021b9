/*
 * Feeds mouse, wheel and key events to a CameraController and checks how the camera moves and
 * which operation events its observer hears. The fixture fits a scene before the observer is
 * attached, so records begin with the test's own actions. A table runs event lists through the
 * navigation modes and judges the parameters before and after by one signed measure. The other
 * tests look at exact amounts, the order of "began", "changed" and "ended", and the search for a
 * surface point, for which a simple picker replaces real geometry.
 */
#include "CameraTestSupport.h"

#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QWidget>

#include <functional>

using namespace Mavix::Graphics;
using namespace CameraTest;

namespace {

// A picker that sees the square |x|, |y| <= 1 of the plane z = 0, and counts its rays.
struct SquarePicker {
    // Leaves point untouched on a miss, so the return value has to be looked at first.
    bool operator()(const Mavix::Objects::Ray3<float>& ray, Vec3f& point)
    {
        // Counted before the tests below, so misses count as well.
        ++(*rays);
        // A ray parallel to the plane has no single crossing, and the division below would blow
        // up.
        if (std::fabs(ray.direction.z) < 1e-9f)
            return false;
        // Where the ray reaches z = 0: from z = 10 with direction (0, 0, -1) it is 10.
        const float t = -ray.origin.z / ray.direction.z;
        const Vec3f p = ray.origin + ray.direction * t;
        // A negative t is a crossing behind the ray's origin.
        if (t < 0 || std::fabs(p.x) > 1 || std::fabs(p.y) > 1)
            return false;
        point = p;
        return true;
    }
    // Shared, so that copies of the picker add to the same counter and a test can read through its
    // own member what the camera's calls have counted.
    std::shared_ptr<int> rays = std::make_shared<int>(0);
};

class CameraNavigationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        camera.setViewSize(kViewWidth, kViewHeight);
        camera.setScene(s.scene.get());
        camera.fitToScene(1.0f, Vec3d(), true);
        observer = std::make_shared<RecordingObserver>();
        // Comes after the fit, so that the fit's own change is not in the records.
        camera.addObserver(observer, false);
    }
    void TearDown() override
    {
        camera.removeAllObservers();
        DrainMainQueue();
    }

    // Looking straight down at the square picker's plane from z = 10.
    void lookDownAtTheSquare()
    {
        // Starts from the current parameters, so projection and field of view stay as the fit left
        // them.
        Vistrel::CameraParameters p = camera.cameraParameters();
        p.eye = Vistrel::Vector3(0, 0, 10);
        p.target = Vistrel::Vector3(0, 0, 0);
        p.pivot = p.target;
        // The view now runs along z, so the old up of z would be parallel to it; y takes its
        // place.
        p.up = Vistrel::Vector3(0, 1, 0);
        camera.setCameraParameters(p);
        camera.setSurfacePicker(picker);
    }

    // The view pixel of a world point.
    QPointF pixelOf(const Vec3d& point) const
    {
        double x = 0;
        double y = 0;
        camera.projectToScreen(point, x, y);
        return QPointF(x, y);
    }

    SceneWithModel s;
    CameraController camera;
    SquarePicker picker;
    std::shared_ptr<RecordingObserver> observer;
};

enum EEvent { ePress, eMove, eRelease, eDoubleClick, eWheel, eKey };

// x and y are view pixels. The value is the wheel delta for eWheel and the key code for eKey, and
// stays unused for the others.
struct Event {
    EEvent type;
    int x = 0, y = 0, value = 0;
};

using Measure = std::function<double(const Vistrel::CameraParameters& before, const Vistrel::CameraParameters& after)>;

Vec3d RightOf(const Vistrel::CameraParameters& p)
{
    // Normalised because up need not be perpendicular to the view, which would make the product
    // shorter than 1.
    return (ToVec(p.target) - ToVec(p.eye)).cross(ToVec(p.up)).normalized();
}

Vec3d ViewOf(const Vistrel::CameraParameters& p)
{
    return (ToVec(p.target) - ToVec(p.eye)).normalized();
}

double DistanceOf(const Vistrel::CameraParameters& p)
{
    return (ToVec(p.target) - ToVec(p.eye)).length();
}

// Movements are measured along the axes of the camera before the events, so a turn during the
// events does not alter the yardstick.
const Measure kEyeAlongRight = [](const auto& b, const auto& a) {
    return (ToVec(a.eye) - ToVec(b.eye)).dot(RightOf(b));
};
const Measure kEyeAlongUp = [](const auto& b, const auto& a) { return (ToVec(a.eye) - ToVec(b.eye)).dot(ToVec(b.up)); };
const Measure kEyeAlongView = [](const auto& b, const auto& a) { return (ToVec(a.eye) - ToVec(b.eye)).dot(ViewOf(b)); };
// A length has no sign, so this one serves the cases in which the eye has to stay put.
const Measure kEyeMoved = [](const auto& b, const auto& a) { return (ToVec(a.eye) - ToVec(b.eye)).length(); };
// Measured along world z and not along the camera's up, so a tilted view does not matter.
const Measure kEyeHeight = [](const auto& b, const auto& a) { return a.eye.z - b.eye.z; };
const Measure kDistance = [](const auto& b, const auto& a) { return DistanceOf(a) - DistanceOf(b); };
// Needs no subtraction: the old view is perpendicular to its own right, so the value starts at 0
// and is positive after a turn to the right.
const Measure kViewAlongRight = [](const auto& b, const auto& a) { return ViewOf(a).dot(RightOf(b)); };
const Measure kFieldOfView = [](const auto& b, const auto& a) { return a.fieldOfView - b.fieldOfView; };
const Measure kOrthoHeight = [](const auto& b, const auto& a) { return a.orthoHeight - b.orthoHeight; };

// A mode, the events to send in it and the direction in which one measured quantity has to go.
// Amounts are left to the separate tests.
struct NavigationCase {
    const char* name;
    int mode;
    bool perspective;
    bool alternate;
    std::vector<Event> events;
    Measure measure;
    int sign; // of the measure; 0: no change at all
};

// Two moves, so that the steps of a drag have to add up. View y grows downwards, so kDragUp goes
// from 240 to 220.
const std::vector<Event> kDragRight = {{ePress, 320, 240}, {eMove, 330, 240}, {eMove, 345, 240}, {eRelease, 345, 240}};
const std::vector<Event> kDragDown = {{ePress, 320, 240}, {eMove, 320, 260}, {eRelease, 320, 260}};
const std::vector<Event> kDragUp = {{ePress, 320, 240}, {eMove, 320, 220}, {eRelease, 320, 220}};
// 120 is one notch of a usual mouse wheel; the -360 in the table is three notches back.
const std::vector<Event> kWheelForward = {{eWheel, 320, 240, 120}};
const std::vector<Event> kDoubleClickCentre = {{eDoubleClick, 320, 240}};

// The signs follow what the user sees. In a pan the scene goes with the pointer, so dragging right
// moves the camera left and gives -1; in look mode the view itself turns right and gives 1. The
// window zoom drags a 40 by 40 square about (320, 240), much smaller than the view, so the camera
// comes closer.
const NavigationCase kNavigationCases[] = {
    {"none_drag", 0, true, false, kDragRight, kEyeMoved, 0},
    {"none_wheel", 0, true, false, kWheelForward, kEyeMoved, 0},
    {"unused_drag", 3, true, false, kDragRight, kEyeMoved, 0},
    {"pan_right_moves_the_camera_left", 1, true, false, kDragRight, kEyeAlongRight, -1},
    {"pan_up_moves_the_camera_down", 1, false, false, kDragUp, kEyeAlongUp, -1},
    {"orbit_right", 2, true, false, kDragRight, kEyeAlongRight, -1},
    {"orbit_down_goes_over_the_top", 2, true, false, kDragDown, kEyeAlongUp, 1},
    {"trackball_right", 2, true, true, kDragRight, kEyeAlongRight, -1},
    {"zoom_wheel_forward_approaches", 4, true, false, kWheelForward, kDistance, -1},
    {"zoom_wheel_back_retreats", 4, true, false, {{eWheel, 100, 100, -360}}, kDistance, 1},
    {"zoom_orthographic_narrows", 4, false, false, kWheelForward, kOrthoHeight, -1},
    {"first_person_click_halves_the_distance", 5, true, false, kDoubleClickCentre, kDistance, -1},
    {"first_person_click_ignores_the_wheel", 5, true, false, kWheelForward, kEyeMoved, 0},
    {"hover_rises", 6, true, false, kWheelForward, kEyeHeight, 1},
    {"hover_sinks", 6, true, false, {{eWheel, 0, 0, -120}}, kEyeHeight, -1},
    {"look_at_wheel_narrows_the_view", 7, true, false, kWheelForward, kFieldOfView, -1},
    {"look_at_click_turns_keeping_the_eye", 7, true, false, {{eDoubleClick, 600, 240}}, kViewAlongRight, 1},
    {"zoom_through_forward", 8, true, false, kWheelForward, kEyeAlongView, 1},
    {"window_zoom_fills_the_view",
     9,
     true,
     false,
     {{ePress, 300, 220}, {eMove, 310, 230}, {eMove, 340, 260}, {eRelease, 340, 260}},
     kDistance,
     -1},
    {"look_right", 10, true, false, kDragRight, kViewAlongRight, 1},
    {"look_keeps_the_eye", 10, true, false, kDragRight, kEyeMoved, 0},
    {"first_person_drag_up_walks_forward", 11, true, false, kDragUp, kEyeAlongView, 1},
    {"first_person_key_w", 11, true, false, {{eKey, 0, 0, Qt::Key_W}}, kEyeAlongView, 1},
    {"first_person_key_down", 11, true, false, {{eKey, 0, 0, Qt::Key_Down}}, kEyeAlongView, -1},
    {"first_person_key_a", 11, true, false, {{eKey, 0, 0, Qt::Key_A}}, kEyeAlongRight, -1},
    {"first_person_key_right", 11, true, false, {{eKey, 0, 0, Qt::Key_Right}}, kEyeAlongRight, 1},
    {"first_person_key_page_up", 11, true, false, {{eKey, 0, 0, Qt::Key_PageUp}}, kEyeHeight, 1},
    {"first_person_key_e", 11, true, false, {{eKey, 0, 0, Qt::Key_E}}, kEyeHeight, -1},
    {"first_person_other_key", 11, true, false, {{eKey, 0, 0, Qt::Key_X}}, kEyeMoved, 0},
};

class NavigationTable : public CameraNavigationTest, public ::testing::WithParamInterface<NavigationCase> {};

TEST_P(NavigationTable, EventsChangeTheCameraTheWayTheModeMeans)
{
    const NavigationCase& c = GetParam();
    camera.setPerspectiveProjection(c.perspective);
    camera.setAlternateOrbit(c.alternate);
    camera.setNavigationMode(c.mode);
    // Taken after the projection and mode are set, so their own changes are not measured as
    // navigation.
    const Vistrel::CameraParameters before = camera.cameraParameters();
    bool anyHandled = false;
    for (const Event& e : c.events) {
        switch (e.type) {
        case ePress: anyHandled |= camera.handleMousePress(e.x, e.y); break;
        case eMove: anyHandled |= camera.handleMouseMove(e.x, e.y); break;
        // A release returns nothing and so cannot add to anyHandled.
        case eRelease: camera.handleMouseRelease(e.x, e.y); break;
        case eDoubleClick: anyHandled |= camera.handleMouseDoubleClick(e.x, e.y); break;
        case eWheel: anyHandled |= camera.handleMouseWheel(e.x, e.y, e.value); break;
        case eKey: anyHandled |= camera.handleKeyPress(e.value); break;
        }
    }
    const double change = c.measure(before, camera.cameraParameters());
    if (c.sign == 0) {
        EXPECT_NEAR(change, 0.0, 1e-9);
    } else {
        EXPECT_TRUE(anyHandled);
        // Multiplying by the sign turns the wanted direction positive: a change of -0.3 with sign
        // -1 gives 0.3. The small limit keeps rounding noise from passing as movement.
        EXPECT_GT(change * c.sign, 1e-6) << change;
    }
    // A sign of 0 alone does not mean that the events were ignored: look_keeps_the_eye turns the
    // view. Modes 0 and 3 have to refuse the events altogether, so that the caller can use them
    // otherwise.
    if (c.mode == 0 || c.mode == 3) {
        EXPECT_FALSE(anyHandled);
        EXPECT_TRUE(observer->events.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, NavigationTable, ::testing::ValuesIn(kNavigationCases),
                         [](const ::testing::TestParamInfo<NavigationCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(CameraNavigationTest, ModeNoneHandlesNothing)
{
    camera.setNavigationMode(0);
    EXPECT_FALSE(camera.handleMousePress(10, 10));
    EXPECT_FALSE(camera.handleMouseMove(20, 20));
    camera.handleMouseRelease(20, 20);
    EXPECT_FALSE(camera.handleMouseDoubleClick(20, 20));
    EXPECT_FALSE(camera.handleMouseWheel(20, 20, 120));
    EXPECT_FALSE(camera.handleKeyPress(Qt::Key_W));
    EXPECT_TRUE(observer->events.empty());
}

// Panning keeps the point under the press, at the pivot's depth, under the pointer.
TEST_F(CameraNavigationTest, PanKeepsThePivotPlanePointUnderThePointer)
{
    const Vec3d pivot = camera.getPivotPoint().toDouble();
    camera.setNavigationMode(1);
    ASSERT_TRUE(camera.handleMousePress(200, 150));
    Mavix::Objects::Ray3<float> ray;
    // An event at pixel 200 stands for the pixel's centre, 200.5; the checks at the end use the
    // same half pixel.
    ASSERT_TRUE(camera.rayThroughPixel(200.5f, 150.5f, ray));
    const Vec3d view = camera.getViewDirection().toDouble();
    // Cuts the ray with the plane through the pivot at right angles to the view. A point at
    // another depth would not stay under the pointer in perspective.
    const double t = (pivot - ray.origin.toDouble()).dot(view) / ray.direction.toDouble().dot(view);
    const Vec3d grabbed = ray.origin.toDouble() + ray.direction.toDouble() * t;
    camera.handleMouseMove(260, 190);
    camera.handleMouseMove(280, 230);
    camera.handleMouseRelease(280, 230);
    // Projected with the moved camera, the same world point has to appear where the pointer was
    // released.
    const QPointF now = pixelOf(grabbed);
    EXPECT_NEAR(now.x(), 280.5, 1e-2);
    EXPECT_NEAR(now.y(), 230.5, 1e-2);
}

TEST_F(CameraNavigationTest, OrbitTurnsFourTenthsOfADegreePerPixelAboutThePivot)
{
    const Vec3d pivot = camera.getPivotPoint().toDouble();
    const Vec3d before = camera.getEyePosition().toDouble() - pivot;
    camera.setNavigationMode(2);
    camera.handleMousePress(100, 100);
    // 100 pixels at 0.4 degrees make the 40 degrees expected below.
    camera.handleMouseMove(200, 100);
    camera.handleMouseRelease(200, 100);
    const Vec3d after = camera.getEyePosition().toDouble() - pivot;
    // About the UCS up (z): compare the turn of the eye's horizontal part.
    const double turned = std::atan2(before.x * after.y - before.y * after.x, before.x * after.x + before.y * after.y);
    EXPECT_NEAR(std::fabs(turned), 40.0 * M_PI / 180.0, 1e-4);
    // An orbit must not change how far the eye is from the pivot.
    EXPECT_NEAR(after.length(), before.length(), 1e-4);
}

TEST_F(CameraNavigationTest, DragTellsBeganAtTheFirstMoveAndEndedAtTheRelease)
{
    camera.setNavigationMode(2);
    camera.handleMousePress(100, 100);
    // A press alone is no operation yet, so a plain click reports nothing.
    EXPECT_TRUE(observer->events.empty());
    camera.handleMouseMove(110, 100);
    camera.handleMouseMove(120, 105);
    // The first move gives both "began" and "changed"; the second adds another "changed".
    EXPECT_EQ(observer->events, (std::vector<std::string>{"began", "changed", "changed"}));
    camera.handleMouseRelease(120, 105);
    EXPECT_EQ(observer->events.back(), "ended");
    // The release adds nothing but "ended".
    EXPECT_EQ(observer->events.size(), 4u);
}

TEST_F(CameraNavigationTest, ModeNoneEndsARunningOperation)
{
    camera.setNavigationMode(2);
    camera.handleMousePress(100, 100);
    camera.handleMouseMove(140, 100);
    // The button is still down here. Leaving the mode has to close the operation, or observers
    // would wait for an "ended" that no release brings.
    camera.setNavigationMode(0);
    EXPECT_EQ(observer->events, (std::vector<std::string>{"began", "changed", "ended"}));
}

TEST_F(CameraNavigationTest, WheelStepsEndTheOperationHalfASecondAfterTheLast)
{
    camera.setNavigationMode(4);
    QElapsedTimer clock;
    clock.start();
    camera.handleMouseWheel(320, 240, 120);
    camera.handleMouseWheel(320, 240, 120);
    // The second step joins the running operation, so there is one "began" for both.
    EXPECT_EQ(observer->events, (std::vector<std::string>{"began", "changed", "changed"}));
    // A wheel has no release, so a timer ends the operation, and it fires while events are
    // processed. The 2000 ms limit keeps the loop from running on if it does not.
    while (clock.elapsed() < 2000 && observer->events.back() != "ended")
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // The clock started before the wheel steps, so it has to show about half a second; 490 leaves
    // 10 ms for timer inaccuracy.
    EXPECT_GE(clock.elapsed(), 490);
    EXPECT_EQ(observer->events, (std::vector<std::string>{"began", "changed", "changed", "ended"}));
}

TEST_F(CameraNavigationTest, ZoomDolliesTowardsTheSurfacePointUnderThePointer)
{
    lookDownAtTheSquare();
    camera.setNavigationMode(4);
    const QPointF corner = pixelOf(Vec3d(0.5, 0.5, 0));
    const Vec3d eyeBefore = camera.getEyePosition().toDouble();
    // Cutting the position to whole pixels moves the hit slightly off the chosen point, hence the
    // tolerances of 0.05 and one pixel below.
    ASSERT_TRUE(camera.handleMouseWheel(int(corner.x()), int(corner.y()), 120));
    const Vec3d eyeAfter = camera.getEyePosition().toDouble();
    // The eye moved towards the point by the factor 1.1 (within the pixel's rounding).
    const Vec3d hit(0.5, 0.5, 0);
    // The distance of √100.5, about 10.02, shrinks to about 9.11.
    EXPECT_NEAR((eyeAfter - hit).length(), (eyeBefore - hit).length() / 1.1, 0.05);
    const QPointF after = pixelOf(hit);
    // The eye moves along the line to the point, so the point keeps its place on the screen.
    EXPECT_NEAR(after.x(), corner.x(), 1.0);
    EXPECT_NEAR(after.y(), corner.y(), 1.0);
}

TEST_F(CameraNavigationTest, FirstPersonClickTargetsTheSurfacePoint)
{
    lookDownAtTheSquare();
    camera.setNavigationMode(5);
    const QPointF at = pixelOf(Vec3d(0.5, -0.25, 0));
    ASSERT_TRUE(camera.handleMouseDoubleClick(int(at.x()), int(at.y())));
    ExpectNear(camera.getTargetPoint().toDouble(), Vec3d(0.5, -0.25, 0), 0.02);
    const double before = (Vec3d(0.5, -0.25, 0) - Vec3d(0, 0, 10)).length();
    // The click also brings the eye closer: from about 10.02 to the new target down to about 5.01.
    EXPECT_NEAR((camera.getTargetPoint() - camera.getEyePosition()).length(), before / 2, 0.02);
}

// The pointer is found through the native window when there is one.
TEST_F(CameraNavigationTest, PickSurfacePointUsesTheCursorOverTheViewWindow)
{
    lookDownAtTheSquare();
    QWidget view;
    view.resize(kViewWidth, kViewHeight);
    view.move(50, 60);
    view.show();
    // From here on the camera can turn the global cursor position into a view pixel.
    camera.setWindowId(view.winId());
    const Vec3d expected(0.3, 0.6, 0);
    const QPointF pixel = pixelOf(expected);
    QCursor::setPos(view.mapToGlobal(QPoint(int(pixel.x()), int(pixel.y()))));
    // Makes sure that the platform really moved the cursor; without that the pick below would test
    // another place.
    ASSERT_EQ(view.mapFromGlobal(QCursor::pos()), QPoint(int(pixel.x()), int(pixel.y())));
    camera.handleMouseMove(5, 5); // an older event elsewhere, which the cursor overrides
    Vec3d point;
    ASSERT_TRUE(camera.pickSurfacePoint(point, 0.7));
    ExpectNear(point, expected, 0.02);
}

TEST_F(CameraNavigationTest, PickSurfacePointFallsBackToTheLastEventPosition)
{
    lookDownAtTheSquare();
    camera.setNavigationMode(1);
    const Vec3d expected(-0.4, 0.2, 0);
    const QPointF pixel = pixelOf(expected);
    // No window has been given, so this move is the one source of a pointer position.
    camera.handleMouseMove(int(pixel.x()), int(pixel.y()));
    Vec3d point;
    ASSERT_TRUE(camera.pickSurfacePoint(point, 0.7));
    ExpectNear(point, expected, 0.02);
    // A direct hit settles the search with the first ray, and the ring is not tried.
    EXPECT_EQ(*picker.rays, 1);
}

// A near miss counts within tolerance x 10 pixels, found by the ring of eight rays.
TEST_F(CameraNavigationTest, PickSurfacePointCatchesNearMissesOnTheRing)
{
    lookDownAtTheSquare();
    camera.setNavigationMode(1);
    const QPointF edge = pixelOf(Vec3d(1, 0, 0));
    camera.handleMouseMove(int(edge.x()) + 5, int(edge.y())); // 5 pixels right of the square
    Vec3d point;
    // Tolerance 0 leaves the pixel itself, which lies outside the square.
    EXPECT_FALSE(camera.pickSurfacePoint(point, 0.0));
    *picker.rays = 0;
    // 0.7 times 10 gives a radius of 7 pixels, enough to reach the edge 5 pixels away.
    ASSERT_TRUE(camera.pickSurfacePoint(point, 0.7));
    // One ray through the pixel and the eight of the ring: the ring is shot as a whole and does
    // not stop at its first hit.
    EXPECT_EQ(*picker.rays, 9);
    // The result is a point on the surface, not the place beside it that the pointer shows.
    EXPECT_LE(point.x, 1.0);
    EXPECT_NEAR(point.y, 0.0, 0.05);
    camera.handleMouseMove(int(edge.x()) + 12, int(edge.y())); // beyond 7 pixels
    EXPECT_FALSE(camera.pickSurfacePoint(point, 0.7));
}

TEST_F(CameraNavigationTest, PickSurfacePointWithoutAPickerFindsNothing)
{
    Vec3d point;
    // No picker is set in SetUp, and the missing one has to read as no hit, not as an error.
    EXPECT_FALSE(camera.pickSurfacePoint(point, 0.7));
}

TEST_F(CameraNavigationTest, PivotFromScreenLiesOnThePixelsRayInTheTargetPlane)
{
    const Vec3d target = camera.getTargetPoint().toDouble();
    const Vec3d view = camera.getViewDirection().toDouble();
    // With no picker set there is no surface to hit, so the pivot goes into the plane through the
    // target at right angles to the view; a zero dot product shows that it lies there.
    camera.setPivotFromScreen(100, 400);
    const Vec3d pivot = camera.getPivotPoint().toDouble();
    EXPECT_NEAR((pivot - target).dot(view), 0.0, 1e-4);
    const QPointF pixel = pixelOf(pivot);
    EXPECT_NEAR(pixel.x(), 100.5, 1e-2);
    EXPECT_NEAR(pixel.y(), 400.5, 1e-2);

    lookDownAtTheSquare(); // with a surface under the pixel, the pivot goes onto it
    const QPointF onSquare = pixelOf(Vec3d(0.5, 0.5, 0));
    camera.setPivotFromScreen(int(onSquare.x()), int(onSquare.y()));
    // z = 0 is the plane of the square, which the picker alone can supply.
    EXPECT_NEAR(camera.getPivotPoint().z, 0.0f, 1e-5f);
}

TEST_F(CameraNavigationTest, RayThroughPixelAndProjectToScreenRoundTripInBothProjections)
{
    for (bool perspective : {true, false}) {
        camera.setPerspectiveProjection(perspective);
        // Here fractional pixel positions are given directly, so no half pixel is added as it is
        // for mouse events.
        for (const QPointF& pixel : {QPointF(0.5, 0.5), QPointF(320, 240), QPointF(639.5, 17.25), QPointF(3, 470)}) {
            Mavix::Objects::Ray3<float> ray;
            ASSERT_TRUE(camera.rayThroughPixel(float(pixel.x()), float(pixel.y()), ray));
            for (float along : {2.0f, 15.0f}) {
                const QPointF back = pixelOf((ray.origin + ray.direction * along).toDouble());
                EXPECT_NEAR(back.x(), pixel.x(), 2e-2) << perspective;
                EXPECT_NEAR(back.y(), pixel.y(), 2e-2) << perspective;
            }
        }
    }
}

TEST_F(CameraNavigationTest, WindowZoomShowsItsRectangleWhileDragged)
{
    camera.setNavigationMode(9);
    int left = 0, top = 0, right = 0, bottom = 0;
    camera.handleMousePress(300, 200);
    // After the press alone there is no area to show yet.
    EXPECT_FALSE(camera.windowZoomRectangle(left, top, right, bottom));
    camera.handleMouseMove(250, 260);
    ASSERT_TRUE(camera.windowZoomRectangle(left, top, right, bottom));
    // The drag runs left and down, so the corners have to be sorted: x from 300 to 250 gives left
    // 250 and right 300.
    EXPECT_EQ(left, 250);
    EXPECT_EQ(top, 200);
    EXPECT_EQ(right, 300);
    EXPECT_EQ(bottom, 260);
    camera.handleMouseRelease(250, 260);
    // The release ends the drag, and the rectangle has to vanish with it, or it would stay drawn
    // over the new view.
    EXPECT_FALSE(camera.windowZoomRectangle(left, top, right, bottom));
}

} // namespace
