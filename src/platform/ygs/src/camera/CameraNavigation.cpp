// Mouse, wheel and key navigation of the camera controller, and the surface
// pick under the pointer.
#include "camera/CameraControllerPrivate.h"
#include "camera/CameraMath.h"

#include <QCursor>
#include <QGuiApplication>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Mavix::Graphics {

using namespace CameraGeometry;

namespace {

// A drag of 100 pixels orbits by 40 degrees, or looks around by 20.
constexpr double kOrbitRadiansPerPixel = 0.4 * M_PI / 180.0;
constexpr double kLookRadiansPerPixel = 0.2 * M_PI / 180.0;
// A double, so that step / kWheelNotch keeps fractions: a step of 60 counts as half a notch.
constexpr double kWheelNotch = 120.0;
constexpr double kZoomFactorPerNotch = 1.1;
constexpr double kHoverShare = 0.02;            // of the scene radius per notch
constexpr double kZoomThroughShare = 0.05;      // of the scene radius per notch
constexpr double kKeyMoveShare = 0.02;          // of the scene radius per key press
constexpr double kFirstPersonDragShare = 0.002; // of the scene radius per pixel
constexpr double kFieldOfViewDegreesPerNotch = 2.0;
constexpr double kMinFieldOfView = 10.0 * M_PI / 180.0;
constexpr double kMaxFieldOfView = 100.0 * M_PI / 180.0;
constexpr int kMinZoomWindowPixels = 3;
constexpr double kMinPlaneDepthShare = 1e-6; // of the scene radius
constexpr int kPickRingRays = 8;
constexpr double kPickRingPixelsPerTolerance = 10.0;
// Orbits with a locked up stop this close to looking straight along it.
const double kLockedUpMinSine = std::sin(1.0 * M_PI / 180.0);

QPointF PixelCentre(const QPoint& p)
{
    return QPointF(p.x() + 0.5, p.y() + 0.5);
}

// The modes in which a press starts a drag. The others act on the wheel or on a double click, and
// a press in them is reported as not handled.
bool DragMode(int mode)
{
    return mode == eNavigationPan || mode == eNavigationOrbit || mode == eNavigationWindowZoom
           || mode == eNavigationLook || mode == eNavigationFirstPerson;
}

// Finds the Qt window behind a native id, or null when the id is 0 or belongs to no window of this
// application.
QWindow* NativeWindow(WId id)
{
    if (id == 0)
        return nullptr;
    for (QWindow* window : QGuiApplication::allWindows()) {
        // Only windows that exist natively: asking another for its id would create it.
        if (window->handle() != nullptr && window->winId() == id)
            return window;
    }
    return nullptr;
}

} // namespace

bool CameraControllerPrivate::rayAt(double x, double y, Objects::Ray3<float>& ray) const
{
    return q->rayThroughPixel(float(x), float(y), ray);
}

// False without a picker, a ray or a hit. A hit that is not finite also gives false but has
// already been written to point, so callers must overwrite or drop point on failure.
bool CameraControllerPrivate::surfaceAt(double x, double y, Vec3d& point) const
{
    Objects::Ray3<float> ray;
    Objects::Vector3<float> hit;
    if (!picker || !rayAt(x, y, ray) || !picker(ray, hit))
        return false;
    point = hit.toDouble();
    return IsFinite(point);
}

// The plane faces the camera: its normal is the view direction, so points on it share one depth
// and a drag across it moves parallel to the image.
bool CameraControllerPrivate::planeAt(double x, double y, const Vec3d& planePoint, Vec3d& point) const
{
    Objects::Ray3<float> ray;
    if (!rayAt(x, y, ray))
        return false;
    return IntersectPlane(ray.origin.toDouble(), ray.direction.toDouble(), planePoint, FrameOf(parameters).view, point);
}

// Falls back to a plane at the depth of planePoint, so that navigation still works over empty
// background.
bool CameraControllerPrivate::surfaceOrPlaneAt(double x, double y, const Vec3d& planePoint, Vec3d& point) const
{
    return surfaceAt(x, y, point) || planeAt(x, y, pointInFront(planePoint), point);
}

// Chooses a depth for the drag plane. In perspective a plane at or behind the eye would give no
// usable intersection, so the choice goes from preferred to the target and then to a point
// straight ahead.
CameraGeometry::Vec3d CameraControllerPrivate::pointInFront(const Vec3d& preferred) const
{
    if (!parameters.perspective)
        return preferred; // parallel rays: any depth gives the same drag
    const Vec3d eye = ToVec(parameters.eye);
    const Vec3d view = FrameOf(parameters).view;
    // The 1e-9 keeps the limit positive for a scene without extent.
    const double minDepth = kMinPlaneDepthShare * std::max(sceneSphere().radius, 1e-9);
    if (IsFinite(preferred) && (preferred - eye).dot(view) > minDepth)
        return preferred;
    const Vec3d target = ToVec(parameters.target);
    if ((target - eye).dot(view) > minDepth)
        return target;
    // At least one unit ahead, even when the scene radius is smaller.
    return eye + view * std::max(sceneSphere().radius, 1.0);
}

// Tries the real cursor first, which needs a Qt window for the view, then the last event passed to
// a handler, then the middle of the view.
QPoint CameraControllerPrivate::pointerPosition() const
{
    if (QWindow* view = NativeWindow(window))
        return view->mapFromGlobal(QCursor::pos());
    if (hasLastEvent)
        return lastEventPosition;
    return QPoint(width / 2, height / 2);
}

// Puts the up vector from before the turn back when lockUp is set. The sine test compares the new
// view with that up: within 1 degree of it the view would have no stable right axis.
Vistrel::CameraParameters CameraControllerPrivate::withLockedUp(const Vistrel::CameraParameters& before,
                                                                const Vistrel::CameraParameters& rotated) const
{
    if (!lockUp)
        return rotated;
    const Vec3d up = ToVec(before.up).normalized();
    const Vec3d view = FrameOf(rotated).view;
    if (view.cross(up).length() < kLockedUpMinSine)
        return rotated; // it would look along the locked up: keep the turned one
    Vistrel::CameraParameters kept = rotated;
    kept.up = before.up;
    return kept;
}

// Both pixels are cast onto the same plane with the same pose, and the camera moves by a - b. If
// the pointer passes from world x = 2 to x = 5, the camera moves by -3, which brings the grabbed
// point under the pointer again.
bool CameraControllerPrivate::pan(const QPoint& from, const QPoint& to)
{
    const Vec3d anchor = pointInFront(panAnchor);
    Vec3d a;
    Vec3d b;
    const QPointF pa = PixelCentre(from);
    const QPointF pb = PixelCentre(to);
    // The drag counts as handled even when no step can be computed.
    if (!planeAt(pa.x(), pa.y(), anchor, a) || !planeAt(pb.x(), pb.y(), anchor, b))
        return true;
    // The camera moves, the pivot stays: the point under the pointer follows it.
    Vistrel::CameraParameters next = Translated(parameters, a - b);
    next.pivot = parameters.pivot;
    applyNavigation(next);
    return true;
}

bool CameraControllerPrivate::orbit(const QPoint& from, const QPoint& to)
{
    const double dx = to.x() - from.x();
    const double dy = to.y() - from.y();
    // Without movement the trackball axis below would have no length.
    if (dx == 0 && dy == 0)
        return true;
    const Frame frame = FrameOf(parameters);
    const Vec3d pivot = ToVec(parameters.pivot);
    Vistrel::CameraParameters next = parameters;
    if (alternateOrbit) {
        // A free trackball: the scene turns along the drag.
        const Vec3d axis = (frame.up * dx + frame.right * dy).normalized();
        // The angle is negative because the camera turns, not the scene: turning it one way makes
        // the scene appear to turn the other way.
        next = RotatedAbout(parameters, pivot, axis, -std::hypot(dx, dy) * kOrbitRadiansPerPixel);
    } else {
        next = RotatedAbout(next, pivot, ucsUp(), -dx * kOrbitRadiansPerPixel);
        // The right axis is taken from the already turned pose. Taking it from the old frame would
        // tilt the horizon when both dx and dy are non-zero.
        next = RotatedAbout(next, pivot, FrameOf(next).right, -dy * kOrbitRadiansPerPixel);
    }
    applyNavigation(withLockedUp(parameters, next));
    return true;
}

// The same two turns as a locked orbit, but about the eye, so the eye stays where it is and the
// target swings round it. The pivot is not touched.
bool CameraControllerPrivate::look(const QPoint& from, const QPoint& to)
{
    const double dx = to.x() - from.x();
    const double dy = to.y() - from.y();
    const Vec3d eye = ToVec(parameters.eye);
    Vistrel::CameraParameters next = RotatedAbout(parameters, eye, ucsUp(), -dx * kLookRadiansPerPixel);
    next = RotatedAbout(next, eye, FrameOf(next).right, -dy * kLookRadiansPerPixel);
    applyNavigation(withLockedUp(parameters, next));
    return true;
}

// Sideways movement turns the camera about the eye and vertical movement walks along the turned
// view. With a scene radius of 50, dragging up by 10 pixels walks 10 * 0.002 * 50 = 1 unit.
bool CameraControllerPrivate::firstPersonDrag(const QPoint& from, const QPoint& to)
{
    const double dx = to.x() - from.x();
    const double dy = to.y() - from.y();
    const Vec3d eye = ToVec(parameters.eye);
    Vistrel::CameraParameters next = RotatedAbout(parameters, eye, ucsUp(), -dx * kLookRadiansPerPixel);
    // Dragging up walks forward.
    next = Translated(next, FrameOf(next).view * (-dy * kFirstPersonDragShare * sceneSphere().radius));
    applyNavigation(withLockedUp(parameters, next));
    return true;
}

// One notch forward gives factor 1.1, one back 1 / 1.1, so the two cancel out. The pivot only
// supplies the depth when no surface is hit, and it is not moved.
bool CameraControllerPrivate::zoomAt(const QPoint& at, int step)
{
    const double factor = std::pow(kZoomFactorPerNotch, step / kWheelNotch);
    const QPointF p = PixelCentre(at);
    Vec3d centre;
    if (!surfaceOrPlaneAt(p.x(), p.y(), ToVec(parameters.pivot), centre))
        return true;
    Vistrel::CameraParameters next = parameters;
    if (parameters.perspective) {
        // Dolly: the camera scales towards the point, which stays under the pointer.
        next.eye = ToVistrel(centre + (ToVec(parameters.eye) - centre) / factor);
        // Eye and target scale by the same factor about the same point, so the view direction is
        // kept. An eye 11 units from the point ends up 10 units from it.
        next.target = ToVistrel(centre + (ToVec(parameters.target) - centre) / factor);
    } else {
        next.orthoHeight = VisibleHeight(parameters) / factor;
        const Vec3d view = FrameOf(parameters).view;
        const Vec3d across = centre - ToVec(parameters.target);
        // Shrinking the height alone would zoom about the view centre. A point 11 units beside the
        // target at factor 1.1 needs a shift of 1: it is then 10 units off in a view 1.1 times
        // smaller, so at the same pixel. The part along the view is removed, so the depth stays.
        const Vec3d lateral = (across - view * across.dot(view)) * (1.0 - 1.0 / factor);
        next.eye = ToVistrel(ToVec(parameters.eye) + lateral);
        next.target = ToVistrel(ToVec(parameters.target) + lateral);
    }
    applyNavigation(next);
    return true;
}

// Centres the view on the rectangle and enlarges until the rectangle fits. Rectangles under 3
// pixels on either side are ignored, so a plain click does not zoom.
bool CameraControllerPrivate::zoomWindow(const QPoint& a, const QPoint& b)
{
    const int w = std::abs(b.x() - a.x());
    const int h = std::abs(b.y() - a.y());
    if (w < kMinZoomWindowPixels || h < kMinZoomWindowPixels || width <= 0 || height <= 0)
        return true;
    Vec3d centre;
    if (!planeAt((a.x() + b.x()) / 2.0 + 0.5, (a.y() + b.y()) / 2.0 + 0.5, ToVec(parameters.target), centre))
        return true;
    // The larger share decides, so the whole rectangle stays visible: 200 x 100 in an 800 x 600
    // view gives max(0.25, 0.167) = 0.25.
    const double scale = std::max(double(w) / width, double(h) / height);
    Vistrel::CameraParameters next = Translated(parameters, centre - ToVec(parameters.target));
    // Later orbits turn about the middle of the chosen area.
    next.pivot = ToVistrel(centre);
    if (parameters.perspective) {
        const Frame frame = FrameOf(next);
        const double distance = (ToVec(next.target) - ToVec(next.eye)).length() * scale;
        // Moves the eye along the unchanged view direction; at scale 0.25 it ends at a quarter of
        // its old distance to the target.
        next.eye = ToVistrel(ToVec(next.target) - frame.view * distance);
    } else {
        next.orthoHeight = VisibleHeight(parameters) * scale;
    }
    applyNavigation(next);
    return true;
}

// Shifts eye and target but leaves the pivot, unlike Translated, so a later orbit still turns
// about the old point.
bool CameraControllerPrivate::moveBy(const Vec3d& offset)
{
    Vistrel::CameraParameters next = parameters;
    next.eye = ToVistrel(ToVec(parameters.eye) + offset);
    next.target = ToVistrel(ToVec(parameters.target) + offset);
    applyNavigation(next);
    return true;
}

// Turns the camera towards the picked point without moving the eye. Target and pivot both go to
// the point, so the next orbit turns about what was clicked.
bool CameraControllerPrivate::lookAtSurface(const QPoint& at)
{
    const QPointF p = PixelCentre(at);
    Vec3d point;
    if (!surfaceOrPlaneAt(p.x(), p.y(), ToVec(parameters.target), point))
        return false;
    const Vec3d view = (point - ToVec(parameters.eye)).normalized();
    // A point at the eye itself gives no direction to look in.
    if (view.lengthSquared() == 0)
        return false;
    Vistrel::CameraParameters next = parameters;
    next.target = ToVistrel(point);
    next.pivot = next.target;
    // The old up is squared against the new view, since it may be nearly parallel to it after the
    // turn.
    next.up = ToVistrel(UpFor(view, ToVec(parameters.up)));
    applyNavigation(next);
    return true;
}

bool CameraControllerPrivate::approachSurface(const QPoint& at)
{
    const QPointF p = PixelCentre(at);
    Vec3d point;
    if (!surfaceOrPlaneAt(p.x(), p.y(), ToVec(parameters.target), point))
        return false;
    const Vec3d offset = point - ToVec(parameters.eye);
    const Vec3d view = offset.normalized();
    if (view.lengthSquared() == 0)
        return false;
    Vistrel::CameraParameters next = parameters;
    next.target = ToVistrel(point);
    next.pivot = next.target;
    // Halves the distance: an eye 10 units from the point ends 5 units from it, and repeated
    // double clicks approach it without passing through.
    next.eye = ToVistrel(point - view * (offset.length() / 2.0));
    next.up = ToVistrel(UpFor(view, ToVec(parameters.up)));
    applyNavigation(next);
    return true;
}

// A positive step narrows the field and so magnifies: from 45 degrees one notch gives 43. The
// clamp holds the result within 10 to 100 degrees.
bool CameraControllerPrivate::changeFieldOfView(int step)
{
    Vistrel::CameraParameters next = parameters;
    const double change = kFieldOfViewDegreesPerNotch * M_PI / 180.0 * (step / kWheelNotch);
    next.fieldOfView = std::clamp(parameters.fieldOfView - change, kMinFieldOfView, kMaxFieldOfView);
    applyNavigation(next);
    return true;
}

// Each press moves by 2 percent of the scene radius, 1 unit at radius 50. Unknown keys return
// false before anything changes, so the caller can use them elsewhere.
bool CameraControllerPrivate::firstPersonKey(int qtKey)
{
    const Frame frame = FrameOf(parameters);
    const double step = kKeyMoveShare * sceneSphere().radius;
    Vec3d direction;
    switch (qtKey) {
    case Qt::Key_W:
    case Qt::Key_Up: direction = frame.view; break;
    case Qt::Key_S:
    case Qt::Key_Down: direction = -frame.view; break;
    case Qt::Key_A:
    case Qt::Key_Left: direction = -frame.right; break;
    case Qt::Key_D:
    case Qt::Key_Right: direction = frame.right; break;
    case Qt::Key_Q:
    case Qt::Key_PageUp: direction = ucsUp(); break;
    case Qt::Key_E:
    case Qt::Key_PageDown: direction = -ucsUp(); break;
    default: return false;
    }
    moveBy(direction * step);
    // No release handler ends a key move, so the timer is restarted on each press; drags call
    // endOperation instead.
    restartOperationEndTimer();
    return true;
}

bool CameraControllerPrivate::dragTo(const QPoint& to)
{
    const QPoint from = lastPosition;
    // Updated before the step, so every move is measured from the previous one and the steps add
    // up. Window zoom only needs the new corner stored; it acts on release.
    lastPosition = to;
    switch (mode) {
    case eNavigationPan: return pan(from, to);
    case eNavigationOrbit: return orbit(from, to);
    case eNavigationLook: return look(from, to);
    case eNavigationFirstPerson: return firstPersonDrag(from, to);
    case eNavigationWindowZoom: zoomRectangleShown = true; return true;
    default: return false;
    }
}

// The value 3 and values outside the range fall back to eNavigationNone.
void CameraController::setNavigationMode(int mode)
{
    if (mode == 3 || mode < eNavigationNone || mode > eNavigationFirstPerson)
        mode = eNavigationNone;
    // Runs before the new mode is stored, so the operation ends under its own mode. Setting the
    // same active mode again skips this but still drops a drag.
    if (mode != d->mode || mode == eNavigationNone)
        d->endOperation();
    d->mode = mode;
    d->dragging = false;
    d->zoomRectangleShown = false;
    d->zoomRectangleDrawnByCaller = false;
}

int CameraController::navigationMode() const
{
    return d->mode;
}

bool CameraController::handleMousePress(int x, int y)
{
    if (d->mode == eNavigationNone)
        return false;
    // Recorded even for modes that do not drag, because pointerPosition may fall back on it.
    d->hasLastEvent = true;
    d->lastEventPosition = QPoint(x, y);
    if (!DragMode(d->mode))
        return false;
    // Stopped before the anchor is picked below, so the anchor belongs to the pose the drag starts
    // from.
    d->stopShot();
    d->dragging = true;
    d->pressPosition = d->lastPosition = QPoint(x, y);
    if (d->mode == eNavigationPan) {
        // The grabbed surface point stays under the pointer, whatever its depth.
        const QPointF centre = PixelCentre(d->pressPosition);
        // panAnchor may hold a hit that is not finite after a failed pick; the pivot replaces it.
        if (!d->surfaceAt(centre.x(), centre.y(), d->panAnchor))
            d->panAnchor = ToVec(d->parameters.pivot);
    }
    return true;
}

bool CameraController::handleMouseMove(int x, int y)
{
    if (d->mode == eNavigationNone)
        return false;
    const QPoint to(x, y);
    d->hasLastEvent = true;
    d->lastEventPosition = to;
    if (!d->dragging)
        return false;
    return d->dragTo(to);
}

void CameraController::handleMouseRelease(int x, int y)
{
    if (d->mode == eNavigationNone)
        return;
    d->hasLastEvent = true;
    d->lastEventPosition = QPoint(x, y);
    if (!d->dragging)
        return;
    d->dragging = false;
    if (d->mode == eNavigationWindowZoom) {
        d->zoomRectangleShown = false;
        d->zoomRectangleDrawnByCaller = false;
        // Uses the release position itself, so the last move need not have reached it.
        d->zoomWindow(d->pressPosition, QPoint(x, y));
    } else if (d->lastPosition != QPoint(x, y)) {
        // Covers the distance between the last move and the release; without it a drag could stop
        // short of the pointer.
        d->dragTo(QPoint(x, y));
    }
    d->endOperation();
}

bool CameraController::handleMouseDoubleClick(int x, int y)
{
    if (d->mode == eNavigationNone)
        return false;
    d->hasLastEvent = true;
    d->lastEventPosition = QPoint(x, y);
    switch (d->mode) {
    case eNavigationFirstPersonClick: return d->approachSurface(QPoint(x, y));
    case eNavigationLookAt: return d->lookAtSurface(QPoint(x, y));
    default: return false;
    }
}

bool CameraController::handleMouseWheel(int x, int y, int step)
{
    if (d->mode == eNavigationNone)
        return false;
    d->hasLastEvent = true;
    d->lastEventPosition = QPoint(x, y);
    // A zero step changes nothing and must not restart the timer.
    if (step == 0)
        return false;
    const double notches = step / kWheelNotch;
    const double radius = d->sceneSphere().radius;
    bool handled = false;
    switch (d->mode) {
    case eNavigationZoom: handled = d->zoomAt(QPoint(x, y), step); break;
    // Moves along the up axis of the UCS, not the camera's, so hovering keeps its direction when
    // the camera is tilted.
    case eNavigationHover: handled = d->moveBy(d->ucsUp() * (kHoverShare * radius * notches)); break;
    case eNavigationLookAt: handled = d->changeFieldOfView(step); break;
    case eNavigationZoomThrough:
        handled = d->moveBy(FrameOf(d->parameters).view * (kZoomThroughShare * radius * notches));
        break;
    default: return false;
    }
    d->restartOperationEndTimer();
    return handled;
}

bool CameraController::handleKeyPress(int qtKey)
{
    if (d->mode != eNavigationFirstPerson)
        return false;
    return d->firstPersonKey(qtKey);
}

// Orders the corners, so a drag to the upper left also gives left <= right and top <= bottom.
bool CameraController::windowZoomRectangle(int& left, int& top, int& right, int& bottom) const
{
    if (!d->zoomRectangleShown || d->zoomRectangleDrawnByCaller)
        return false;
    left = std::min(d->pressPosition.x(), d->lastPosition.x());
    right = std::max(d->pressPosition.x(), d->lastPosition.x());
    top = std::min(d->pressPosition.y(), d->lastPosition.y());
    bottom = std::max(d->pressPosition.y(), d->lastPosition.y());
    return true;
}

void CameraController::setWindowZoomRectangleDrawnByCaller(bool drawn)
{
    // Holds for the current drag only: release and setNavigationMode set it back to false.
    d->zoomRectangleDrawnByCaller = drawn;
}

bool CameraController::pickSurfacePoint(Objects::Vector3<double>& point, double tolerance)
{
    const QPoint pointer = d->pointerPosition();
    return pickSurfacePoint(pointer.x(), pointer.y(), point, tolerance);
}

// Tries the exact pixel first, then 8 rays on a ring around it. point is written only on success,
// since hits land in local variables first.
bool CameraController::pickSurfacePoint(int x, int y, Objects::Vector3<double>& point, double tolerance)
{
    if (!d->picker)
        return false;
    const QPointF centre = PixelCentre(QPoint(x, y));
    Vec3d hit;
    if (d->surfaceAt(centre.x(), centre.y(), hit)) {
        point = hit;
        return true;
    }
    // A tolerance of 0.5 gives a ring of 5 pixels. Negative, NaN or infinite tolerances give 0, so
    // only the exact pixel counts.
    const double radius = std::isfinite(tolerance) ? std::max(0.0, tolerance) * kPickRingPixelsPerTolerance : 0.0;
    if (radius <= 0)
        return false;
    // Near misses: the ring's hit nearest the eye wins.
    const Vec3d eye = ToVec(d->parameters.eye);
    double best = std::numeric_limits<double>::infinity();
    for (int i = 0; i < kPickRingRays; ++i) {
        const double angle = 2.0 * M_PI * i / kPickRingRays;
        Vec3d candidate;
        if (!d->surfaceAt(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle), candidate))
            continue;
        const double distance = (candidate - eye).length();
        if (distance < best) {
            best = distance;
            point = candidate;
        }
    }
    // best is still infinite when no ray of the ring hit anything.
    return std::isfinite(best);
}

} // namespace Mavix::Graphics
