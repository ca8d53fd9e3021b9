// The camera tools' states, notifications, cursors, timers and the
// alternate-orbit switch, on a real mesh view with the bunny.
#include "CameraToolTestSupport.h"

#include <Mavix/Graphics/QvmPolyline2dNode.h>
#include <Mavix/Graphics/QvmSelectionManager.h>
#include <Mavix/Graphics/Viewport.h>
#include <ui_toolkit/tools/Orbit.h>
#include <ui_toolkit/tools/Pan.h>
#include <ui_toolkit/tools/Zoom.h>

#include <QCursor>
#include <QElapsedTimer>

#include <cmath>
#include <functional>

using namespace CameraToolTest;
using Kvl::UiToolkit::CameraTool;
using Kvl::UiToolkit::MeshView;
using Kvl::UiToolkit::Orbit;
using Kvl::UiToolkit::Pan;
using Kvl::UiToolkit::Zoom;

namespace {

// Presses start at this pixel, and most drags are written as offsets from it. It must stay over
// the mesh, since a press on the background has no surface point to pick.
const QPoint kOnBunny(300, 250);

// Tells the two kinds of zoom apart: moving the eye towards the target shortens this length, while
// shifting eye and target together leaves it as it was.
double EyeToTarget(const Vistrel::CameraParameters& p)
{
    return std::hypot(p.target.x - p.eye.x, p.target.y - p.eye.y, p.target.z - p.eye.z);
}

// Opens the end of an operation, as the view controller calls it when another button is pressed.
class EndableOrbit : public Orbit {
public:
    using Orbit::Orbit;
    void end() { endOperation(); }
};

class CameraToolBehaviourTest : public ::testing::Test, public BunnyViewFixture {
protected:
    // True sets up a perspective view. The distance checks below rely on that, because an
    // orthographic zoom shows in the ortho height instead.
    void SetUp() override { setUpView(true); }
    void TearDown() override { tearDownView(); }

    // Makes a fresh recorder on each call, so its names start empty. The tests call it after
    // activate(), which leaves just what the press and later events report.
    template<typename Tool>
    std::shared_ptr<StateRecorder> watch(Tool& tool)
    {
        auto states = std::make_shared<StateRecorder>();
        tool.setDelegate(states, false);
        return states;
    }

    Vistrel::CameraParameters parameters() const { return camera()->cameraParameters(); }

    // The points of the screen polyline among the scene's display aids.
    std::vector<Hwx::vec3<float>> rectangleCorners() const
    {
        // Returns the first polyline found, so a test that reads the corners must have no other
        // screen polyline among the display aids.
        for (const auto& item : scene->items(Mavix::Graphics::eSceneItemDisplayAid)) {
            // Null for a scene item that has no graphics node behind it; such items are passed
            // over.
            auto* node = Mavix::Graphics::QvmGraphicsNode::getGraphicsNodeFromZODNode(item.get());
            if (node == nullptr)
                continue;
            // The lookup by interface ID is what makes the cast valid, as static_cast checks
            // nothing itself. The ID and the cast type must name the same class. A null result
            // means another kind of node, and the search goes on.
            if (auto* line = static_cast<Mavix::Graphics::QvmPolyline2dNode*>(
                    node->GetInterface(Mavix::Graphics::QvmPolyline2dNode::InterfaceID())))
                return line->getMathModel();
        }
        // With no rectangle in the scene the list is empty, so a comparison with expected corners
        // fails instead of crashing.
        return {};
    }
};

TEST_F(CameraToolBehaviourTest, ToolAccessorsGiveWhatTheViewGives)
{
    Pan pan(view.get());
    EXPECT_EQ(pan.getView(), view.get());
    EXPECT_EQ(pan.getCameraController(), view->getCameraController());
    EXPECT_EQ(pan.getRenderController(), view->getRenderController());
    EXPECT_EQ(pan.getSelectionManager(), view->getSelectionManager());
    EXPECT_EQ(pan.getScene3D(), scene.get());
    // Swapping the scene after the tool was built shows that the tool asks the view on each call
    // and keeps no scene from its construction.
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> other(new Mavix::Graphics::QvmScene());
    view->setScene3D(other.get());
    EXPECT_EQ(pan.getScene3D(), other.get());
}

// A tool not yet on a stack, or covered on it, takes no press and leaves the camera alone.
struct IdleCase {
    // Ends up in the test's name through the generator below, so it may hold only letters and
    // digits.
    const char* name;
    // A factory and not a finished tool, because the parameters are built before SetUp has made
    // the view that a tool needs.
    std::function<std::unique_ptr<CameraTool>(MeshView*)> make;
    // False leaves the tool never activated; true activates it and then suspends it, as when
    // another tool covers it.
    bool suspended;
    // The button this tool takes when active, so that a refusal comes from the tool's state and
    // not from a wrong button.
    Qt::MouseButton button;
};

// GoogleTest finds this by argument lookup and prints the name in failure messages; without it the
// struct would be dumped as raw bytes.
void PrintTo(const IdleCase& c, std::ostream* out)
{
    *out << c.name;
}

class IdleToolTest : public ::testing::TestWithParam<IdleCase>, public BunnyViewFixture {
protected:
    void SetUp() override { setUpView(true); }
    void TearDown() override { tearDownView(); }
};

TEST_P(IdleToolTest, PressIsRefusedAndNoLaterMoveReachesTheCamera)
{
    std::unique_ptr<CameraTool> tool = GetParam().make(view.get());
    if (GetParam().suspended) {
        tool->activate();
        tool->suspend();
    }
    const Vistrel::CameraParameters before = camera()->cameraParameters();
    // Ctrl makes it the press with the most to set off: on an active tool it would turn on the
    // alternate switch for Orbit or draw the rectangle for Zoom.
    QMouseEvent press = Press(kOnBunny.x(), kOnBunny.y(), GetParam().button, Qt::ControlModifier);
    EXPECT_FALSE(tool->mousePress(&press));
    EXPECT_FALSE(tool->isOperating());
    // Whatever moves next, the camera must not be left in the middle of a drag.
    camera()->handleMouseMove(kOnBunny.x() + 80, kOnBunny.y() + 50);
    camera()->handleMouseRelease(kOnBunny.x() + 80, kOnBunny.y() + 50);
    // Exact equality is meant, with no tolerance: nothing may have written to the camera, not even
    // a rounding error.
    EXPECT_TRUE(camera()->cameraParameters() == before);
    EXPECT_EQ(recorder->changes, 0);
}

template<typename Tool>
std::unique_ptr<CameraTool> Make(MeshView* view)
{
    // The pointer to the concrete tool converts to one to the base class here, which gives the
    // three tools one signature that fits the factory field.
    return std::make_unique<Tool>(view);
}

INSTANTIATE_TEST_SUITE_P(Tools, IdleToolTest,
                         ::testing::Values(IdleCase{"InactiveOrbit", Make<Orbit>, false, Qt::RightButton},
                                           IdleCase{"SuspendedOrbit", Make<Orbit>, true, Qt::RightButton},
                                           IdleCase{"InactivePan", Make<Pan>, false, Qt::MiddleButton},
                                           IdleCase{"SuspendedPan", Make<Pan>, true, Qt::MiddleButton},
                                           IdleCase{"InactiveZoom", Make<Zoom>, false, Qt::LeftButton},
                                           IdleCase{"SuspendedZoom", Make<Zoom>, true, Qt::LeftButton}),
                         [](const auto& info) { return std::string(info.param.name); });

// A drag is one operation of the tool and one of the camera, with the tool's cursor.
TEST_F(CameraToolBehaviourTest, DragsAreOneOperationOfToolAndCamera)
{
    struct DragCase {
        std::shared_ptr<CameraTool> tool;
        Qt::MouseButton button;
    };
    for (const DragCase& c : {DragCase{std::make_shared<Orbit>(view.get()), Qt::RightButton},
                              DragCase{std::make_shared<Pan>(view.get()), Qt::MiddleButton}}) {
        // The camera recorder is shared by both runs of the loop, so the events of the Orbit run
        // must go before the Pan run is counted.
        recorder->events.clear();
        c.tool->activate();
        auto states = watch(*c.tool);
        QMouseEvent press = Press(kOnBunny.x(), kOnBunny.y(), c.button);
        EXPECT_TRUE(c.tool->mousePress(&press));
        EXPECT_TRUE(c.tool->isOperating());
        // Six moves, from 5 to 30 pixels. The first is already past Orbit's 3 pixel hold-back, so
        // even that one must be accepted.
        for (int dx = 5; dx <= 30; dx += 5) {
            QMouseEvent move = Move(kOnBunny.x() + dx, kOnBunny.y(), c.button);
            EXPECT_TRUE(c.tool->mouseMove(&move));
        }
        // Releasing a button that did not start the drag is refused and must not end it; the
        // release of the right button below still finds an operation to end.
        QMouseEvent otherRelease = Release(kOnBunny.x() + 30, kOnBunny.y(), Qt::LeftButton);
        EXPECT_FALSE(c.tool->mouseRelease(&otherRelease));
        QMouseEvent release = Release(kOnBunny.x() + 30, kOnBunny.y(), c.button);
        EXPECT_TRUE(c.tool->mouseRelease(&release));
        EXPECT_FALSE(c.tool->isOperating());
        // The cursor is reported once, between the start and the end, however many moves the drag
        // has.
        EXPECT_EQ(states->names, (std::vector<std::string>{"began", "cursor", "ended"}));
        EXPECT_EQ(recorder->events, (std::vector<std::string>{"began", "ended"}));
        EXPECT_FALSE(c.tool->getOperatingCursor().pixmap().isNull()) << "the cursor image is a resource";
        EXPECT_EQ(c.tool->getOperatingCursor().hotSpot(), QPoint(15, 15));
    }
}

// Moves nearer the press than 3 pixels are held back; the distance counts from the press.
TEST_F(CameraToolBehaviourTest, OrbitHoldsBackMovesNearThePress)
{
    struct MoveCase {
        QPoint offset;
        bool passed;
    };
    // The offset (2, 2) is about 2.83 pixels long and is held back, though its parts add up to 4,
    // so the sum of the parts is not the measure. Exactly 3 passes, in either direction.
    for (const MoveCase& c : {MoveCase{{0, 0}, false}, MoveCase{{1, 0}, false}, MoveCase{{0, 2}, false},
                              MoveCase{{2, 2}, false}, MoveCase{{3, 0}, true}, MoveCase{{0, -3}, true}}) {
        // A new tool for each case, so a drag that got past the threshold cannot let the next case
        // through.
        Orbit orbit(view.get());
        orbit.activate();
        QMouseEvent press = Press(kOnBunny.x(), kOnBunny.y(), Qt::RightButton);
        ASSERT_TRUE(orbit.mousePress(&press));
        // Read after the press, so that only changes made by the move are compared.
        const int changesBefore = recorder->changes;
        const QPoint at = kOnBunny + c.offset;
        QMouseEvent move = Move(at.x(), at.y(), Qt::RightButton);
        EXPECT_EQ(orbit.mouseMove(&move), c.passed) << c.offset.x() << "," << c.offset.y();
        EXPECT_EQ(recorder->changes > changesBefore, c.passed) << c.offset.x() << "," << c.offset.y();
        QMouseEvent release = Release(kOnBunny.x(), kOnBunny.y(), Qt::RightButton);
        // The camera outlives the tool of this case, so the drag is closed before the next one
        // presses.
        orbit.mouseRelease(&release);
    }
}

TEST_F(CameraToolBehaviourTest, CtrlOrbitTurnsTheAlternateSwitchOnForItsDrag)
{
    Orbit orbit(view.get());
    orbit.activate();
    QMouseEvent press = Press(kOnBunny.x(), kOnBunny.y(), Qt::RightButton, Qt::ControlModifier);
    ASSERT_TRUE(orbit.mousePress(&press));
    EXPECT_TRUE(camera()->isAlternateOrbit());
    // The release names no Ctrl: the switch must go back even if the key was let go before the
    // button.
    QMouseEvent release = Release(kOnBunny.x(), kOnBunny.y(), Qt::RightButton);
    EXPECT_TRUE(orbit.mouseRelease(&release));
    EXPECT_FALSE(camera()->isAlternateOrbit());
    // Ctrl with Alt looks around and leaves the switch alone.
    QMouseEvent look = Press(kOnBunny.x(), kOnBunny.y(), Qt::RightButton, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_TRUE(orbit.mousePress(&look));
    EXPECT_FALSE(camera()->isAlternateOrbit());
    EXPECT_EQ(orbit.getOperatingCursor().pixmap().toImage(),
              QPixmap(":/resources/images/Cursors/XjwLook.png").toImage());
}

// A drag ended from outside (another button pressed) gives the switch back too.
TEST_F(CameraToolBehaviourTest, AlternateOrbitSwitchIsRestoredWhenTheDragIsEndedFromOutside)
{
    EndableOrbit orbit(view.get());
    orbit.activate();
    QMouseEvent press = Press(kOnBunny.x(), kOnBunny.y(), Qt::RightButton, Qt::ControlModifier);
    ASSERT_TRUE(orbit.mousePress(&press));
    ASSERT_TRUE(camera()->isAlternateOrbit());
    // No release is sent, so the switch can be restored only by the end of the operation itself.
    orbit.end();
    EXPECT_FALSE(orbit.isOperating());
    EXPECT_FALSE(camera()->isAlternateOrbit());
}

TEST_F(CameraToolBehaviourTest, WheelStepsTakeOnlyTheSignOfTheDeltaAndCtrlMakesThemFiner)
{
    struct StepCase {
        int delta;
        Qt::KeyboardModifiers modifiers;
        int step;
    };
    // A wheel notch is 120 in Qt. One notch, a touch of 1 and four notches at once all give 360,
    // so the size of the delta is lost. Zero counts as backwards and gives -360, and Ctrl cuts
    // either step to a third.
    for (const StepCase& c :
         {StepCase{120, Qt::NoModifier, 360}, StepCase{1, Qt::NoModifier, 360}, StepCase{480, Qt::NoModifier, 360},
          StepCase{0, Qt::NoModifier, -360}, StepCase{-7, Qt::NoModifier, -360}, StepCase{0, Qt::ControlModifier, -120},
          StepCase{480, Qt::ControlModifier, 120}})
        EXPECT_EQ(CameraTool::WheelStep(c.delta, c.modifiers), c.step) << c.delta;
}

TEST_F(CameraToolBehaviourTest, HorizontalWheelIsRefused)
{
    Zoom zoom(view.get());
    zoom.activate();
    // The vertical delta is 0 here, which WheelStep would turn into a step backwards, so the tool
    // has to refuse the event before it works out a step.
    QWheelEvent sideways = Wheel(kOnBunny.x(), kOnBunny.y(), QPoint(120, 0));
    EXPECT_FALSE(zoom.mouseWheel(&sideways));
    EXPECT_FALSE(zoom.isOperating());
    EXPECT_EQ(recorder->changes, 0);
}

// Steps 300 ms apart are one operation, which ends 500 ms after the last.
TEST_F(CameraToolBehaviourTest, WheelStepsInQuickSuccessionAreOneOperation)
{
    Zoom zoom(view.get());
    zoom.activate();
    auto states = watch(zoom);
    QElapsedTimer sinceFirst;
    sinceFirst.start();
    QWheelEvent first = Wheel(kOnBunny.x(), kOnBunny.y(), QPoint(0, 120));
    EXPECT_TRUE(zoom.mouseWheel(&first));
    EXPECT_TRUE(zoom.isOperating());
    QTest::qWait(300);
    // On a stalled machine the first step's operation may have ended before the second step
    // arrives, which would make two operations. The test is then skipped, as its result would say
    // nothing about the tool.
    if (sinceFirst.elapsed() >= Zoom::END_DELAY_MS - 50)
        GTEST_SKIP() << "the event loop was held up for " << sinceFirst.elapsed() << " ms";
    QElapsedTimer sinceLast;
    sinceLast.start();
    QWheelEvent second = Wheel(kOnBunny.x(), kOnBunny.y(), QPoint(0, 120));
    EXPECT_TRUE(zoom.mouseWheel(&second));
    // About 650 ms after the first step but only 350 after the second: still operating here means
    // that the second step restarted the delay.
    QTest::qWait(350);
    // Checked only if the wait did not overrun, since past the delay the operation may rightly be
    // over.
    if (sinceLast.elapsed() < Zoom::END_DELAY_MS - 20) {
        EXPECT_TRUE(zoom.isOperating()) << "ended " << sinceLast.elapsed() << " ms after the last step";
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return !zoom.isOperating(); }, 1000));
    // The clock was started before the second step was sent, so it cannot read less than the delay
    // unless the operation ended early.
    EXPECT_GE(sinceLast.elapsed(), Zoom::END_DELAY_MS);
    // Each step sets its cursor again, which the view is told while the tool operates.
    EXPECT_EQ(states->names, (std::vector<std::string>{"began", "cursor", "cursor", "ended"}));
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"began", "ended"}));
    // One camera change for each step; the end of the operation adds none.
    EXPECT_EQ(recorder->changes, 2);
}

TEST_F(CameraToolBehaviourTest, ShiftWheelZoomsThroughWithItsOwnCursor)
{
    Zoom zoom(view.get());
    zoom.activate();
    const Vistrel::CameraParameters before = parameters();
    QWheelEvent through = Wheel(kOnBunny.x(), kOnBunny.y(), QPoint(0, 120), Qt::ShiftModifier);
    zoom.mouseWheel(&through);
    EXPECT_EQ(zoom.getOperatingCursor().hotSpot(), QPoint(14, 11));
    // Zooming through moves along the view, the distance to the target kept.
    const Vistrel::CameraParameters after = parameters();
    const double distanceBefore = EyeToTarget(before);
    EXPECT_NEAR(EyeToTarget(after), distanceBefore, 1e-6 * distanceBefore);
    // Needed beside the distance check, which a zoom that did nothing would pass as well.
    EXPECT_FALSE(after == before);
    QWheelEvent plain = Wheel(kOnBunny.x(), kOnBunny.y(), QPoint(0, 120));
    // Comes while the first step's operation is still open, so the cursor has to follow the
    // modifiers of each step and not those of the first.
    zoom.mouseWheel(&plain);
    EXPECT_EQ(zoom.getOperatingCursor().hotSpot(), QPoint(12, 11));
    // Ends the operation at once instead of leaving its end delay running when the test is over.
    zoom.endOperation();
}

// A plain left drag makes a wheel step per 20 pixels, the rest carried over.
TEST_F(CameraToolBehaviourTest, DragZoomStepsEveryTwentyPixels)
{
    struct Run {
        int pixels;
        int step;
        int expectedSteps;
    };
    // With moves of one pixel, -45 steps at -20 and -40 and leaves 5 over, giving 2, and -60 gives
    // 3. A single move of 100 pixels gives 1 and not 5, so one move makes at most one step.
    for (const Run& r : {Run{-45, -1, 2}, Run{-60, -1, 3}, Run{100, 100, 1}}) {
        // The earlier runs have moved the camera, so each run starts from the same framing. The
        // change count is read later, which keeps this fit out of it.
        camera()->fitToScene(1.0f, Vec3d(0, 0, 0), true);
        Zoom zoom(view.get());
        zoom.activate();
        QMouseEvent press = Press(kOnBunny.x(), kOnBunny.y(), Qt::LeftButton);
        ASSERT_TRUE(zoom.mousePress(&press));
        const double distanceBefore = EyeToTarget(parameters());
        const int changesBefore = recorder->changes;
        // The step carries the sign of the drag, so the end test has to turn round with it.
        for (int dy = r.step; r.step < 0 ? dy >= r.pixels : dy <= r.pixels; dy += r.step) {
            QMouseEvent move = Move(kOnBunny.x(), kOnBunny.y() + dy, Qt::LeftButton);
            zoom.mouseMove(&move);
        }
        EXPECT_EQ(recorder->changes - changesBefore, r.expectedSteps) << r.pixels;
        // Dragging up, with negative pixels, brings the eye nearer; dragging down takes it away.
        EXPECT_EQ(EyeToTarget(parameters()) < distanceBefore, r.pixels < 0) << r.pixels;
        QMouseEvent release = Release(kOnBunny.x(), kOnBunny.y() + r.pixels, Qt::LeftButton);
        EXPECT_FALSE(zoom.mouseRelease(&release)) << "no press started the operation";
        zoom.endOperation();
    }
}

// A Ctrl drag draws the rectangle while it lasts and zooms into it at the release.
TEST_F(CameraToolBehaviourTest, CtrlDragZoomsIntoTheRectangle)
{
    Zoom zoom(view.get());
    zoom.activate();
    const auto aids = [&] { return scene->items(Mavix::Graphics::eSceneItemDisplayAid).size(); };
    const size_t aidsBefore = aids();
    const double distanceBefore = EyeToTarget(parameters());
    QMouseEvent press = Press(250, 200, Qt::LeftButton, Qt::ControlModifier);
    ASSERT_TRUE(zoom.mousePress(&press));
    // The rectangle is in the scene from the press on, before any move has given it a size.
    EXPECT_GT(aids(), aidsBefore);
    for (const QPoint& at : {QPoint(280, 220), QPoint(330, 260)}) {
        QMouseEvent move = Move(at.x(), at.y(), Qt::LeftButton, Qt::ControlModifier);
        EXPECT_TRUE(zoom.mouseMove(&move));
    }
    // Runs from the pressed corner down, across and back up, in pixels with y growing downwards,
    // and does not repeat the first point. Whole pixels are exact as floats, so the corners can be
    // compared without a tolerance.
    const std::vector<Hwx::vec3<float>> corners{
        {250, 200, 0.01f}, {250, 260, 0.01f}, {330, 260, 0.01f}, {330, 200, 0.01f}};
    EXPECT_EQ(rectangleCorners(), corners);
    // Without Ctrl the drag goes on, the rectangle stays as last drawn.
    QMouseEvent plain = Move(360, 300, Qt::LeftButton);
    EXPECT_TRUE(zoom.mouseMove(&plain));
    EXPECT_EQ(rectangleCorners(), corners);
    QMouseEvent release = Release(330, 260, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_TRUE(zoom.mouseRelease(&release));
    // The release takes the rectangle out of the scene again; a leftover aid would stay drawn over
    // the view.
    EXPECT_EQ(aids(), aidsBefore);
    EXPECT_LT(EyeToTarget(parameters()), distanceBefore);
}

} // namespace
