/*
 * Turns wheel steps, plain left drags and Ctrl drags into camera zooms. Wheel input and drags meet
 * in mouseWheel(): a drag is cut into made-up wheel events, so both share the navigation mode, the
 * cursor and the timer that ends the operation. A Ctrl drag goes through the base class's mouse
 * handling instead, with an outline drawn on top. The flags set in mousePress() tell mouseMove()
 * which kind of drag is running.
 */
#include "Zoom.h"

#include "ZoomRectangle.h"

#include <Mavix/Graphics/CameraController.h>

#include <QCursor>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>
#include <limits>

namespace Kvl::UiToolkit {

namespace {

// A screen coordinate as the int an event carries; far-off or non-finite
// projections (a pivot near the eye plane) must not overflow the conversion.
bool ToPixel(double value, int& pixel)
{
    // Half the int range leaves room for later arithmetic on the pixel. A value of 1.5e9 is
    // refused although it would fit, and 12.9 becomes 12; on refusal the caller's pixel keeps its
    // value.
    constexpr double kLimit = std::numeric_limits<int>::max() / 2;
    if (!std::isfinite(value) || std::fabs(value) > kLimit)
        return false;
    pixel = int(value);
    return true;
}

bool IsVertical(const QWheelEvent& event)
{
    const QPoint delta = event.angleDelta();
    // A tie counts as vertical: (30, 120) and (50, 50) pass, (120, 30) does not.
    return std::abs(delta.y()) >= std::abs(delta.x());
}

QWheelEvent VerticalWheel(const QPointF& at, const QPointF& global, int delta, Qt::MouseButtons buttons,
                          Qt::KeyboardModifiers modifiers)
{
    return QWheelEvent(at, global, QPoint(), QPoint(0, delta), buttons, modifiers, Qt::NoScrollPhase, false);
}

} // namespace

class ZoomPrivate {
public:
    QCursor zoomCursor;
    QCursor zoomThroughCursor;
    bool dragZoomActive = false;
    QPoint dragPressPoint;
    // The height up to which the drag has been turned into steps; it moves by whole steps, not to
    // the pointer.
    int lastDragY = 0;
    bool windowZoomActive = false;
    ZoomRectangle rectangle;
    QTimer endTimer;
};

Zoom::Zoom(MeshView* view) : QObject(nullptr), CameraTool(view), d(std::make_unique<ZoomPrivate>())
{
    d->zoomCursor = loadCursorFromPath(":/resources/images/Cursors/XjwZoom.png", QPoint(12, 11));
    d->zoomThroughCursor = loadCursorFromPath(":/resources/images/Cursors/XjwZoomThrough.png", QPoint(14, 11));
    d->endTimer.setSingleShot(true);
    d->endTimer.setTimerType(Qt::PreciseTimer); // a coarse timer may end the operation 5 % early
    d->endTimer.setInterval(END_DELAY_MS);
    connect(&d->endTimer, &QTimer::timeout, this, &Zoom::endOperation);
    setOperatingCursor(d->zoomCursor);
}

Zoom::~Zoom()
{
    // Cut off first, so that no timeout can call endOperation() on a tool that is being destroyed.
    d->endTimer.disconnect(this);
    releaseWindowRectangle();
}

void Zoom::endOperation()
{
    // However the operation ends, a pending timeout must not end it, or a later one, again.
    d->endTimer.stop();
    CameraTool::endOperation();
}

bool Zoom::mouseWheel(QWheelEvent* event)
{
    Mavix::Graphics::CameraController* camera = getCameraController();
    if (event == nullptr || camera == nullptr || !IsVertical(*event))
        return false;
    QPointF at = event->position();
    // With a locked pivot the zoom aims at the pivot's place on screen instead of the pointer. If
    // either coordinate is unusable, the pointer position stays, so the two are not mixed.
    if (isPivotLocked()) {
        double x = 0;
        double y = 0;
        camera->projectToScreen(lockedPivotPoint(), x, y);
        int px = 0;
        int py = 0;
        if (ToPixel(x, px) && ToPixel(y, py))
            at = QPointF(px, py);
    }
    QWheelEvent step =
        VerticalWheel(at, event->globalPosition(), event->angleDelta().y(), event->buttons(), event->modifiers());
    setOperatingCursor(d->zoomCursor);
    if (event->modifiers().testFlag(Qt::ShiftModifier)) {
        camera->setNavigationMode(eNavigationZoomThrough);
        setOperatingCursor(d->zoomThroughCursor);
    } else {
        camera->setNavigationMode(eNavigationZoom);
    }
    // The running timer marks an operation in progress, so only the first step of a run starts
    // one.
    if (!d->endTimer.isActive())
        startOperation();
    // Restarts the full delay: steps at 0, 300 and 600 ms make one operation that ends at 1100 ms.
    d->endTimer.start();
    const bool handled = CameraTool::mouseWheel(&step);
    // During a drag the step counts as handled even when the base reports otherwise.
    return d->dragZoomActive || handled;
}

bool Zoom::mousePress(QMouseEvent* event)
{
    if (event == nullptr || !isActive())
        return false;
    // Without Ctrl the press stays here and is not passed to the base; the drag needs only its own
    // start point and height.
    if (!event->modifiers().testFlag(Qt::ControlModifier)) {
        d->dragPressPoint = event->pos();
        d->lastDragY = event->y();
        d->dragZoomActive = true;
        return true;
    }
    if (Mavix::Graphics::CameraController* camera = getCameraController())
        camera->setNavigationMode(eNavigationWindowZoom);
    d->windowZoomActive = true;
    showWindowRectangle();
    return CameraTool::mousePress(event);
}

bool Zoom::mouseMove(QMouseEvent* event)
{
    if (event == nullptr)
        return false;
    if (d->dragZoomActive) {
        // The left button is up although the drag flag is set, so the drag ended without clearing
        // it; drop the flag and treat this as an ordinary move.
        if (!event->buttons().testFlag(Qt::LeftButton)) {
            d->dragZoomActive = false;
        } else {
            const int dy = event->y() - d->lastDragY;
            if (std::abs(dy) >= DRAG_STEP_PIXELS) {
                const int sign = dy > 0 ? 1 : -1;
                // At most one step is made per move event and the rest is carried over: from 100
                // to 165 dy is 65, lastDragY becomes 120, and a next move to 166 still finds 46.
                // Dragging down gives a negative delta, dragging up a positive one.
                d->lastDragY += DRAG_STEP_PIXELS * sign;
                QWheelEvent step = VerticalWheel(d->dragPressPoint, event->globalPos(), -DRAG_STEP_PIXELS * sign,
                                                 Qt::NoButton, Qt::NoModifier);
                return mouseWheel(&step);
            }
        }
    }
    if (!CameraTool::mouseMove(event))
        return false;
    // Once Ctrl is let go the outline keeps its last size, as it is redrawn only while Ctrl is
    // held.
    if (event->modifiers().testFlag(Qt::ControlModifier) && d->windowZoomActive && d->rectangle.isShown())
        drawWindowRectangle(getPressEvent().pos(), event->pos());
    return true;
}

bool Zoom::mouseRelease(QMouseEvent* event)
{
    if (!CameraTool::mouseRelease(event))
        return false;
    releaseWindowRectangle();
    d->windowZoomActive = false;
    d->dragZoomActive = false;
    return true;
}

void Zoom::showWindowRectangle()
{
    d->rectangle.show(getScene3D());
    // The controller would draw the drag's rectangle as well; it follows the
    // pointer where this one stays once Ctrl is let go: two would show.
    if (Mavix::Graphics::CameraController* camera = getCameraController(); camera != nullptr && d->rectangle.isShown())
        camera->setWindowZoomRectangleDrawnByCaller(true);
}

void Zoom::drawWindowRectangle(const QPoint& from, const QPoint& to)
{
    d->rectangle.draw(from, to);
    requestRedraw();
}

void Zoom::releaseWindowRectangle()
{
    d->rectangle.release();
}

} // namespace Kvl::UiToolkit
