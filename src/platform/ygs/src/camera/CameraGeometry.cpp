/*
 * Supplies the vector and camera arithmetic behind the controller, as functions without state that
 * return new values. Orthogonalised and UpFor are the base: FrameOf uses UpFor to build a
 * right-angled view frame from a pose whose up may be slanted or parallel to the view. Several
 * functions expect unit directions and do not check them.
 */
#include "camera/CameraGeometry.h"

#include <algorithm>
#include <cmath>

namespace Mavix::Graphics::CameraGeometry {
namespace {

// Below this sine two directions count as parallel.
constexpr double kParallelSine = 1e-9;

// For a unit direction the chosen axis has a dot product of at most 0.577, so it is well clear of
// parallel. Ties keep the earlier axis: (0, 0, 1) yields Y, not X.
Vec3d LeastParallelAxis(const Vec3d& direction)
{
    const Vec3d axes[3] = {Vec3d(0, 0, 1), Vec3d(0, 1, 0), Vec3d(1, 0, 0)};
    const Vec3d* best = &axes[0];
    for (const Vec3d& axis : axes) {
        if (std::fabs(axis.dot(direction)) < std::fabs(best->dot(direction)))
            best = &axis;
    }
    return *best;
}

} // namespace

Vec3d ToVec(const Vistrel::Vector3& v)
{
    return Vec3d(v.x, v.y, v.z);
}

Vistrel::Vector3 ToVistrel(const Vec3d& v)
{
    return Vistrel::Vector3(v.x, v.y, v.z);
}

bool IsFinite(const Vec3d& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool IsFinite(const Vistrel::CameraParameters& p)
{
    return IsFinite(ToVec(p.eye)) && IsFinite(ToVec(p.target)) && IsFinite(ToVec(p.up)) && IsFinite(ToVec(p.pivot))
           && std::isfinite(p.fieldOfView) && std::isfinite(p.orthoHeight) && std::isfinite(p.nearPlane)
           && std::isfinite(p.farPlane);
}

// k must have unit length, or the result is scaled as well as turned. (1, 0, 0) turned by 90
// degrees about Z gives (0, 1, 0).
Vec3d Rotate(const Vec3d& v, const Vec3d& k, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return v * c + k.cross(v) * s + k * (k.dot(v) * (1.0 - c));
}

Vec3d Orthogonalised(const Vec3d& v, const Vec3d& unitDirection)
{
    const Vec3d rest = v - unitDirection * v.dot(unitDirection);
    // A zero vector signals that nothing perpendicular remains; callers test for it. The limit
    // grows with v, since rounding leaves a larger remainder in a long vector.
    if (rest.length() <= kParallelSine * std::max(1.0, v.length()))
        return Vec3d();
    return rest.normalized();
}

Vec3d UpFor(const Vec3d& unitDirection, const Vec3d& up)
{
    const Vec3d made = Orthogonalised(up, unitDirection);
    if (made.lengthSquared() > 0)
        return made;
    return Orthogonalised(LeastParallelAxis(unitDirection), unitDirection);
}

Vec3d Slerp(const Vec3d& from, const Vec3d& to, double t)
{
    // Rounding can push the dot product of two unit vectors just past 1, where acos would return
    // NaN.
    const double cosine = std::clamp(from.dot(to), -1.0, 1.0);
    const double angle = std::acos(cosine);
    if (angle < 1e-9)
        return to;
    Vec3d axis = from.cross(to);
    if (axis.length() <= kParallelSine)
        axis = Orthogonalised(LeastParallelAxis(from), from); // opposite: any axis at right angles
    return Rotate(from, axis.normalized(), angle * t).normalized();
}

Frame FrameOf(const Vistrel::CameraParameters& p)
{
    Frame frame;
    frame.view = (ToVec(p.target) - ToVec(p.eye)).normalized();
    // A pose with eye and target in one place still gets a valid frame, looking down -Z.
    if (frame.view.lengthSquared() == 0)
        frame.view = Vec3d(0, 0, -1);
    frame.up = UpFor(frame.view, ToVec(p.up));
    // The order of the product matters: view (0, 1, 0) and up (0, 0, 1) give right (1, 0, 0);
    // swapped, it would point left.
    frame.right = frame.view.cross(frame.up).normalized();
    return frame;
}

Vistrel::CameraParameters RotatedAbout(const Vistrel::CameraParameters& p, const Vec3d& centre, const Vec3d& axis,
                                       double angle)
{
    Vistrel::CameraParameters rotated = p;
    rotated.eye = ToVistrel(centre + Rotate(ToVec(p.eye) - centre, axis, angle));
    rotated.target = ToVistrel(centre + Rotate(ToVec(p.target) - centre, axis, angle));
    rotated.up = ToVistrel(Rotate(ToVec(p.up), axis, angle));
    return rotated;
}

Vistrel::CameraParameters Translated(const Vistrel::CameraParameters& p, const Vec3d& offset)
{
    Vistrel::CameraParameters moved = p;
    moved.eye = ToVistrel(ToVec(p.eye) + offset);
    moved.target = ToVistrel(ToVec(p.target) + offset);
    moved.pivot = ToVistrel(ToVec(p.pivot) + offset);
    return moved;
}

Sphere SphereOf(const Hwx::Objects::SBox3& box)
{
    Sphere sphere;
    if (box.IsEmpty() || !IsFinite(Vec3d(box.Min)) || !IsFinite(Vec3d(box.Max))) {
        // Half the diagonal of a cube of side 1, about 0.866, so that fitting and clipping have a
        // size to work with when the box has none.
        sphere.radius = std::sqrt(3.0) / 2.0;
        return sphere;
    }
    sphere.centre = Vec3d(box.Center());
    sphere.radius = (Vec3d(box.Max) - Vec3d(box.Min)).length() / 2.0;
    return sphere;
}

void ClipPlanes(const Vistrel::CameraParameters& p, const Sphere& scene, float& nearPlane, float& farPlane)
{
    const double distance = (scene.centre - ToVec(p.eye)).length();
    // A margin, so that the sphere's own surface is not clipped by rounding.
    const double radius = std::max(scene.radius * 1.01, 1e-6 * std::max(1.0, distance));
    double farValue = p.farPlane > 0 ? p.farPlane : distance + radius;
    double nearValue = p.nearPlane > 0 ? p.nearPlane : distance - radius;
    // With the eye inside the sphere, distance minus radius is negative, which a perspective
    // projection cannot use. Distance 10 and padded radius 101 give far 111 and near 0.0111. An
    // orthographic near plane may stay negative.
    if (p.perspective && p.nearPlane <= 0)
        nearValue = std::max(farValue / 10000.0, nearValue);
    // Fixed planes that contradict each other or the scene are both dropped for computed ones.
    if (!(farValue > nearValue)) {
        farValue = distance + radius;
        nearValue = p.perspective ? std::max(farValue / 10000.0, distance - radius) : distance - radius;
    }
    nearPlane = float(nearValue);
    farPlane = float(farValue);
}

double VisibleHeight(const Vistrel::CameraParameters& p)
{
    if (!p.perspective && p.orthoHeight > 0)
        return p.orthoHeight;
    const double distance = (ToVec(p.target) - ToVec(p.eye)).length();
    return 2.0 * distance * std::tan(p.fieldOfView / 2.0);
}

bool IntersectPlane(const Vec3d& origin, const Vec3d& direction, const Vec3d& planePoint, const Vec3d& unitNormal,
                    Vec3d& point)
{
    const double along = direction.dot(unitNormal);
    if (std::fabs(along) < 1e-12)
        return false;
    // t may be negative: a plane behind the origin still yields a point, so a caller that needs
    // one ahead must check for itself.
    const double t = (planePoint - origin).dot(unitNormal) / along;
    point = origin + direction * t;
    return IsFinite(point);
}

} // namespace Mavix::Graphics::CameraGeometry
