#include "Move.h"

#include "ZoomRectangle.h"

#include <Mavix/Graphics/CameraController.h>

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace Kvl::UiToolkit {

namespace {

const QPoint kHotSpot(15, 15);

bool WindowZoomHeld(const QMouseEvent& event)
{
    return event.modifiers().testFlag(Qt::ControlModifier) && event.buttons().testFlag(Qt::LeftButton);
}

// The mode of a drag by the buttons held with the left one.
int DragModeFor(Qt::MouseButtons buttons)
{
    if (buttons.testFlag(Qt::MiddleButton))
        return CameraTool::eNavigationPan;
    if (buttons.testFlag(Qt::RightButton))
        return CameraTool::eNavigationOrbit;
    return CameraTool::eNavigationFirstPerson;
}

} // namespace

class MovePrivate {
public:
    QCursor crosshairCursor;
    QCursor panCursor;
    QCursor orbitCursor;
    QCursor zoomCursor;
    QCursor hoverCursor;
    QCursor lookAtCursor;
    bool windowZoomStarted = false;
    QPoint pressPoint;
    QPoint currentPoint;
    QPoint lastDragPoint; // where the drag was last passed on to the controller
    ZoomRectangle rectangle;
};

Move::Move(MeshView* view) : CameraTool(view), d(std::make_unique<MovePrivate>())
{
    d->crosshairCursor = loadCursorFromPath(":/resources/images/Cursors/XjwCrosshair.png", kHotSpot);
    d->panCursor = loadCursorFromPath(":/resources/images/Cursors/XjwPan.png", kHotSpot);
    d->orbitCursor = loadCursorFromPath(":/resources/images/Cursors/XjwOrbit.png", kHotSpot);
    d->zoomCursor = loadCursorFromPath(":/resources/images/Cursors/XjwZoom.png", kHotSpot);
    d->hoverCursor = loadCursorFromPath(":/resources/images/Cursors/XjwHover.png", kHotSpot);
    d->lookAtCursor = loadCursorFromPath(":/resources/images/Cursors/XjwLookAt.png", kHotSpot);
    setOperatingCursor(d->crosshairCursor);
}

Move::~Move()
{
    releaseWindowRectangle();
}

bool Move::mousePress(QMouseEvent* event)
{
    // A press that starts no operation gets no release: it must not leave the
    // camera controller in the middle of a drag.
    if (event == nullptr || !isActive())
        return false;
    Mavix::Graphics::CameraController* camera = getCameraController();
    if (camera == nullptr)
        return false;
    const Qt::MouseButtons buttons = event->buttons();
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    if (ctrl && buttons.testFlag(Qt::LeftButton)) {
        camera->setNavigationMode(eNavigationWindowZoom);
        d->pressPoint = d->currentPoint = event->pos();
        d->windowZoomStarted = true;
        showWindowRectangle();
    } else if (ctrl || buttons.testFlag(Qt::MiddleButton)) {
        camera->setNavigationMode(eNavigationPan);
        setOperatingCursor(d->panCursor);
    } else if (buttons.testFlag(Qt::RightButton)) {
        camera->setNavigationMode(eNavigationOrbit);
        setOperatingCursor(d->orbitCursor);
    } else {
        camera->setNavigationMode(eNavigationFirstPerson);
        setOperatingCursor(d->crosshairCursor);
    }
    // Pressing always picks a fresh pivot: this tool has no use for a lock.
    placePivotAtPress(event->x(), event->y(), false);
    d->lastDragPoint = event->pos();
    return CameraTool::mousePress(event);
}

bool Move::mouseMove(QMouseEvent* event)
{
    if (event == nullptr)
        return false;
    if (isOperating() && event->buttons().testFlag(getPressEvent().button())) {
        if (WindowZoomHeld(*event)) {
            if (d->windowZoomStarted) {
                d->currentPoint = event->pos();
                if (d->rectangle.isShown())
                    drawWindowRectangle(d->currentPoint);
            }
        } else {
            switchDragMode(DragModeFor(event->buttons()));
        }
        d->lastDragPoint = event->pos();
    }
    return CameraTool::mouseMove(event);
}

// The controller drops its drag whenever a mode is set, even the same one: the
// mode is set only when the buttons ask for another, and the drag then starts
// again where the last move left it, so that this move counts in the new mode.
void Move::switchDragMode(int mode)
{
    Mavix::Graphics::CameraController* camera = getCameraController();
    if (camera == nullptr || camera->navigationMode() == mode)
        return;
    camera->setNavigationMode(mode);
    (void)camera->handleMousePress(d->lastDragPoint.x(), d->lastDragPoint.y());
}

// Letting go of a button held with the starting one ends nothing: the
// controller would end the drag that the starting button still holds.
bool Move::mouseRelease(QMouseEvent* event)
{
    if (event == nullptr || (isOperating() && event->button() != getPressEvent().button()))
        return false;
    if (!CameraTool::mouseRelease(event))
        return false;
    setOperatingCursor(d->crosshairCursor);
    releaseWindowRectangle();
    d->windowZoomStarted = false;
    return true;
}

void Move::endOperation()
{
    releaseWindowRectangle();
    d->windowZoomStarted = false;
    CameraTool::endOperation();
}

bool Move::mouseDoubleClick(QMouseEvent* event)
{
    if (event == nullptr)
        return false;
    if (Mavix::Graphics::CameraController* camera = getCameraController()) {
        const bool alt = event->modifiers().testFlag(Qt::AltModifier);
        camera->setNavigationMode(alt ? eNavigationLookAt : eNavigationFirstPersonClick);
    }
    return CameraTool::mouseDoubleClick(event);
}

bool Move::mouseWheel(QWheelEvent* event)
{
    if (event == nullptr)
        return false;
    setOperatingCursor(d->zoomCursor);
    Mavix::Graphics::CameraController* camera = getCameraController();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (camera != nullptr) {
        if (modifiers.testFlag(Qt::ShiftModifier)) {
            camera->setNavigationMode(eNavigationZoomThrough);
        } else if (modifiers.testFlag(Qt::ControlModifier)) {
            camera->setNavigationMode(eNavigationHover);
            setOperatingCursor(d->hoverCursor);
        } else if (modifiers.testFlag(Qt::AltModifier)) {
            camera->setNavigationMode(eNavigationLookAt);
            setOperatingCursor(d->lookAtCursor);
        }
    }
    return CameraTool::mouseWheel(event);
}

bool Move::keyPress(QKeyEvent* event)
{
    if (event == nullptr)
        return false;
    // Setting the mode it already has would drop a drag in progress.
    Mavix::Graphics::CameraController* camera = getCameraController();
    if (camera != nullptr && camera->navigationMode() != eNavigationFirstPerson)
        camera->setNavigationMode(eNavigationFirstPerson);
    return CameraTool::keyPress(event);
}

void Move::showWindowRectangle()
{
    d->rectangle.show(getScene3D());
    // One rectangle: the controller draws none while this one shows.
    if (Mavix::Graphics::CameraController* camera = getCameraController(); camera != nullptr && d->rectangle.isShown())
        camera->setWindowZoomRectangleDrawnByCaller(true);
}

void Move::drawWindowRectangle(const QPoint& to)
{
    d->rectangle.draw(d->pressPoint, to);
    requestRedraw();
}

void Move::releaseWindowRectangle()
{
    d->rectangle.release();
}

} // namespace Kvl::UiToolkit
