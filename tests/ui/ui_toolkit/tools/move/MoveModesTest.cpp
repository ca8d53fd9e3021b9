// The first-person tool's choice of navigation mode and cursor for each kind
// of input, its states and its window-zoom rectangle.
#include "MoveTestSupport.h"

#include <ostream>
#include <string>

using namespace MoveToolTest;

namespace {

// Cursor names; "" is the cursor shown before the press.
struct PressCase {
    const char* name;
    Qt::MouseButtons alsoHeld;
    Qt::KeyboardModifiers modifiers;
    int mode;
    const char* cursor;
};

void PrintTo(const PressCase& c, std::ostream* out)
{
    *out << c.name;
}

const PressCase kPressCases[] = {
    {"PlainLeft", Qt::NoButton, Qt::NoModifier, 11, "XjwCrosshair"},
    {"ShiftLeft", Qt::NoButton, Qt::ShiftModifier, 11, "XjwCrosshair"},
    {"AltLeft", Qt::NoButton, Qt::AltModifier, 11, "XjwCrosshair"},
    {"CtrlLeft", Qt::NoButton, Qt::ControlModifier, 9, ""},
    {"CtrlLeftWithMiddleHeld", Qt::MiddleButton, Qt::ControlModifier, 9, ""},
    {"LeftWithMiddleHeld", Qt::MiddleButton, Qt::NoModifier, 1, "XjwPan"},
    {"LeftWithRightHeld", Qt::RightButton, Qt::NoModifier, 2, "XjwOrbit"},
    {"LeftWithMiddleAndRightHeld", Qt::MiddleButton | Qt::RightButton, Qt::NoModifier, 1, "XjwPan"},
    {"AltLeftWithRightHeld", Qt::RightButton, Qt::AltModifier, 2, "XjwOrbit"},
};

class MovePressTest : public ::testing::TestWithParam<PressCase>, public MoveFixture {
protected:
    void SetUp() override { setUpMove(); }
    void TearDown() override { tearDownMove(); }
};

TEST_P(MovePressTest, ChoosesTheModeAndCursorByButtonsAndModifiers)
{
    // An Alt wheel step leaves the look-at cursor: the one a window zoom keeps.
    (void)wheel(120, Qt::AltModifier);
    ASSERT_EQ(ImageOf(tool->getOperatingCursor()), CursorImage("XjwLookAt"));

    EXPECT_TRUE(press(kOnBunny, Qt::LeftButton, GetParam().alsoHeld, GetParam().modifiers));
    EXPECT_TRUE(tool->isOperating());
    EXPECT_EQ(mode(), GetParam().mode);
    const char* expected = *GetParam().cursor != '\0' ? GetParam().cursor : "XjwLookAt";
    EXPECT_EQ(ImageOf(tool->getOperatingCursor()), CursorImage(expected));
    EXPECT_EQ(tool->getOperatingCursor().hotSpot(), QPoint(15, 15));
}

INSTANTIATE_TEST_SUITE_P(Presses, MovePressTest, ::testing::ValuesIn(kPressCases),
                         [](const ::testing::TestParamInfo<PressCase>& info) { return std::string(info.param.name); });

class MoveModesTest : public ::testing::Test, public MoveFixture {
protected:
    void SetUp() override { setUpMove(); }
    void TearDown() override { tearDownMove(); }
};

TEST_F(MoveModesTest, StartsWithTheCrosshairAndEveryCursorHasItsImageAndCentreHotSpot)
{
    EXPECT_EQ(ImageOf(tool->getIdleCursor()), CursorImage("XjwCrosshair"));
    for (const char* name : {"XjwCrosshair", "XjwPan", "XjwOrbit", "XjwZoom", "XjwHover", "XjwLookAt"}) {
        const QImage image = CursorImage(name);
        ASSERT_FALSE(image.isNull()) << name;
        EXPECT_EQ(image.size(), QSize(32, 32)) << name;
    }
    // The zoom cursor is centred here, unlike the zoom tool's.
    (void)wheel(120, Qt::NoModifier);
    EXPECT_EQ(ImageOf(tool->getOperatingCursor()), CursorImage("XjwZoom"));
    EXPECT_EQ(tool->getOperatingCursor().hotSpot(), QPoint(15, 15));
}

// The mode follows the buttons held with the left one at every move, and the
// drag goes on in the new mode: the camera keeps answering.
TEST_F(MoveModesTest, TheModeFollowsTheButtonsDuringADrag)
{
    struct Step {
        Qt::MouseButtons held;
        Qt::KeyboardModifiers modifiers;
        int mode;
    };
    const Step steps[] = {
        {Qt::LeftButton | Qt::MiddleButton, Qt::NoModifier, 1},
        {Qt::LeftButton, Qt::NoModifier, 11},
        {Qt::LeftButton | Qt::RightButton, Qt::NoModifier, 2},
        {Qt::LeftButton | Qt::RightButton, Qt::ControlModifier, 2}, // Ctrl with the left button sets nothing
        {Qt::LeftButton, Qt::ShiftModifier, 11},
        {Qt::LeftButton | Qt::MiddleButton, Qt::NoModifier, 1},
    };
    ASSERT_TRUE(press(kOnBunny, Qt::LeftButton, Qt::MiddleButton));
    QPoint at = kOnBunny;
    for (const Step& step : steps) {
        const Vistrel::CameraParameters before = camera()->cameraParameters();
        for (int i = 0; i < 4; ++i) {
            at += QPoint(3, -4);
            EXPECT_TRUE(moveTo(at, step.held, step.modifiers));
        }
        EXPECT_EQ(mode(), step.mode);
        EXPECT_TRUE(camera()->cameraParameters() != before) << "mode " << step.mode;
        EXPECT_EQ(ImageOf(tool->getOperatingCursor()), CursorImage("XjwPan")) << "the cursor stays";
    }
    EXPECT_TRUE(release(at, Qt::LeftButton, Qt::MiddleButton));
    EXPECT_FALSE(tool->isOperating());
    EXPECT_EQ(mode(), 0);
    EXPECT_EQ(ImageOf(tool->getOperatingCursor()), CursorImage("XjwCrosshair"));
}

// A left drag begun with the middle button held pans; letting the middle
// button go ends nothing, and the next move walks.
TEST_F(MoveModesTest, ReleasingTheOtherButtonKeepsTheDragAndTheNextMoveWalks)
{
    Vec3d grabbed;
    ASSERT_TRUE(surfaceAt(kOnBunny.x(), kOnBunny.y(), grabbed));
    ASSERT_TRUE(press(kOnBunny, Qt::LeftButton, Qt::MiddleButton));
    const QPoint panned = kOnBunny + QPoint(40, 20);
    moveAlong(kOnBunny, panned, Qt::LeftButton | Qt::MiddleButton);
    ExpectUnderPixel(pixelOf(grabbed), panned.x(), panned.y());

    EXPECT_FALSE(release(panned, Qt::MiddleButton, Qt::LeftButton));
    EXPECT_TRUE(tool->isOperating());
    EXPECT_EQ(mode(), 1);
    const Vec3d eyeBefore = eye();
    const Vec3d viewBefore = viewDirection();
    moveAlong(panned, panned + QPoint(0, -50), Qt::LeftButton);
    EXPECT_EQ(mode(), 11);
    // 50 pixels up walk forward by a tenth of the scene radius, looking the same way.
    ExpectNear(eye(), eyeBefore + viewBefore * (0.1 * radius()), 1e-4 * radius());
    EXPECT_TRUE(release(panned + QPoint(0, -50), Qt::LeftButton));
    EXPECT_FALSE(tool->isOperating());
}

TEST_F(MoveModesTest, OnlyTheReleaseOfTheStartingButtonEndsTheDrag)
{
    ASSERT_TRUE(press(kOnBunny, Qt::LeftButton, Qt::NoButton));
    moveAlong(kOnBunny, kOnBunny + QPoint(10, 10), Qt::LeftButton);
    EXPECT_FALSE(release(kOnBunny + QPoint(10, 10), Qt::RightButton, Qt::LeftButton));
    EXPECT_TRUE(tool->isOperating());
    EXPECT_TRUE(release(kOnBunny + QPoint(10, 10), Qt::LeftButton));
    EXPECT_FALSE(tool->isOperating());
    EXPECT_EQ(states->names, (std::vector<std::string>{"activated", "began", "cursor", "ended"}));
    // Nothing is operating now: a further release is not handled.
    EXPECT_FALSE(release(kOnBunny + QPoint(10, 10), Qt::LeftButton));
}

struct KeyCase {
    const char* name;
    int key;
    bool handled;
};

void PrintTo(const KeyCase& c, std::ostream* out)
{
    *out << c.name;
}

class MoveKeyModeTest : public ::testing::TestWithParam<KeyCase>, public MoveFixture {
protected:
    void SetUp() override { setUpMove(); }
    void TearDown() override { tearDownMove(); }
};

// Every key, a modifier alone too, switches to first-person navigation first.
TEST_P(MoveKeyModeTest, AnyKeySelectsFirstPersonNavigation)
{
    (void)wheel(120, Qt::ControlModifier);
    ASSERT_EQ(mode(), 6);
    EXPECT_EQ(key(GetParam().key), GetParam().handled);
    EXPECT_EQ(mode(), 11);
}

INSTANTIATE_TEST_SUITE_P(Keys, MoveKeyModeTest,
                         ::testing::Values(KeyCase{"W", Qt::Key_W, true}, KeyCase{"PageDown", Qt::Key_PageDown, true},
                                           KeyCase{"Shift", Qt::Key_Shift, false},
                                           KeyCase{"Control", Qt::Key_Control, false}, KeyCase{"X", Qt::Key_X, false}),
                         [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

struct WheelCase {
    const char* name;
    Qt::KeyboardModifiers modifiers;
    int mode; // -1: the mode before the step stays
    const char* cursor;
};

void PrintTo(const WheelCase& c, std::ostream* out)
{
    *out << c.name;
}

class MoveWheelModeTest : public ::testing::TestWithParam<WheelCase>, public MoveFixture {
protected:
    void SetUp() override { setUpMove(); }
    void TearDown() override { tearDownMove(); }
};

TEST_P(MoveWheelModeTest, ChoosesTheModeAndCursorByModifiers)
{
    (void)key(Qt::Key_Shift); // mode 11 before the step
    (void)wheel(120, GetParam().modifiers);
    EXPECT_EQ(mode(), GetParam().mode < 0 ? 11 : GetParam().mode);
    EXPECT_EQ(ImageOf(tool->getOperatingCursor()), CursorImage(GetParam().cursor));
    EXPECT_FALSE(tool->isOperating()) << "a wheel step starts no operation";
}

INSTANTIATE_TEST_SUITE_P(Wheel, MoveWheelModeTest,
                         ::testing::Values(WheelCase{"Plain", Qt::NoModifier, -1, "XjwZoom"},
                                           WheelCase{"Shift", Qt::ShiftModifier, 8, "XjwZoom"},
                                           WheelCase{"ShiftCtrl", Qt::ShiftModifier | Qt::ControlModifier, 8,
                                                     "XjwZoom"},
                                           WheelCase{"ShiftAlt", Qt::ShiftModifier | Qt::AltModifier, 8, "XjwZoom"},
                                           WheelCase{"Ctrl", Qt::ControlModifier, 6, "XjwHover"},
                                           WheelCase{"CtrlAlt", Qt::ControlModifier | Qt::AltModifier, 6, "XjwHover"},
                                           WheelCase{"Alt", Qt::AltModifier, 7, "XjwLookAt"}),
                         [](const ::testing::TestParamInfo<WheelCase>& info) { return std::string(info.param.name); });

TEST_F(MoveModesTest, DoubleClickSelectsLookAtWithAltAndTheFirstPersonClickWithout)
{
    (void)doubleClick(kOnBunny, Qt::AltModifier);
    EXPECT_EQ(mode(), 7);
    (void)doubleClick(kOnBunny);
    EXPECT_EQ(mode(), 5);
    EXPECT_FALSE(tool->isOperating());
}

// The pivot of a press is always picked afresh: a lock set on the tool is not its business.
TEST_F(MoveModesTest, APressIgnoresALockedPivot)
{
    const Vec3d far = target() + right() * (5.0 * radius());
    tool->lockPivotPoint(far);

    Vec3d picked;
    ASSERT_TRUE(surfaceAt(kOnBunny.x(), kOnBunny.y(), picked));
    ASSERT_TRUE(press(kOnBunny, Qt::LeftButton, Qt::RightButton));
    ExpectNear(pivot(), picked, 1e-4 * radius());
    EXPECT_TRUE(release(kOnBunny, Qt::LeftButton, Qt::RightButton));

    // Off the model the pivot lies in the target's plane under the press.
    const Vec3d expected = planePointAt(kBackground.x(), kBackground.y(), target());
    ASSERT_TRUE(press(kBackground, Qt::LeftButton, Qt::RightButton));
    ExpectNear(pivot(), expected, 1e-4 * radius());
    EXPECT_TRUE(release(kBackground, Qt::LeftButton, Qt::RightButton));
}

// A tool that is not on top of its stack takes no press, and the camera is
// not left waiting for a release that will not come.
TEST_F(MoveModesTest, ASuspendedOrInactiveToolRefusesPresses)
{
    const Vistrel::CameraParameters before = camera()->cameraParameters();
    tool->suspend();
    EXPECT_FALSE(press(kOnBunny, Qt::LeftButton, Qt::NoButton));
    tool->resume();
    tool->deactivate();
    EXPECT_FALSE(press(kOnBunny, Qt::LeftButton, Qt::NoButton, Qt::ControlModifier));
    EXPECT_FALSE(tool->isOperating());
    camera()->handleMouseMove(kOnBunny.x() + 60, kOnBunny.y() - 40);
    camera()->handleMouseRelease(kOnBunny.x() + 60, kOnBunny.y() - 40);
    EXPECT_TRUE(camera()->cameraParameters() == before);
    EXPECT_TRUE(rectangles().empty());
}

TEST_F(MoveModesTest, TheWindowZoomRectangleIsDrawnWhileCtrlIsHeldAndGoesAtTheRelease)
{
    const QPoint from(250, 200);
    const QPoint to(350, 280);
    ASSERT_TRUE(press(from, Qt::LeftButton, Qt::NoButton, Qt::ControlModifier));
    ASSERT_EQ(rectangles().size(), 1u);
    EXPECT_TRUE(rectangles()[0].empty()) << "drawn at the first move";
    moveAlong(from, to, Qt::LeftButton, Qt::ControlModifier);
    ASSERT_EQ(rectangles().size(), 1u);
    const std::vector<Hwx::vec3<float>> corners = rectangles()[0];
    const std::vector<Hwx::vec3<float>> expected = {
        {250.0f, 200.0f, 0.01f}, {250.0f, 280.0f, 0.01f}, {350.0f, 280.0f, 0.01f}, {350.0f, 200.0f, 0.01f}};
    ASSERT_EQ(corners.size(), expected.size());
    for (size_t i = 0; i < corners.size(); ++i) {
        EXPECT_FLOAT_EQ(corners[i].x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(corners[i].y, expected[i].y) << i;
        EXPECT_FLOAT_EQ(corners[i].z, expected[i].z) << i;
    }
    // Without Ctrl the rectangle stays as it was.
    (void)moveTo(to + QPoint(30, 30), Qt::LeftButton);
    EXPECT_FLOAT_EQ(rectangles()[0][2].x, 350.0f);

    EXPECT_TRUE(release(to + QPoint(30, 30), Qt::LeftButton));
    EXPECT_TRUE(rectangles().empty());
}

// Esc ends the drag without its release: no zoom, and no rectangle left behind on the view.
TEST_F(MoveModesTest, AWindowZoomEndedWithoutItsReleaseLeavesNoRectangle)
{
    const Vistrel::CameraParameters before = camera()->cameraParameters();
    ASSERT_TRUE(press(kOnBunny, Qt::LeftButton, Qt::NoButton, Qt::ControlModifier));
    moveAlong(kOnBunny, kOnBunny + QPoint(40, 40), Qt::LeftButton, Qt::ControlModifier);
    ASSERT_EQ(rectangles().size(), 1u);
    EXPECT_TRUE(tool->cancelOperation());
    EXPECT_TRUE(rectangles().empty());
    EXPECT_EQ(mode(), 0);
    EXPECT_FALSE(release(kOnBunny + QPoint(40, 40), Qt::LeftButton));
    EXPECT_TRUE(SameView(camera()->cameraParameters(), before));
}

TEST_F(MoveModesTest, DestroyedDuringAWindowZoomItTakesItsRectangleAlong)
{
    ASSERT_TRUE(press(kOnBunny, Qt::LeftButton, Qt::NoButton, Qt::ControlModifier));
    moveAlong(kOnBunny, kOnBunny + QPoint(40, 40), Qt::LeftButton, Qt::ControlModifier);
    ASSERT_EQ(rectangles().size(), 1u);
    tool.reset();
    EXPECT_TRUE(rectangles().empty());
}

} // namespace
