/*
 * Forwards mouse, wheel and key input to the view's camera controller and keeps an optional locked
 * pivot. Each handler fetches the controller anew and copes with there being none. Nothing here
 * picks a navigation mode except endOperation, which resets it to none. The lock is only stored
 * here; it reaches the camera when placePivotAtPress is called with honourLock set.
 */
#include "CameraTool.h"

#include <Mavix/Graphics/CameraController.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace Kvl::UiToolkit {

namespace {

constexpr int kWheelNotch = 120;
constexpr int kStepsPerNotch = 3;
constexpr double kPivotPickTolerance = 0.7;

} // namespace

class CameraToolPrivate {
public:
    Mavix::Objects::Vector3<double> pivotPoint{0.0, 0.0, 0.0};
    bool pivotLocked = false;
};

CameraTool::CameraTool(MeshView* view) : MeshTool(view), d(std::make_unique<CameraToolPrivate>()) {}

CameraTool::~CameraTool() = default;

int CameraTool::WheelStep(int delta, Qt::KeyboardModifiers modifiers)
{
    // The size of the delta is dropped: 15 and 240 both give 360, or 120 with Ctrl.
    const int notch = delta > 0 ? kWheelNotch : -kWheelNotch;
    return modifiers.testFlag(Qt::ControlModifier) ? notch : notch * kStepsPerNotch;
}

bool CameraTool::mousePress(QMouseEvent* event)
{
    if (event == nullptr)
        return false;
    InteractiveTool::mousePress(event);
    Mavix::Graphics::CameraController* camera = getCameraController();
    return camera != nullptr && camera->handleMousePress(event->x(), event->y());
}

bool CameraTool::mouseMove(QMouseEvent* event)
{
    // Moves the base does not accept never reach the camera.
    if (!InteractiveTool::mouseMove(event))
        return false;
    Mavix::Graphics::CameraController* camera = getCameraController();
    return camera != nullptr && camera->handleMouseMove(event->x(), event->y());
}

bool CameraTool::mouseRelease(QMouseEvent* event)
{
    if (event == nullptr)
        return false;
    // The camera gets the release before the base does, and the base gets it even without a
    // controller, so its own press state is still closed. The result is the base's alone.
    if (Mavix::Graphics::CameraController* camera = getCameraController())
        camera->handleMouseRelease(event->x(), event->y());
    return InteractiveTool::mouseRelease(event);
}

bool CameraTool::mouseDoubleClick(QMouseEvent* event)
{
    Mavix::Graphics::CameraController* camera = getCameraController();
    return event != nullptr && camera != nullptr && camera->handleMouseDoubleClick(event->x(), event->y());
}

bool CameraTool::mouseWheel(QWheelEvent* event)
{
    Mavix::Graphics::CameraController* camera = getCameraController();
    if (event == nullptr || camera == nullptr)
        return false;
    const QPointF at = event->position();
    return camera->handleMouseWheel(int(at.x()), int(at.y()), WheelStep(event->angleDelta().y(), event->modifiers()));
}

bool CameraTool::keyPress(QKeyEvent* event)
{
    Mavix::Graphics::CameraController* camera = getCameraController();
    return event != nullptr && camera != nullptr && camera->handleKeyPress(event->key());
}

void CameraTool::endOperation()
{
    if (Mavix::Graphics::CameraController* camera = getCameraController())
        camera->setNavigationMode(eNavigationNone);
    InteractiveTool::endOperation();
}

void CameraTool::lockPivotPoint(Mavix::Objects::Vector3<double> point)
{
    d->pivotPoint = point;
    d->pivotLocked = true;
}

void CameraTool::unlockPivotPoint()
{
    // Only the flag is cleared: lockedPivotPoint() goes on returning the last point, or the origin
    // if none was ever locked, so ask isPivotLocked() first.
    d->pivotLocked = false;
}

bool CameraTool::isPivotLocked() const
{
    return d->pivotLocked;
}

const Mavix::Objects::Vector3<double>& CameraTool::lockedPivotPoint() const
{
    return d->pivotPoint;
}

void CameraTool::placePivotAtPress(int x, int y, bool honourLock)
{
    Mavix::Graphics::CameraController* camera = getCameraController();
    if (camera == nullptr)
        return;
    // The pixel pressed, not wherever the pointer is now: a held-back press
    // arrives only after the pointer has moved.
    Mavix::Objects::Vector3<double> surface(0.0, 0.0, 0.0);
    const bool hit = camera->pickSurfacePoint(x, y, surface, kPivotPickTolerance);
    // With honourLock false a locked pivot is passed over for this press but stays locked for
    // later ones. A miss must not use surface, which may still hold the origin it was initialised
    // with.
    if (honourLock && d->pivotLocked)
        camera->setPivotPoint(d->pivotPoint);
    else if (hit)
        camera->setPivotPoint(surface);
    else
        camera->setPivotFromScreen(x, y);
}

} // namespace Kvl::UiToolkit
