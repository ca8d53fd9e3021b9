#pragma once

#include "camera/CameraGeometry.h"

#include <Mavix/Graphics/CameraController.h>

#include <QPoint>
#include <QTimeLine>
#include <QTimer>

namespace Mavix::Graphics {

enum ENavigationMode : int {
    eNavigationNone = 0,
    eNavigationPan = 1,
    eNavigationOrbit = 2,
    eNavigationZoom = 4,
    eNavigationFirstPersonClick = 5,
    eNavigationHover = 6,
    eNavigationLookAt = 7,
    eNavigationZoomThrough = 8,
    eNavigationWindowZoom = 9,
    eNavigationLook = 10,
    eNavigationFirstPerson = 11
};

class CameraControllerPrivate {
public:
    using Vec3d = CameraGeometry::Vec3d;

    explicit CameraControllerPrivate(CameraController* owner);

    // State changes: each broadcasts once, and only when something differs.
    void apply(const Vistrel::CameraParameters& next);
    // The same for a navigation event: the first change of an operation tells that it began.
    void applyNavigation(const Vistrel::CameraParameters& next);
    void endOperation();
    void restartOperationEndTimer();
    void stopShot();

    // The scene as the camera sees it.
    CameraGeometry::Sphere sceneSphere() const;
    CameraGeometry::Sphere fitSphere() const; // the main model's, else the scene's
    Vec3d ucsUp() const;
    Vec3d ucsFront() const;
    double aspect() const;

    // Rays and points under view pixels (x, y are continuous view coordinates).
    bool rayAt(double x, double y, Objects::Ray3<float>& ray) const;
    bool surfaceAt(double x, double y, Vec3d& point) const;
    bool planeAt(double x, double y, const Vec3d& planePoint, Vec3d& point) const;
    // The surface under (x, y), else the point of the plane through planePoint facing the camera.
    bool surfaceOrPlaneAt(double x, double y, const Vec3d& planePoint, Vec3d& point) const;
    // A point for a plane facing the camera: the preferred one when it lies in
    // front of the eye, else the target, else a point ahead of the eye. A
    // plane behind the eye, or through it, would turn drags backwards or
    // swallow them.
    Vec3d pointInFront(const Vec3d& preferred) const;
    QPoint pointerPosition() const;

    // Navigation steps; each returns whether the event was the mode's.
    bool dragTo(const QPoint& to); // the step of the current mode from the last position
    bool pan(const QPoint& from, const QPoint& to);
    bool orbit(const QPoint& from, const QPoint& to);
    bool look(const QPoint& from, const QPoint& to);
    bool firstPersonDrag(const QPoint& from, const QPoint& to);
    bool zoomAt(const QPoint& at, int step);
    bool zoomWindow(const QPoint& a, const QPoint& b);
    bool moveBy(const Vec3d& offset);
    bool lookAtSurface(const QPoint& at);
    bool approachSurface(const QPoint& at);
    bool changeFieldOfView(int step);
    bool firstPersonKey(int qtKey);
    Vistrel::CameraParameters withLockedUp(const Vistrel::CameraParameters& before,
                                           const Vistrel::CameraParameters& rotated) const;

    void animateShot(qreal value);

    CameraController* q;
    Vistrel::CameraParameters parameters;
    int width = 640;
    int height = 480;
    QvmScene* scene = nullptr;
    WId window = 0;
    CameraController::SurfacePicker picker;
    bool lockUp = false;
    bool alternateOrbit = false;
    int mode = eNavigationNone;

    bool dragging = false;
    QPoint pressPosition;
    QPoint lastPosition;
    Vec3d panAnchor; // a pan drags the plane through this point, the surface pressed if any
    bool hasLastEvent = false;
    QPoint lastEventPosition;
    bool operationActive = false;
    bool zoomRectangleShown = false;
    bool zoomRectangleDrawnByCaller = false; // for the current window-zoom drag
    QTimer operationEndTimer;

    QTimeLine shotTimeLine;
    Vistrel::CameraParameters shotFrom;
    Vistrel::CameraParameters shotTo;
};

} // namespace Mavix::Graphics
