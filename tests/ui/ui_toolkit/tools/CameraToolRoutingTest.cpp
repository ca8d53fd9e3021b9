// The camera tools as the mesh view controller puts them on the buttons:
// input goes through the controller's routing, the right press held back
// until the first move.
#include "CameraToolTestSupport.h"

#include <ui_toolkit/meshview/MeshViewController.h>
#include <ui_toolkit/tools/Pan.h>

#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPixmap>

using namespace CameraToolTest;
using Kvl::UiToolkit::MeshViewController;

namespace {

const QPoint kOnBunny(300, 250);

void Settle()
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 50)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

class CameraToolRoutingTest : public ::testing::Test {
protected:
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
        delete view;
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
        const int steps = std::max(1, std::max(std::abs(delta.x()), std::abs(delta.y())) / 5);
        for (int i = 1; i <= steps; ++i) {
            const QPoint at = from + delta * i / steps;
            QMouseEvent move = Move(at.x(), at.y(), button);
            controller->mouseMove(&move);
        }
        QMouseEvent release = Release(to.x(), to.y(), button);
        controller->mouseRelease(&release);
    }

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
    QCursor::setPos(view->mapToGlobal(kOnBunny + QPoint(-60, 40)));
    drag(kOnBunny, kOnBunny + QPoint(70, -30), Qt::RightButton);
    EXPECT_LT((camera()->getPivotPoint().toDouble() - pressed).length(), 1e-3 * (eyeBefore - pressed).length());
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
    const Qt::CursorShape before = view->cursor().shape();
    struct DragCase {
        Qt::MouseButton button;
        const QImage* cursor;
    };
    for (const DragCase& c : {DragCase{Qt::RightButton, &orbit}, DragCase{Qt::MiddleButton, &pan}}) {
        QMouseEvent press = Press(kOnBunny.x(), kOnBunny.y(), c.button);
        controller->mousePress(&press);
        QMouseEvent move = Move(kOnBunny.x() + 10, kOnBunny.y(), c.button);
        controller->mouseMove(&move);
        EXPECT_EQ(view->cursor().pixmap().toImage(), *c.cursor);
        EXPECT_EQ(view->cursor().hotSpot(), QPoint(15, 15));
        QMouseEvent release = Release(kOnBunny.x() + 10, kOnBunny.y(), c.button);
        controller->mouseRelease(&release);
        EXPECT_EQ(view->cursor().shape(), before);
    }
}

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
    for (int i = 0; i < 3; ++i) {
        QWheelEvent step = Wheel(kOnBunny.x(), kOnBunny.y(), QPoint(0, 120));
        EXPECT_TRUE(controller->mouseWheel(&step));
    }
    ExpectUnderPixel(pixelOf(under), kOnBunny.x(), kOnBunny.y());
    ASSERT_NE(controller->getOperatingTool(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return controller->getOperatingTool() == nullptr; }, 2000));
}

// While X is held the left button pans.
TEST_F(CameraToolRoutingTest, LeftDragWithXHeldPans)
{
    QKeyEvent x(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
    controller->keyPress(&x);
    Settle();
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

} // namespace
