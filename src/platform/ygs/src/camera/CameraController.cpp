/*
 * Holds one camera pose and turns fits, rotations, projection switches and timed shots into
 * changes of it. A change is built as a complete new set of parameters and handed to apply(),
 * which stores it and broadcasts the old and the new pose. Methods that place the camera outright
 * stop a running shot first, because its time line would otherwise go on overwriting the pose.
 * Matrices, axes, extents and clip planes are computed from the stored parameters, the view size
 * and the scene bounds on request, so there is no cached copy to refresh.
 */
#include "YgsLog.h"
#include "camera/CameraControllerPrivate.h"
#include "camera/CameraMath.h"

#include <Mavix/Graphics/QvmScene.h>

#include <algorithm>
#include <cmath>

namespace Mavix::Graphics {

using namespace CameraGeometry;

namespace {

constexpr double kDefaultDistance = 10.0;
constexpr int kOperationEndDelayMs = 500;
// Integer division gives 16 ms, so a shot is updated about 62 times a second.
constexpr int kShotFrameIntervalMs = 1000 / 60;

Vistrel::CameraParameters DefaultParameters()
{
    Vistrel::CameraParameters p;
    p.eye = Vistrel::Vector3(0, -kDefaultDistance, 0);
    p.target = Vistrel::Vector3(0, 0, 0);
    p.up = Vistrel::Vector3(0, 0, 1);
    p.pivot = p.target;
    // Set after eye and target, since VisibleHeight may work from the distance between them.
    p.orthoHeight = VisibleHeight(p);
    return p;
}

Objects::Vector3<float> ToFloat(const Vec3d& v)
{
    return v.toFloat();
}

Objects::Vector3<float> ToFloat(const Vistrel::Vector3& v)
{
    return ToVec(v).toFloat();
}

double Degrees(double radians)
{
    return radians * 180.0 / M_PI;
}

// The pose turned to look along -front with the given up, keeping target and distance.
Vistrel::CameraParameters Oriented(const Vistrel::CameraParameters& p, const Vec3d& up, const Vec3d& front)
{
    // A zero front leaves no direction to look along. Whether normalising it yields zero or NaN,
    // one of the tests below catches it and the pose comes back unchanged.
    const Vec3d view = -front.normalized();
    if (view.lengthSquared() == 0 || !IsFinite(view) || !IsFinite(up))
        return p;
    const double distance = (ToVec(p.target) - ToVec(p.eye)).length();
    Vistrel::CameraParameters oriented = p;
    // The eye moves and the target stays. With the target at the origin, a distance of 10 and
    // front (0, -1, 0), the view is (0, 1, 0) and the eye lands at (0, -10, 0).
    oriented.eye = ToVistrel(ToVec(p.target) - view * distance);
    // A zero up falls back to the current one. UpFor then makes it perpendicular to the view, or
    // picks a world axis if the two are parallel.
    oriented.up = ToVistrel(UpFor(view, up.lengthSquared() > 0 ? up : ToVec(p.up)));
    return oriented;
}

} // namespace

CameraChangeProtocol::~CameraChangeProtocol() = default;
void CameraChangeProtocol::cameraParametersChanged(const Vistrel::CameraParameters&, const Vistrel::CameraParameters&)
{}
void CameraChangeProtocol::cameraOperationBegan(const Vistrel::CameraParameters&) {}
void CameraChangeProtocol::cameraOperationEnded(const Vistrel::CameraParameters&) {}

CameraControllerPrivate::CameraControllerPrivate(CameraController* owner) : q(owner), parameters(DefaultParameters())
{
    operationEndTimer.setSingleShot(true);
    operationEndTimer.setTimerType(Qt::PreciseTimer); // a coarse timer may fire 5 % early
    operationEndTimer.setInterval(kOperationEndDelayMs);
    // The timer is also the context object, so the connection ends with the timer, which is a
    // member of the object the lambda captures.
    QObject::connect(&operationEndTimer, &QTimer::timeout, &operationEndTimer, [this] { endOperation(); });
    shotTimeLine.setUpdateInterval(kShotFrameIntervalMs);
    QObject::connect(&shotTimeLine, &QTimeLine::valueChanged, &shotTimeLine,
                     [this](qreal value) { animateShot(value); });
    // Lands on the exact end pose even if the last value step fell short of it; if that step
    // already got there, apply() sees equal parameters and does nothing.
    QObject::connect(&shotTimeLine, &QTimeLine::finished, &shotTimeLine, [this] { apply(shotTo); });
}

void CameraControllerPrivate::apply(const Vistrel::CameraParameters& next)
{
    // Non-finite values stop here, because later poses are computed from the stored one and a
    // single NaN would spread into all of them.
    if (next == parameters || !IsFinite(next))
        return;
    const Vistrel::CameraParameters previous = parameters;
    // Stored before the broadcast, so an observer that queries the controller from its callback
    // sees the new pose.
    parameters = next;
    q->broadcast(&CameraChangeProtocol::cameraParametersChanged, previous, parameters);
}

void CameraControllerPrivate::applyNavigation(const Vistrel::CameraParameters& next)
{
    // The same test as in apply(), needed here too: an event that changes nothing must neither
    // stop a shot nor begin an operation.
    if (next == parameters || !IsFinite(next))
        return;
    stopShot();
    // The flag is set before the broadcast, and observers get the pose from before the first
    // change. The change itself follows through apply(), so they hear "began" before "changed".
    if (!operationActive) {
        operationActive = true;
        q->broadcast(&CameraChangeProtocol::cameraOperationBegan, parameters);
    }
    apply(next);
}

void CameraControllerPrivate::endOperation()
{
    operationEndTimer.stop();
    // An end is broadcast only for an operation that began, so the two notifications stay paired
    // however often this is called.
    if (!operationActive)
        return;
    operationActive = false;
    q->broadcast(&CameraChangeProtocol::cameraOperationEnded, parameters);
}

void CameraControllerPrivate::restartOperationEndTimer()
{
    // Starting a running QTimer restarts it, so the delay counts from the latest call: with calls
    // at 0, 200 and 400 ms the operation ends at about 900 ms.
    if (operationActive)
        operationEndTimer.start();
}

void CameraControllerPrivate::stopShot()
{
    // QTimeLine::stop() does not emit finished(), so a stopped shot leaves the camera where it got
    // to instead of jumping to shotTo.
    shotTimeLine.stop();
}

Sphere CameraControllerPrivate::sceneSphere() const
{
    if (scene == nullptr)
        return SphereOf(Hwx::Objects::SBox3());
    return SphereOf(scene->getBounds());
}

Sphere CameraControllerPrivate::fitSphere() const
{
    if (scene != nullptr) {
        if (const Objects::IQVMNode* model = scene->getMainModel()) {
            const Objects::Box<double> box = model->getBoundingBox();
            // A main model with an empty box falls through to the scene bounds, so the view is not
            // fitted to nothing.
            if (!box.isEmpty())
                return SphereOf(Hwx::Objects::SBox3(box.min, box.max));
        }
    }
    return sceneSphere();
}

CameraGeometry::Vec3d CameraControllerPrivate::ucsUp() const
{
    const Vec3d up = scene != nullptr ? scene->getUCSUp().toDouble().normalized() : Vec3d();
    // Without a scene, or with a zero up axis, +Z serves as up, so callers get a usable direction.
    return up.lengthSquared() > 0 ? up : Vec3d(0, 0, 1);
}

CameraGeometry::Vec3d CameraControllerPrivate::ucsFront() const
{
    const Vec3d front = scene != nullptr ? Orthogonalised(scene->getUCSFront().toDouble(), ucsUp()) : Vec3d();
    // UpFor is used with the roles swapped: it makes -Y perpendicular to the up axis. This covers
    // a missing scene, a zero front and a front parallel to up; with up at +Z the result is (0,
    // -1, 0).
    return front.lengthSquared() > 0 ? front : UpFor(ucsUp(), Vec3d(0, -1, 0));
}

double CameraControllerPrivate::aspect() const
{
    // An empty view counts as square, which keeps the divisions by the aspect defined. 640 x 480
    // gives 1.333.
    return width > 0 && height > 0 ? double(width) / double(height) : 1.0;
}

CameraController::CameraController() : d(std::make_unique<CameraControllerPrivate>(this)) {}

CameraController::~CameraController()
{
    d->stopShot();
}

void CameraController::setViewSize(int width, int height)
{
    // Negative sizes become 0, which aspect() handles. Nothing is broadcast, because the size is
    // not part of the camera parameters.
    d->width = std::max(0, width);
    d->height = std::max(0, height);
}

int CameraController::viewWidth() const
{
    return d->width;
}

int CameraController::viewHeight() const
{
    return d->height;
}

void CameraController::setScene(QvmScene* scene)
{
    // Kept as a bare pointer with no reference taken, so the scene must stay alive until it is
    // replaced or set to null here.
    d->scene = scene;
}

void CameraController::setWindowId(WId window)
{
    d->window = window;
}

void CameraController::setSurfacePicker(SurfacePicker picker)
{
    d->picker = std::move(picker);
}

void CameraController::setPerspectiveProjection(bool perspective)
{
    Vistrel::CameraParameters next = d->parameters;
    if (next.perspective == perspective)
        return;
    // Measured before the flag flips, because VisibleHeight chooses its formula by that flag. At
    // distance 10 with a 90 degree field of view the height is 20.
    const double visibleHeight = VisibleHeight(next);
    next.perspective = perspective;
    if (!perspective) {
        next.orthoHeight = visibleHeight;
    } else {
        // The distance that shows the same height at the target.
        const Frame frame = FrameOf(next);
        const double distance = visibleHeight / (2.0 * std::tan(next.fieldOfView / 2.0));
        // Going back to perspective, a height of 20 at 90 degrees gives 20 / (2 * tan 45) = 10. A
        // field of view of 0 would give an infinite distance; the eye then stays where it is.
        if (std::isfinite(distance) && distance > 0)
            next.eye = ToVistrel(ToVec(next.target) - frame.view * distance);
    }
    d->apply(next);
}

bool CameraController::isPerspectiveProjection() const
{
    return d->parameters.perspective;
}

Objects::CameraInfo CameraController::cameraInfo() const
{
    Objects::CameraInfo info;
    // The pose is the camera-to-world matrix, hence the inverse of the view matrix.
    info.setPose(getViewMatrix().inverted());
    info.setFieldOfView(getFieldOfView());
    info.setImageWidth(float(d->width));
    info.setImageHeight(float(d->height));
    info.setAspectRatio(float(d->aspect()));
    info.setPerspective(d->parameters.perspective);
    info.setOrthoHeight(float(VisibleHeight(d->parameters)));
    info.setTargetDistance(float((ToVec(d->parameters.target) - ToVec(d->parameters.eye)).length()));
    float nearPlane = 0;
    float farPlane = 0;
    getClipPlanes(nearPlane, farPlane);
    info.setClipPlanes(nearPlane, farPlane);
    return info;
}

Vistrel::CameraParameters CameraController::cameraParameters() const
{
    return d->parameters;
}

void CameraController::setCameraParameters(const Vistrel::CameraParameters& parameters)
{
    // Equal eye and target leave no view direction, and an angle outside (0, pi) gives no usable
    // tangent. An orthoHeight of 0 passes: VisibleHeight then derives the height from the
    // distance.
    if (!IsFinite(parameters) || !(parameters.fieldOfView > 0 && parameters.fieldOfView < M_PI)
        || parameters.orthoHeight < 0 || ToVec(parameters.eye) == ToVec(parameters.target)) {
        YgsLog(Core::eLogWarning, L"setCameraParameters: refused parameters that make no camera");
        return;
    }
    d->stopShot();
    d->apply(parameters);
}

Objects::Vector3<float> CameraController::getEyePosition() const
{
    return ToFloat(d->parameters.eye);
}

Objects::Vector3<float> CameraController::getTargetPoint() const
{
    return ToFloat(d->parameters.target);
}

Objects::Vector3<float> CameraController::getUpVector() const
{
    return ToFloat(d->parameters.up);
}

float CameraController::getFieldOfView() const
{
    return float(d->parameters.fieldOfView);
}

void CameraController::getFieldOfView(double& horizontalDegrees, double& verticalDegrees) const
{
    const double vertical = d->parameters.fieldOfView;
    verticalDegrees = Degrees(vertical);
    // The aspect scales the tangent of the half angle, not the angle. 60 degrees vertical at 640 x
    // 480 gives 2 * atan(0.577 * 1.333), about 75.2 degrees.
    horizontalDegrees = Degrees(2.0 * std::atan(std::tan(vertical / 2.0) * d->aspect()));
}

void CameraController::getViewExtents(double& width, double& height) const
{
    height = VisibleHeight(d->parameters);
    width = height * d->aspect();
}

Objects::Vector3<float> CameraController::getViewDirection() const
{
    return ToFloat(FrameOf(d->parameters).view);
}

Objects::Vector3<float> CameraController::getVerticalAxis() const
{
    return ToFloat(FrameOf(d->parameters).up);
}

Objects::Vector3<float> CameraController::getHorizontalAxis() const
{
    return ToFloat(FrameOf(d->parameters).right);
}

Objects::Vector3<float> CameraController::getViewAxis() const
{
    return getViewDirection();
}

Objects::Matrix4<float> CameraController::getViewMatrix() const
{
    return CameraMath::LookAt(getEyePosition(), getTargetPoint(), getUpVector());
}

Objects::Matrix4<float> CameraController::getProjectionMatrix() const
{
    float nearPlane = 0;
    float farPlane = 0;
    getClipPlanes(nearPlane, farPlane);
    const float aspect = float(d->aspect());
    if (d->parameters.perspective)
        return CameraMath::Perspective(getFieldOfView(), aspect, nearPlane, farPlane);
    return CameraMath::Orthographic(float(VisibleHeight(d->parameters)), aspect, nearPlane, farPlane);
}

void CameraController::getClipPlanes(float& nearPlane, float& farPlane) const
{
    // Uses the sphere of the whole scene, not the main model's as fitting does, so other objects
    // count towards the depth range. The projection matrix therefore follows the scene bounds even
    // while the camera rests.
    ClipPlanes(d->parameters, d->sceneSphere(), nearPlane, farPlane);
}

Objects::Vector3<float> CameraController::getPivotPoint() const
{
    return ToFloat(d->parameters.pivot);
}

bool CameraController::rayThroughPixel(float x, float y, Objects::Ray3<float>& ray) const
{
    return CameraMath::RayThroughPixel(getViewMatrix(), getProjectionMatrix(), float(d->width), float(d->height), x, y,
                                       ray);
}

void CameraController::orientCamera(const Objects::Vector3<float>& up, const Objects::Vector3<float>& front)
{
    d->stopShot();
    d->apply(Oriented(d->parameters, up.toDouble(), front.toDouble()));
}

void CameraController::fitToScene(float factor, const Objects::Vector3<double>& direction, bool resetView)
{
    // Written as a negated comparison so that NaN is caught along with zero and negative factors.
    if (!(factor > 0) || !std::isfinite(factor))
        factor = 1.0f;
    Vistrel::CameraParameters next = d->parameters;
    Frame frame = FrameOf(next);
    // A usable direction wins over resetView; with neither, the present view direction and up are
    // kept and only the framing changes.
    if (IsFinite(direction) && direction.lengthSquared() > 0) {
        frame.view = direction.normalized();
        frame.up = UpFor(frame.view, d->ucsUp());
    } else if (resetView) {
        frame.view = -d->ucsFront();
        frame.up = UpFor(frame.view, d->ucsUp());
    }
    const Sphere sphere = d->fitSphere();
    // The floor keeps the distance above zero for a scene that is a single point, so eye and
    // target stay apart.
    const double radius = std::max(sphere.radius, 1e-6);
    // The sphere fills `factor` of the smaller of the two view extents.
    const double halfVertical = next.fieldOfView / 2.0;
    const double halfSmaller = std::min(halfVertical, std::atan(std::tan(halfVertical) * d->aspect()));
    // Sine rather than tangent, because the view's edge rays touch the sphere in front of its
    // centre. Radius 1, factor 1 and a half angle of 30 degrees give distance 2; factor 0.5 gives
    // 4.
    const double distance = radius / (double(factor) * std::sin(halfSmaller));
    next.target = ToVistrel(sphere.centre);
    next.pivot = next.target;
    next.eye = ToVistrel(sphere.centre - frame.view * distance);
    next.up = ToVistrel(frame.up);
    if (!next.perspective)
        next.orthoHeight = 2.0 * radius / (double(factor) * std::min(1.0, d->aspect()));
    d->stopShot();
    d->apply(next);
}

void CameraController::rotateAroundAxis(const Objects::Vector3<float>& axis, double angleRadians)
{
    const Vec3d unitAxis = axis.toDouble().normalized();
    if (unitAxis.lengthSquared() == 0 || !IsFinite(unitAxis) || !std::isfinite(angleRadians))
        return;
    // RotatedAbout leaves the pivot alone, which is right here since the pivot is the centre of
    // the turn.
    const Vistrel::CameraParameters rotated =
        RotatedAbout(d->parameters, ToVec(d->parameters.pivot), unitAxis, angleRadians);
    d->stopShot();
    d->apply(d->withLockedUp(d->parameters, rotated));
}

void CameraController::turnAboutAxis(int which)
{
    const Frame frame = FrameOf(d->parameters);
    // The index picks the axis: 0 up, 1 right, 2 view. Each call is a quarter turn about the
    // target, so four calls with one index lead back to the start, apart from rounding.
    const Vec3d axes[3] = {frame.up, frame.right, frame.view};
    if (which < 0 || which > 2)
        return;
    d->stopShot();
    d->apply(RotatedAbout(d->parameters, ToVec(d->parameters.target), axes[which], M_PI / 2.0));
}

void CameraController::moveToShot(const Objects::ShotParameters& shot)
{
    // The shot's matrix is a camera-to-world pose: the camera looks along its -Z with +Y up.
    const Objects::Matrix4<float>& pose = shot.matrix;
    // Column 3 holds the position, column 2 the camera's Z axis and column 1 its up. An identity
    // matrix puts the eye at the origin, looking along (0, 0, -1) with up (0, 1, 0).
    const Vec3d eye(pose(0, 3), pose(1, 3), pose(2, 3));
    const Vec3d view = -Vec3d(pose(0, 2), pose(1, 2), pose(2, 2)).normalized();
    const Vec3d up(pose(0, 1), pose(1, 1), pose(2, 1));
    if (!IsFinite(eye) || !IsFinite(up) || view.lengthSquared() == 0 || !IsFinite(view) || !std::isfinite(shot.distance)
        || !std::isfinite(shot.fov) || !std::isfinite(shot.duration)) {
        YgsLog(Core::eLogWarning, L"moveToShot: refused a shot that is not finite");
        return;
    }
    // A shot with no positive distance keeps the present one, because the pose alone does not say
    // where the target lies on the view ray.
    const double distance =
        shot.distance > 0 ? double(shot.distance) : (ToVec(d->parameters.target) - ToVec(d->parameters.eye)).length();
    Vistrel::CameraParameters to = d->parameters;
    to.eye = ToVistrel(eye);
    to.target = ToVistrel(eye + view * distance);
    to.pivot = to.target;
    to.up = ToVistrel(UpFor(view, up));
    if (shot.fov > 0 && shot.fov < M_PI) // radians, vertical; 0 keeps the current one
        to.fieldOfView = shot.fov;

    d->stopShot();
    // Starts from the present pose, so a shot requested during another continues from where that
    // one got to.
    d->shotFrom = d->parameters;
    d->shotTo = to;
    // Clamped before the conversion, so a huge duration cannot overflow the int. 1.5 s becomes
    // 1500 ms; 0.0004 s rounds to 0 and the pose is applied at once, as QTimeLine needs a duration
    // above 0.
    const int durationMs = int(std::lround(std::clamp(double(shot.duration), 0.0, 60.0) * 1000.0));
    if (durationMs <= 0) {
        d->apply(to);
        return;
    }
    d->shotTimeLine.setDuration(durationMs);
    // shotFrom and shotTo must be set by now, because moving the time line can emit valueChanged
    // and run animateShot() straight away.
    d->shotTimeLine.setCurrentTime(0);
    d->shotTimeLine.start();
}

// Blends target and distance linearly and the view direction along an arc, then derives the eye
// from the three. The camera thus swings round its target instead of cutting straight across:
// distances 10 and 20 give 15 at t = 0.5.
void CameraControllerPrivate::animateShot(qreal value)
{
    const double t = std::clamp(double(value), 0.0, 1.0);
    const Frame from = FrameOf(shotFrom);
    const Frame to = FrameOf(shotTo);
    const double fromDistance = (ToVec(shotFrom.target) - ToVec(shotFrom.eye)).length();
    const double toDistance = (ToVec(shotTo.target) - ToVec(shotTo.eye)).length();
    const Vec3d target = ToVec(shotFrom.target) * (1.0 - t) + ToVec(shotTo.target) * t;
    const Vec3d view = Slerp(from.view, to.view, t);
    Vistrel::CameraParameters step = shotTo;
    step.target = ToVistrel(target);
    step.eye = ToVistrel(target - view * (fromDistance * (1.0 - t) + toDistance * t));
    step.up = ToVistrel(UpFor(view, Slerp(from.up, to.up, t)));
    step.pivot = ToVistrel(ToVec(shotFrom.pivot) * (1.0 - t) + ToVec(shotTo.pivot) * t);
    step.fieldOfView = shotFrom.fieldOfView * (1.0 - t) + shotTo.fieldOfView * t;
    // The exact end pose replaces the blended one at the end, so rounding leaves no trace in it.
    apply(t >= 1.0 ? shotTo : step);
}

void CameraController::updateToWorld()
{
    d->stopShot();
    // Uses fixed world axes, not the scene's UCS: Z up and a view along +Y, with target and
    // distance kept.
    d->apply(Oriented(d->parameters, Vec3d(0, 0, 1), Vec3d(0, -1, 0)));
}

void CameraController::setLockUpVector(bool lock)
{
    d->lockUp = lock;
}

void CameraController::setPivotPoint(const Objects::Vector3<double>& pivot)
{
    if (!IsFinite(pivot))
        return;
    Vistrel::CameraParameters next = d->parameters;
    next.pivot = ToVistrel(pivot);
    d->apply(next);
}

void CameraController::setPivotFromScreen(int x, int y)
{
    Vec3d point;
    // The half steps aim at the pixel's centre, so pixel (0, 0) is probed at (0.5, 0.5). Where no
    // surface is hit, the plane through the target supplies the point.
    if (!d->surfaceOrPlaneAt(x + 0.5, y + 0.5, ToVec(d->parameters.target), point))
        return;
    setPivotPoint(point);
}

void CameraController::projectToScreen(const Objects::Vector3<double>& point, double& x, double& y) const
{
    // Zeroed first, so the caller gets defined values even if the projection writes none.
    x = 0;
    y = 0;
    CameraMath::ProjectToPixel(getViewMatrix(), getProjectionMatrix(), float(d->width), float(d->height), point, x, y);
}

bool CameraController::isAlternateOrbit() const
{
    return d->alternateOrbit;
}

void CameraController::setAlternateOrbit(bool alternate)
{
    d->alternateOrbit = alternate;
}

} // namespace Mavix::Graphics
