#pragma once

#include <mvx_ygs_export.h>

#include <Mavix/Core/Broadcaster.h>
#include <Mavix/Graphics/CameraChangeProtocol.h>
#include <Mavix/Objects/CameraInfo.h>
#include <Mavix/Objects/Matrix4.h>
#include <Mavix/Objects/Ray3.h>
#include <Mavix/Objects/ShotParameters.h>
#include <Mavix/Objects/Vector3.h>
#include <Vistrel/CameraParameters.h>

#include <functional>
#include <memory>
#include <qwindowdefs.h>

namespace Mavix::Graphics {

class QvmScene;
class CameraControllerPrivate;

// The camera of one viewport: its pose and projection, the moves the
// application asks for and the mouse and key navigation. Every change of the
// parameters is broadcast once, synchronous observers inside the call.
// Main thread only.
class MVX_YGS_EXPORT CameraController : public Core::Broadcaster<CameraChangeProtocol> {
public:
    // Surface pick: true and the world point where the ray meets the scene.
    using SurfacePicker = std::function<bool(const Objects::Ray3<float>& ray, Objects::Vector3<float>& point)>;

    // Perspective, 40 degrees, looking at the origin from -Y with Z up.
    CameraController();
    ~CameraController() override;

    // The view. The scene is not owned (the viewport holds the reference); null is none.
    void setViewSize(int width, int height);
    int viewWidth() const;
    int viewHeight() const;
    void setScene(QvmScene* scene);
    void setWindowId(WId window); // the native window that pickSurfacePoint maps the cursor into
    // Used by pickSurfacePoint, the zoom, first-person and look-at modes and
    // setPivotFromScreen; without one they use the pivot or target plane.
    void setSurfacePicker(SurfacePicker picker);

    // Projection and state.
    void setPerspectiveProjection(bool perspective);
    bool isPerspectiveProjection() const;
    Objects::CameraInfo cameraInfo() const; // a copy
    Vistrel::CameraParameters cameraParameters() const;
    void setCameraParameters(const Vistrel::CameraParameters& parameters);
    Objects::Vector3<float> getEyePosition() const;
    Objects::Vector3<float> getTargetPoint() const;
    Objects::Vector3<float> getUpVector() const;
    float getFieldOfView() const; // radians, vertical
    void getFieldOfView(double& horizontalDegrees, double& verticalDegrees) const;
    void getViewExtents(double& width, double& height) const; // visible size at the target distance, mm
    Objects::Vector3<float> getViewDirection() const;         // unit, eye -> target
    Objects::Vector3<float> getVerticalAxis() const;          // camera up
    Objects::Vector3<float> getHorizontalAxis() const;        // camera right
    Objects::Vector3<float> getViewAxis() const;              // same as getViewDirection
    Objects::Matrix4<float> getViewMatrix() const;
    Objects::Matrix4<float> getProjectionMatrix() const;
    void getClipPlanes(float& nearPlane, float& farPlane) const; // those of getProjectionMatrix
    Objects::Vector3<float> getPivotPoint() const;
    // The world ray through view pixel (x, y) of the current camera.
    bool rayThroughPixel(float x, float y, Objects::Ray3<float>& ray) const;

    // Moves.
    void orientCamera(const Objects::Vector3<float>& up, const Objects::Vector3<float>& front);
    // A zero direction keeps the view direction, or with resetView turns to the UCS front view.
    void fitToScene(float factor, const Objects::Vector3<double>& direction, bool resetView);
    void rotateAroundAxis(const Objects::Vector3<float>& axis, double angleRadians); // about the pivot
    void turnAboutAxis(int which); // 90 degrees; 0 vertical, 1 horizontal, 2 view axis
    void moveToShot(const Objects::ShotParameters& shot);
    void updateToWorld(); // world up (0, 0, 1) and front (0, -1, 0)
    void setLockUpVector(bool lock);

    // Navigation. Positions are view pixels, origin at the top left; rays go
    // through the pixel's centre. Mode 3 counts as 0, which handles nothing.
    void setNavigationMode(int mode);
    // The mode set last; 0 when a mode outside the table was asked for.
    int navigationMode() const;
    bool handleMousePress(int x, int y);
    bool handleMouseMove(int x, int y);
    void handleMouseRelease(int x, int y);
    bool handleMouseDoubleClick(int x, int y);
    bool handleMouseWheel(int x, int y, int step);
    bool handleKeyPress(int qtKey);
    bool pickSurfacePoint(Objects::Vector3<double>& point, double tolerance);
    // The same at view pixel (x, y) instead of the pointer: a tool that knows where it was pressed.
    bool pickSurfacePoint(int x, int y, Objects::Vector3<double>& point, double tolerance);
    void setPivotPoint(const Objects::Vector3<double>& pivot);
    void setPivotFromScreen(int x, int y);
    void projectToScreen(const Objects::Vector3<double>& point, double& x, double& y) const;
    // While a window zoom is dragged: true and the rectangle to draw, in view pixels.
    // False while the caller draws its own (below): one rectangle shows.
    bool windowZoomRectangle(int& left, int& top, int& right, int& bottom) const;
    // Set after its press by a tool that draws the rectangle of the window
    // zoom itself; the view then draws none until that drag ends.
    void setWindowZoomRectangleDrawnByCaller(bool drawn);
    bool isAlternateOrbit() const;
    void setAlternateOrbit(bool alternate);

private:
    friend class CameraControllerPrivate;
    std::unique_ptr<CameraControllerPrivate> d;
};

} // namespace Mavix::Graphics
