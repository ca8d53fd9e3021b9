// Where the first-person tool takes the camera on the bunny: walking keys,
// drags, wheel steps with their modifiers, double-clicks and the window zoom.
#include "MoveTestSupport.h"

#include <functional>
#include <ostream>
#include <string>

using namespace MoveToolTest;

namespace {

class MoveCameraTest : public ::testing::Test, public MoveFixture {
protected:
    void SetUp() override { setUpMove(); }
    void TearDown() override { tearDownMove(); }
};

// Which way a key walks, in the camera's frame before the step.
enum class Way { Forward, Back, Left, Right, Up, Down, None };

struct KeyCase {
    const char* name;
    int key;
    Way way;
};

void PrintTo(const KeyCase& c, std::ostream* out)
{
    *out << c.name;
}

class MoveKeyCameraTest : public ::testing::TestWithParam<KeyCase>, public MoveFixture {
protected:
    void SetUp() override { setUpMove(); }
    void TearDown() override { tearDownMove(); }

    Vec3d unit(Way way) const
    {
        switch (way) {
        case Way::Forward: return viewDirection();
        case Way::Back: return -viewDirection();
        case Way::Left: return -right();
        case Way::Right: return right();
        case Way::Up: return ucsUp();
        case Way::Down: return -ucsUp();
        case Way::None: break;
        }
        return Vec3d(0, 0, 0);
    }
};

// Each walking key moves eye and target together by 2 % of the scene radius.
TEST_P(MoveKeyCameraTest, WalksByTheKey)
{
    const Vec3d eyeBefore = eye();
    const Vec3d targetBefore = target();
    const Vec3d offset = unit(GetParam().way) * (0.02 * radius());
    EXPECT_EQ(key(GetParam().key), GetParam().way != Way::None);
    ExpectNear(eye(), eyeBefore + offset, 1e-5 * radius());
    ExpectNear(target(), targetBefore + offset, 1e-5 * radius());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MoveKeyCameraTest,
    ::testing::Values(KeyCase{"W", Qt::Key_W, Way::Forward}, KeyCase{"Up", Qt::Key_Up, Way::Forward},
                      KeyCase{"S", Qt::Key_S, Way::Back}, KeyCase{"Down", Qt::Key_Down, Way::Back},
                      KeyCase{"A", Qt::Key_A, Way::Left}, KeyCase{"Left", Qt::Key_Left, Way::Left},
                      KeyCase{"D", Qt::Key_D, Way::Right}, KeyCase{"Right", Qt::Key_Right, Way::Right},
                      KeyCase{"Q", Qt::Key_Q, Way::Up}, KeyCase{"PageUp", Qt::Key_PageUp, Way::Up},
                      KeyCase{"E", Qt::Key_E, Way::Down}, KeyCase{"PageDown", Qt::Key_PageDown, Way::Down},
                      KeyCase{"Shift", Qt::Key_Shift, Way::None}, KeyCase{"Space", Qt::Key_Space, Way::None}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// What a wheel step does, by its modifiers and the mode selected before it.
struct WheelCase {
    const char* name;
    std::function<void(MoveFixture&)> before;
    int delta;
    Qt::KeyboardModifiers modifiers;
    bool handled;
    // Expected eye offset along the view direction and the UCS up, in scene radii,
    // and the change of the vertical field of view in degrees.
    double forward;
    double up;
    double fieldOfView;
};

void PrintTo(const WheelCase& c, std::ostream* out)
{
    *out << c.name;
}

void Nothing(MoveFixture&) {}
void PressAKey(MoveFixture& f)
{
    (void)f.key(Qt::Key_Shift);
}
void HoverOnce(MoveFixture& f)
{
    (void)f.wheel(-120, Qt::ControlModifier);
}
void ZoomThroughOnce(MoveFixture& f)
{
    (void)f.wheel(-120, Qt::ShiftModifier);
}

const WheelCase kWheelCases[] = {
    // 5 % of the radius per notch, three notches a step without Ctrl.
    {"ShiftForward", Nothing, 120, Qt::ShiftModifier, true, 0.15, 0, 0},
    {"ShiftBack", Nothing, -120, Qt::ShiftModifier, true, -0.15, 0, 0},
    {"ShiftCtrl", Nothing, 120, Qt::ShiftModifier | Qt::ControlModifier, true, 0.05, 0, 0},
    // 2 % of the radius per notch along the UCS up; one notch with Ctrl.
    {"CtrlUp", Nothing, 120, Qt::ControlModifier, true, 0, 0.02, 0},
    {"CtrlDown", Nothing, -120, Qt::ControlModifier, true, 0, -0.02, 0},
    // 2 degrees per notch, a step up narrows the view.
    {"AltNarrows", Nothing, 120, Qt::AltModifier, true, 0, 0, -6},
    {"AltWidens", Nothing, -120, Qt::AltModifier, true, 0, 0, 6},
    // Without a modifier the step goes to the mode selected last.
    {"PlainFirst", Nothing, 120, Qt::NoModifier, false, 0, 0, 0},
    {"PlainAfterAKey", PressAKey, 120, Qt::NoModifier, false, 0, 0, 0},
    {"PlainAfterHover", HoverOnce, 120, Qt::NoModifier, true, 0, 0.06, 0},
    {"PlainAfterZoomThrough", ZoomThroughOnce, -120, Qt::NoModifier, true, -0.15, 0, 0},
};

class MoveWheelCameraTest : public ::testing::TestWithParam<WheelCase>, public MoveFixture {
protected:
    void SetUp() override { setUpMove(); }
    void TearDown() override { tearDownMove(); }
};

TEST_P(MoveWheelCameraTest, MovesTheCameraByTheModifiers)
{
    const WheelCase& c = GetParam();
    c.before(*this);
    const Vec3d eyeBefore = eye();
    const Vec3d targetBefore = target();
    const double fovBefore = Degrees(camera()->getFieldOfView());
    const Vec3d offset = viewDirection() * (c.forward * radius()) + ucsUp() * (c.up * radius());

    EXPECT_EQ(wheel(c.delta, c.modifiers), c.handled);
    ExpectNear(eye(), eyeBefore + offset, 1e-5 * radius());
    ExpectNear(target(), targetBefore + offset, 1e-5 * radius());
    EXPECT_NEAR(Degrees(camera()->getFieldOfView()), fovBefore + c.fieldOfView, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Wheel, MoveWheelCameraTest, ::testing::ValuesIn(kWheelCases),
                         [](const ::testing::TestParamInfo<WheelCase>& info) { return std::string(info.param.name); });

// A plain left drag turns the head with sideways movement (0.2 degrees per
// pixel about the UCS up through the eye) and walks with vertical movement
// (0.2 % of the scene radius per pixel, up is forward).
struct DragCase {
    const char* name;
    QPoint by;
    double turnDegrees; // towards the right
    double walk;        // forward, in scene radii
};

void PrintTo(const DragCase& c, std::ostream* out)
{
    *out << c.name;
}

class MoveDragCameraTest : public ::testing::TestWithParam<DragCase>, public MoveFixture {
protected:
    void SetUp() override { setUpMove(); }
    void TearDown() override { tearDownMove(); }
};

TEST_P(MoveDragCameraTest, PlainLeftDragTurnsAndWalks)
{
    const DragCase& c = GetParam();
    const Vec3d eyeBefore = eye();
    const Vec3d up = ucsUp();
    // Dragging right turns towards the right: about the up axis the turn is negative.
    const Vec3d turned = Turned(viewDirection(), up, -c.turnDegrees * M_PI / 180.0);

    EXPECT_TRUE(drag(kOnBunny, kOnBunny + c.by));
    ExpectNear(viewDirection(), turned, 1e-4);
    // The turn comes first at every move, so the walk follows the turning
    // view; with both, only its length is fixed.
    const double walked = (eye() - eyeBefore).length();
    EXPECT_NEAR(walked, std::abs(c.walk) * radius(), 1e-3 * radius());
    if (c.by.x() == 0 && c.walk != 0)
        ExpectNear(eye(), eyeBefore + turned * (c.walk * radius()), 1e-4 * radius());
    EXPECT_EQ(mode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Drags, MoveDragCameraTest,
                         ::testing::Values(DragCase{"Up50", QPoint(0, -50), 0, 0.1},
                                           DragCase{"Down30", QPoint(0, 30), 0, -0.06},
                                           DragCase{"Right50", QPoint(50, 0), 10, 0},
                                           DragCase{"Left25", QPoint(-25, 0), -5, 0}),
                         [](const ::testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

// With the middle button held the left drag pans: the grabbed point follows the pointer.
TEST_F(MoveCameraTest, LeftDragWithTheMiddleButtonHeldPans)
{
    Vec3d grabbed;
    ASSERT_TRUE(surfaceAt(kOnBunny.x(), kOnBunny.y(), grabbed));
    const QPoint to = kOnBunny + QPoint(-70, 45);
    EXPECT_TRUE(drag(kOnBunny, to, Qt::LeftButton | Qt::MiddleButton));
    ExpectUnderPixel(pixelOf(grabbed), to.x(), to.y());
}

// With Ctrl the left drag pans as well (the left press itself starts a window
// zoom, so Ctrl reaches the pan only through the middle button).
TEST_F(MoveCameraTest, CtrlMiddleDragPans)
{
    Vec3d grabbed;
    ASSERT_TRUE(surfaceAt(kOnBunny.x(), kOnBunny.y(), grabbed));
    QMouseEvent press = Mouse(QEvent::MouseButtonPress, kOnBunny.x(), kOnBunny.y(), Qt::MiddleButton, Qt::MiddleButton,
                              Qt::ControlModifier);
    ASSERT_TRUE(tool->mousePress(&press));
    EXPECT_EQ(mode(), 1);
    const QPoint to = kOnBunny + QPoint(50, -30);
    // Moves without the left button keep the mode of the press.
    moveAlong(kOnBunny, to, Qt::MiddleButton, Qt::ControlModifier);
    EXPECT_TRUE(release(to, Qt::MiddleButton, Qt::NoButton, Qt::ControlModifier));
    ExpectUnderPixel(pixelOf(grabbed), to.x(), to.y());
}

// With the right button held the left drag orbits about the pressed surface point.
TEST_F(MoveCameraTest, LeftDragWithTheRightButtonHeldOrbitsAboutThePressedPoint)
{
    Vec3d picked;
    ASSERT_TRUE(surfaceAt(kOnBunny.x(), kOnBunny.y(), picked));
    const Vec3d eyeBefore = eye();
    const double pickedDistance = (eyeBefore - picked).length();
    EXPECT_TRUE(drag(kOnBunny, kOnBunny + QPoint(60, 25), Qt::LeftButton | Qt::RightButton));
    ExpectUnderPixel(pixelOf(picked), kOnBunny.x(), kOnBunny.y());
    EXPECT_NEAR((eye() - picked).length(), pickedDistance, 1e-4 * pickedDistance);
    EXPECT_GT((eye() - eyeBefore).length(), 0.1 * pickedDistance);
}

// A double-click approaches the surface point: it becomes the target, half as far.
TEST_F(MoveCameraTest, DoubleClickHalvesTheWayToTheSurfacePoint)
{
    Vec3d point;
    ASSERT_TRUE(surfaceAt(kOnBunny.x(), kOnBunny.y(), point));
    const Vec3d eyeBefore = eye();
    EXPECT_TRUE(doubleClick(kOnBunny));
    ExpectNear(target(), point, 1e-4 * radius());
    ExpectNear(eye(), eyeBefore + (point - eyeBefore) * 0.5, 1e-4 * radius());
    ExpectUnderPixel(pixelOf(point), kViewWidth / 2, kViewHeight / 2);
}

// With Alt the eye stays and the view turns to the surface point.
TEST_F(MoveCameraTest, AltDoubleClickLooksAtTheSurfacePoint)
{
    Vec3d point;
    ASSERT_TRUE(surfaceAt(kOnBunny.x(), kOnBunny.y(), point));
    const Vec3d eyeBefore = eye();
    EXPECT_TRUE(doubleClick(kOnBunny, Qt::AltModifier));
    ExpectNear(eye(), eyeBefore, 1e-6 * radius());
    ExpectNear(target(), point, 1e-4 * radius());
}

// The dragged rectangle fills the view afterwards: its centre becomes the
// target, and the distance shrinks by the larger of its shares of the view.
TEST_F(MoveCameraTest, CtrlLeftDragZoomsIntoTheRectangle)
{
    const QPoint from(250, 200);
    const QPoint to(350, 280);
    const Vec3d centre = planePointAt((from.x() + to.x()) / 2, (from.y() + to.y()) / 2, target());
    const double distanceBefore = distance();
    const Vec3d viewBefore = viewDirection();

    EXPECT_TRUE(drag(from, to, Qt::LeftButton, Qt::ControlModifier));
    ExpectNear(target(), centre, 1e-4 * radius());
    const double share = std::max(100.0 / kViewWidth, 80.0 / kViewHeight);
    EXPECT_NEAR(distance(), distanceBefore * share, 1e-4 * distanceBefore);
    ExpectNear(viewDirection(), viewBefore, 1e-5);
}

// A window zoom whose Ctrl is let go walks from there on, and zooms nothing.
TEST_F(MoveCameraTest, LettingCtrlGoDuringAWindowZoomWalksInstead)
{
    ASSERT_TRUE(press(kOnBunny, Qt::LeftButton, Qt::NoButton, Qt::ControlModifier));
    moveAlong(kOnBunny, kOnBunny + QPoint(60, 40), Qt::LeftButton, Qt::ControlModifier);
    const Vec3d eyeBefore = eye();
    const Vec3d viewBefore = viewDirection();
    const double distanceBefore = distance();
    const QPoint start = kOnBunny + QPoint(60, 40);
    moveAlong(start, start + QPoint(0, -50), Qt::LeftButton);
    EXPECT_EQ(mode(), 11);
    EXPECT_TRUE(release(start + QPoint(0, -50), Qt::LeftButton));
    ExpectNear(eye(), eyeBefore + viewBefore * (0.1 * radius()), 1e-4 * radius());
    EXPECT_NEAR(distance(), distanceBefore, 1e-6 * distanceBefore);
}

// Letting go of another button held since the press must not end the window
// zoom: the rectangle is the left button's.
TEST_F(MoveCameraTest, ReleasingTheMiddleButtonDuringAWindowZoomZoomsNothingYet)
{
    const QPoint from(250, 200);
    const QPoint to(350, 280);
    const Vistrel::CameraParameters before = camera()->cameraParameters();
    ASSERT_TRUE(press(from, Qt::LeftButton, Qt::MiddleButton, Qt::ControlModifier));
    EXPECT_EQ(mode(), 9);
    moveAlong(from, to, Qt::LeftButton | Qt::MiddleButton, Qt::ControlModifier);
    EXPECT_FALSE(release(to, Qt::MiddleButton, Qt::LeftButton, Qt::ControlModifier));
    EXPECT_TRUE(SameView(camera()->cameraParameters(), before));
    EXPECT_EQ(rectangles().size(), 1u);

    const Vec3d centre = planePointAt(300, 240, target());
    EXPECT_TRUE(release(to, Qt::LeftButton, Qt::NoButton, Qt::ControlModifier));
    ExpectNear(target(), centre, 1e-4 * radius());
    EXPECT_TRUE(rectangles().empty());
}

// A walking key during a plain drag keeps the drag going.
TEST_F(MoveCameraTest, AKeyDuringADragKeepsTheDrag)
{
    ASSERT_TRUE(press(kOnBunny, Qt::LeftButton, Qt::NoButton));
    moveAlong(kOnBunny, kOnBunny + QPoint(0, -20), Qt::LeftButton);
    EXPECT_TRUE(key(Qt::Key_D));
    const Vec3d eyeBefore = eye();
    const Vec3d viewBefore = viewDirection();
    moveAlong(kOnBunny + QPoint(0, -20), kOnBunny + QPoint(0, -45), Qt::LeftButton);
    ExpectNear(eye(), eyeBefore + viewBefore * (0.05 * radius()), 1e-4 * radius());
    EXPECT_TRUE(release(kOnBunny + QPoint(0, -45), Qt::LeftButton));
}

// Through the orthographic camera the walking and the window zoom work on the visible height.
TEST(MoveOrthographicTest, WindowZoomShrinksTheVisibleHeight)
{
    MoveFixture f;
    f.setUpMove(false);
    double width = 0;
    double height = 0;
    f.camera()->getViewExtents(width, height);
    EXPECT_TRUE(f.drag(QPoint(250, 200), QPoint(350, 280), Qt::LeftButton, Qt::ControlModifier));
    double widthAfter = 0;
    double heightAfter = 0;
    f.camera()->getViewExtents(widthAfter, heightAfter);
    EXPECT_NEAR(heightAfter, height * std::max(100.0 / kViewWidth, 80.0 / kViewHeight), 1e-4 * height);
    f.tearDownMove();
}

} // namespace
