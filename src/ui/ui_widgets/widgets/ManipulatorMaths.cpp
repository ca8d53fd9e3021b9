/*
 * Provides the geometry behind dragging: MouseRay turns a mouse position into a ray, and the other
 * functions meet that ray with a line, plane or sphere or turn the result into an angle or matrix.
 * Functions returning bool report failure that way, and their output is meaningful only on true.
 * The sphere and line functions expect unit directions, which MouseRay supplies.
 */
#include "ManipulatorMaths.h"

#include <Mavix/Graphics/IRenderSettingController.h>
#include <Mavix/Graphics/Viewport.h>
#include <Mavix/Objects/Matrix4.h>
#include <Mavix/Objects/Ray3.h>
#include <Wm5/DistLine3Ray3.h>
#include <ui_widgets/widget3d/Widget3DEventHandler.h>
#include <ui_widgets/widget3d/Widget3DMouseEvent.h>

#include <algorithm>
#include <cmath>

namespace Kvl::UiWidget::ManipulatorMaths {

namespace {

// Below this |r.n| a ray runs along a plane and meets it nowhere useful.
constexpr double kParallelEpsilon = 1e-6;

Wm5::Vector3<float> ToWm5(const Hwx::vec3<float>& v)
{
    return Wm5::Vector3<float>(v.x, v.y, v.z);
}

} // namespace

bool IsFinite(const Hwx::vec3<float>& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Also gives zero when the length overflows to infinity or is NaN, so a caller has just one
// failure value to test.
Hwx::vec3<float> NormalisedOrZero(const Hwx::vec3<float>& v)
{
    const float length = v.length();
    if (!std::isfinite(length) || !(length > 0.0f))
        return Hwx::vec3<float>();
    return v / length;
}

bool MouseRay(const Widget3DEventHandler* handler, const Widget3DMouseEvent& event, Ray& ray)
{
    Mavix::Graphics::Viewport* viewport = handler ? handler->GetViewport() : nullptr;
    if (!viewport || !viewport->renderSettingController())
        return false;
    Mavix::Objects::Ray3<float> pick;
    const QPoint pixel = event.pos();
    if (!viewport->renderSettingController()->pickRay(float(pixel.x()), float(pixel.y()), pick))
        return false;
    ray.origin = pick.origin;
    ray.direction = NormalisedOrZero(pick.direction);
    // A zero direction here means the pick had no usable one. By now ray has been overwritten,
    // even if the result is false.
    return IsFinite(ray.origin) && ray.direction.length() > 0.0f;
}

Hwx::vec3<float> ClosestPointOnLine(const Hwx::vec3<float>& origin, const Hwx::vec3<float>& direction, const Ray& ray)
{
    Wm5::DistLine3Ray3<float> distance(Wm5::Line3<float>(ToWm5(origin), ToWm5(direction)),
                                       Wm5::Ray3<float>(ToWm5(ray.origin), ToWm5(ray.direction)));
    // Called for its side effect: it computes the closest points that are read next. Point 0
    // belongs to the first argument, the line; point 1 would lie on the ray.
    distance.GetSquared();
    const Wm5::Vector3<float>& point = distance.GetClosestPoint0();
    return Hwx::vec3<float>(point.x, point.y, point.z);
}

bool PlaneHit(const Ray& ray, const Hwx::vec3<float>& point, const Hwx::vec3<float>& normal, Hwx::vec3<float>& hit)
{
    const double denominator = normal.dot(ray.direction);
    // Written as a negated comparison so that a NaN denominator is rejected too.
    if (!(std::fabs(denominator) > kParallelEpsilon))
        return false;
    // From (0, 0, 10) looking along -Z at the plane z = 0 with normal +Z, this is -10 / -1 = 10,
    // which hits the origin. A negative t is accepted, so the hit can lie behind the ray's start.
    const float t = float((point - ray.origin).dot(normal) / denominator);
    hit = ray.origin + ray.direction * t;
    return IsFinite(hit);
}

// Finds the near intersection from the point where the ray passes closest to the centre. From (0,
// 0, 10) along -Z with radius 2 at the origin, along is 10 and the squared gap 4, so the hit is 10
// - 2 = 8 along, at (0, 0, 2). A ray that just touches has gap 0 and still counts.
bool SphereEntry(const Ray& ray, const Hwx::vec3<float>& centre, float radius, Hwx::vec3<float>& hit)
{
    const Hwx::vec3<float> toCentre = centre - ray.origin;
    const float along = toCentre.dot(ray.direction);
    const Hwx::vec3<float> offset = toCentre - ray.direction * along;
    const float squaredGap = radius * radius - offset.dot(offset);
    if (!(squaredGap >= 0.0f) || !(along > 0.0f))
        return false;
    hit = ray.origin + ray.direction * (along - std::sqrt(squaredGap));
    return IsFinite(hit);
}

// Rounding can push the dot product of two unit vectors slightly past 1, where acos would return
// NaN; clamping makes that an angle of 0.
float ClampedAcos(float cosine)
{
    if (!std::isfinite(cosine))
        return 0.0f;
    return std::acos(std::clamp(cosine, -1.0f, 1.0f));
}

Hwx::Objects::ADevMatrix Rotation(float radians, const Hwx::vec3<float>& axis)
{
    // Bad input becomes no rotation, which keeps NaN out of the transforms the result is
    // multiplied into.
    if (!std::isfinite(radians) || !IsFinite(axis))
        return Hwx::Objects::ADevMatrix::Identity();
    return Mavix::Objects::Matrix4<float>::Rotation(Mavix::Objects::Vector3<float>(axis), radians);
}

} // namespace Kvl::UiWidget::ManipulatorMaths
