// The camera tools as the mesh view controller puts them on the buttons:
// input goes through the controller's routing, the right press held back
// until the first move.
#include "CameraToolTestSupport.h"

#include <Mavix/Graphics/QvmGraphicsNode.h>
#include <Mavix/Graphics/QvmPolyline2dNode.h>
#include <ui_toolkit/meshview/MeshViewController.h>
#include <ui_toolkit/tools/Move.h>
#include <ui_toolkit/tools/Pan.h>
#include <ui_toolkit/tools/Zoom.h>

#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPixmap>

#include <functional>
#include <set>

using namespace CameraToolTest;
using Kvl::UiToolkit::MeshViewController;

namespace {

// A view pixel inside the 640 x 480 view. The tests that follow a surface point first assert that
// a pick here hits, so a change in framing fails there and not in the later comparisons.
const QPoint kOnBunny(300, 250);

// Runs the event loop by the clock and not until it is empty: an empty queue returns at once and
// is asked again, so timers that fall due within the 50 ms run as well.
void Settle()
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 50)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

class CameraToolRoutingTest : public ::testing::Test {
protected:
    // The camera is fitted last, when the view has its final size and its scene. A failed
    // assertion ends the set-up and skips the test body, but TearDown still runs.
    void SetUp() override
    {
        scene = BunnyScene();
        ASSERT_TRUE(scene);
        controller = new MeshViewController(); // the view owns it
        view = controller->getView();
        view->resize(kViewWidth, kViewHeight);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
        Settle();
        view->setScene3D(scene.get());
        camera()->fitToScene(1.0f, Vec3d(0, 0, 0), true);
    }
    void TearDown() override
    {
        // This takes the controller along, so the controller is not deleted by itself. The view is
        // null when the scene could not be loaded, and deleting null does nothing.
        delete view;
        // Events left over from the deletion run here, while the fixture still holds the scene.
        Settle();
    }

    Mavix::Graphics::CameraController* camera() const { return view->getCameraController(); }

    QPointF pixelOf(const Vec3d& point) const
    {
        double x = 0;
        double y = 0;
        camera()->projectToScreen(point, x, y);
        return QPointF(x, y);
    }

    // A drag through the controller in 5-pixel steps.
    void drag(const QPoint& from, const QPoint& to, Qt::MouseButton button)
    {
        QMouseEvent press = Press(from.x(), from.y(), button);
        controller->mousePress(&press);
        const QPoint delta = to - from;
        // One step for each 5 pixels of the longer axis: (70, -30) gives 70 / 5 = 14. The lower
        // bound of 1 keeps the division below from dividing by zero and sends at least one move,
        // which a held-back right press needs in order to reach its tool.
        const int steps = std::max(1, std::max(std::abs(delta.x()), std::abs(delta.y())) / 5);
        for (int i = 1; i <= steps; ++i) {
            // Multiplying before dividing keeps rounding errors from adding up: for (70, -30) the
            // first step is (5, -2), and the last lands exactly on the end point.
            const QPoint at = from + delta * i / steps;
            QMouseEvent move = Move(at.x(), at.y(), button);
            controller->mouseMove(&move);
        }
        QMouseEvent release = Release(to.x(), to.y(), button);
        controller->mouseRelease(&release);
    }

    // The view is given only the raw pointer; this reference outlives it because TearDown deletes
    // the view first.
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> scene;
    MeshViewController* controller = nullptr;
    Kvl::UiToolkit::MeshView* view = nullptr;
};

// The held-back right press reaches the orbit tool only at the first move,
// with the pointer elsewhere by then: the pivot is still what was pressed.
TEST_F(CameraToolRoutingTest, RightDragOrbitsAboutThePressedSurfacePoint)
{
    Vec3d pressed;
    ASSERT_TRUE(camera()->pickSurfacePoint(kOnBunny.x(), kOnBunny.y(), pressed, 0.0));
    const Vec3d eyeBefore = camera()->getEyePosition().toDouble();
    // The real pointer is put 60 pixels left of the press and 40 below it, so a tool that asked
    // for the pointer's position instead of using the press event would pivot about another point.
    QCursor::setPos(view->mapToGlobal(kOnBunny + QPoint(-60, 40)));
    drag(kOnBunny, kOnBunny + QPoint(70, -30), Qt::RightButton);
    // Both limits are fractions of the distance from eye to surface, so they hold whatever the
    // size of the mesh.
    EXPECT_LT((camera()->getPivotPoint().toDouble() - pressed).length(), 1e-3 * (eyeBefore - pressed).length());
    // Without a real turn of the eye the other checks would also pass for a camera that never
    // moved.
    EXPECT_GT((camera()->getEyePosition().toDouble() - eyeBefore).length(), 0.1 * (eyeBefore - pressed).length());
    ExpectUnderPixel(pixelOf(pressed), kOnBunny.x(), kOnBunny.y());
    EXPECT_EQ(controller->getOperatingTool(), nullptr);
}

// While a drag lasts the view shows the tool's cursor, and afterwards what it showed before.
TEST_F(CameraToolRoutingTest, ViewShowsTheToolCursorDuringTheDrag)
{
    const QImage orbit = QPixmap(":/resources/images/Cursors/XjwOrbit.png").toImage();
    const QImage pan = QPixmap(":/resources/images/Cursors/XjwPan.png").toImage();
    ASSERT_FALSE(orbit.isNull());
    // A cursor made from a pixmap has the shape Qt::BitmapCursor, so getting the old shape back
    // shows that the tool's picture is gone.
    const Qt::CursorShape before = view->cursor().shape();
    struct DragCase {
        Qt::MouseButton button;
        const QImage* cursor;
    };
    for (const DragCase& c : {DragCase{Qt::RightButton, &orbit}, DragCase{Qt::MiddleButton, &pan}}) {
        QMouseEvent press = Press(kOnBunny.x(), kOnBunny.y(), c.button);
        controller->mousePress(&press);
        // The right press is passed on only with this move, so the cursor is compared after it and
        // not after the press.
        QMouseEvent move = Move(kOnBunny.x() + 10, kOnBunny.y(), c.button);
        controller->mouseMove(&move);
        EXPECT_EQ(view->cursor().pixmap().toImage(), *c.cursor);
        EXPECT_EQ(view->cursor().hotSpot(), QPoint(15, 15));
        QMouseEvent release = Release(kOnBunny.x() + 10, kOnBunny.y(), c.button);
        controller->mouseRelease(&release);
        EXPECT_EQ(view->cursor().shape(), before);
    }
}

// The grabbed point starts under (300, 250) and must end under (220, 295). The drag takes 80 / 5 =
// 16 moves, so a small error in each would add up and show.
TEST_F(CameraToolRoutingTest, MiddleDragPansWithTheGrabbedPoint)
{
    Vec3d grabbed;
    ASSERT_TRUE(camera()->pickSurfacePoint(kOnBunny.x(), kOnBunny.y(), grabbed, 0.0));
    const QPoint to = kOnBunny + QPoint(-80, 45);
    drag(kOnBunny, to, Qt::MiddleButton);
    ExpectUnderPixel(pixelOf(grabbed), to.x(), to.y());
}

TEST_F(CameraToolRoutingTest, WheelZoomsAboutTheCursorAndEndsItsOperation)
{
    Vec3d under;
    ASSERT_TRUE(camera()->pickSurfacePoint(kOnBunny.x(), kOnBunny.y(), under, 0.0));
    // Three notches in a row, so that any drift of the point under the cursor adds up before it is
    // measured.
    for (int i = 0; i < 3; ++i) {
        QWheelEvent step = Wheel(kOnBunny.x(), kOnBunny.y(), QPoint(0, 120));
        EXPECT_TRUE(controller->mouseWheel(&step));
    }
    ExpectUnderPixel(pixelOf(under), kOnBunny.x(), kOnBunny.y());
    // A wheel has no release event, so the operation has to end by itself. That it is still
    // running is asserted first; otherwise the wait below would also pass for a tool that never
    // began.
    ASSERT_NE(controller->getOperatingTool(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return controller->getOperatingTool() == nullptr; }, 2000));
}

// While X is held the left button pans.
TEST_F(CameraToolRoutingTest, LeftDragWithXHeldPans)
{
    QKeyEvent x(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
    controller->keyPress(&x);
    Settle();
    // The tool lent to the left button is recognised by its type. The same cast must fail again
    // after the key goes up.
    ASSERT_NE(dynamic_cast<Kvl::UiToolkit::Pan*>(controller->getTool(Kvl::UiBase::EToolActivationButton_Left).get()),
              nullptr);
    Vec3d grabbed;
    ASSERT_TRUE(camera()->pickSurfacePoint(kOnBunny.x(), kOnBunny.y(), grabbed, 0.0));
    const QPoint to = kOnBunny + QPoint(50, 60);
    drag(kOnBunny, to, Qt::LeftButton);
    ExpectUnderPixel(pixelOf(grabbed), to.x(), to.y());
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, "x");
    controller->keyRelease(&up);
    Settle();
    EXPECT_EQ(dynamic_cast<Kvl::UiToolkit::Pan*>(controller->getTool(Kvl::UiBase::EToolActivationButton_Left).get()),
              nullptr);
}

// The window-zoom rectangles a person sees: the tool's outline among the
// display aids, and the one the view draws for the controller.
int ZoomRectanglesShown(Mavix::Graphics::QvmScene& scene, const Mavix::Graphics::CameraController& camera)
{
    // A set, because several scene items can lead to the same graphics node, which is still one
    // outline.
    std::set<Mavix::Graphics::QvmGraphicsNode*> outlines;
    for (const auto& item : scene.items(Mavix::Graphics::eSceneItemDisplayAid)) {
        auto* node = Mavix::Graphics::QvmGraphicsNode::getGraphicsNodeFromZODNode(item.get());
        if (node != nullptr && node->GetInterface(Mavix::Graphics::QvmPolyline2dNode::InterfaceID()) != nullptr)
            outlines.insert(node);
    }
    int left = 0, top = 0, right = 0, bottom = 0;
    // The bounds are not used, only whether there is a rectangle. A result of 2 means that the
    // tool's and the controller's are both on screen.
    return int(outlines.size()) + (camera.windowZoomRectangle(left, top, right, bottom) ? 1 : 0);
}

// An aggregate, so that the table below can stop after the members a case needs and leave the rest
// at their defaults.
struct WindowZoomCase {
    const char* name;
    // Puts the tool on the left button; the key that lends it, or 0.
    std::function<int(MeshViewController*, Kvl::UiToolkit::MeshView*)> setUp;
    // The lending key goes up in the middle of the drag, with these modifiers.
    bool keyUpMidDrag = false;
    // Read only when keyUpMidDrag is set; the key release after the drag carries no modifiers.
    Qt::KeyboardModifiers keyUpModifiers = Qt::NoModifier;
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside the struct.
// Without it a failure would print the parameter's raw bytes.
void PrintTo(const WindowZoomCase& c, std::ostream* out)
{
    *out << c.name;
}

class WindowZoomRectangles : public CameraToolRoutingTest, public ::testing::WithParamInterface<WindowZoomCase> {};

// Ctrl let go in the middle of the drag freezes the tool's rectangle; the
// controller's own, which went on following the pointer, made a second one.
// A spring-loaded zoom whose key goes up midway stays until the drag ends.
TEST_P(WindowZoomRectangles, OneShowsFromThePressToTheReleaseWithOrWithoutCtrl)
{
    const WindowZoomCase& c = GetParam();
    const int key = c.setUp(controller, view);
    const auto leftTool = [&] { return controller->getTool(Kvl::UiBase::EToolActivationButton_Left); };
    // Holding a share keeps this tool alive to the end, so a later tool cannot turn up at the same
    // address and pass for it in the comparisons.
    const std::shared_ptr<Kvl::UiBase::InteractiveTool> zooming = leftTool();
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    QMouseEvent press = Press(200, 150, Qt::LeftButton, ctrl);
    controller->mousePress(&press);
    ASSERT_NE(controller->getOperatingTool(), nullptr);
    for (const QPoint& at : {QPoint(240, 190), QPoint(290, 230), QPoint(330, 260), QPoint(360, 300)}) {
        // The moves at x = 240 and 290 carry Ctrl, those at 330 and 360 do not, so Ctrl goes up
        // between the second and the third.
        const bool withCtrl = at.x() < 300;
        QMouseEvent move = Move(at.x(), at.y(), Qt::LeftButton, withCtrl ? ctrl : Qt::NoModifier);
        controller->mouseMove(&move);
        EXPECT_EQ(ZoomRectanglesShown(*scene, *camera()), 1) << "at " << at.x() << (withCtrl ? " with Ctrl" : "");
    }
    if (c.keyUpMidDrag) {
        QKeyEvent up(QEvent::KeyRelease, key, c.keyUpModifiers);
        controller->keyRelease(&up);
        // The key is up, but the button is not: the lent tool has to stay until the release, and
        // the next move must still draw just one rectangle.
        EXPECT_EQ(leftTool(), zooming) << "the drag lost its tool";
        QMouseEvent move = Move(380, 320, Qt::LeftButton);
        controller->mouseMove(&move);
        EXPECT_EQ(ZoomRectanglesShown(*scene, *camera()), 1) << "after the key went up";
    }
    QMouseEvent release = Release(380, 320, Qt::LeftButton);
    controller->mouseRelease(&release);
    EXPECT_EQ(ZoomRectanglesShown(*scene, *camera()), 0) << "after the release";
    EXPECT_EQ(controller->getOperatingTool(), nullptr);
    // Where the key was held through the whole drag it goes up only now, so that each case with a
    // key has released it before the last check.
    if (key != 0 && !c.keyUpMidDrag) {
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
        controller->keyRelease(&up);
    }
    Settle();
    // A tool pushed without a key stays on the button, so there is nothing to give back.
    if (key != 0) {
        EXPECT_NE(leftTool(), zooming) << "the lent tool was not given back";
    }
}

// Leaves Z down and returns it, so that the test can choose when to let it go.
int HoldZ(MeshViewController* controller, Kvl::UiToolkit::MeshView*)
{
    QKeyEvent z(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, "z");
    controller->keyPress(&z);
    Settle();
    return int(Qt::Key_Z);
}

// The tool is pushed for good and no key lends it, hence the 0. Each instantiation has the
// signature that WindowZoomCase::setUp expects.
template<class Tool>
int PushOnLeft(MeshViewController* controller, Kvl::UiToolkit::MeshView* view)
{
    controller->pushTool(Kvl::UiBase::EToolActivationButton_Left, std::make_shared<Tool>(view));
    return 0;
}

// The three Z cases differ in when the key goes up and whether Ctrl is reported with it. The names
// become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Tools, WindowZoomRectangles,
                         ::testing::Values(WindowZoomCase{"ZHeld", HoldZ}, WindowZoomCase{"ZLetGoMidDrag", HoldZ, true},
                                           WindowZoomCase{"ZLetGoMidDragWithCtrl", HoldZ, true, Qt::ControlModifier},
                                           WindowZoomCase{"ZoomTool", PushOnLeft<Kvl::UiToolkit::Zoom>},
                                           WindowZoomCase{"FirstPersonTool", PushOnLeft<Kvl::UiToolkit::Move>}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
