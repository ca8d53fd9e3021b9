/*
 * Picks a point on a circle for a ray: the ray's hit on the circle's plane, or else its point
 * closest to the centre, is dropped into the plane and pushed out to the radius. A ray from (3, 0,
 * 10) straight down onto radius 5 around the origin gives (5, 0, 0).
 */
#include <Mavix/Objects/Ray3.h>

#include <algorithm>
#include <limits>

namespace Mavix::Objects {

namespace {

template<class T>
Vector3<T> ProjectOntoCircle(const Vector3<T>& point, const Circle3<T>& circle, const Vector3<T>& unitNormal)
{
    const Vector3<T> offset = point - circle.centre;
    const Vector3<T> inPlane = offset - unitNormal * offset.dot(unitNormal);
    const T distance = inPlane.length();
    // Too near the centre the offset has no usable direction, so some perpendicular of the normal
    // is taken instead.
    const T tolerance = T(16) * std::numeric_limits<T>::epsilon() * std::max(T(1), circle.radius);
    if (distance <= tolerance)
        return circle.centre + unitNormal.getPerpendicularVector() * circle.radius;
    return circle.centre + inPlane * (circle.radius / distance);
}

} // namespace

template<class T>
Vector3<T> Ray3<T>::nearestProjectedPointTo(const Circle3<T>& circle) const
{
    const Vector3<T> unitNormal = circle.normal.normalized();
    const Vector3<T> unitDirection = direction.normalized();
    const T approach = unitDirection.dot(unitNormal);
    const T parallelTolerance = T(1e-6);
    if (std::abs(approach) > parallelTolerance) {
        const T distance = (circle.centre - origin).dot(unitNormal) / approach;
        if (distance >= T(0))
            return ProjectOntoCircle(origin + unitDirection * distance, circle, unitNormal);
    }
    // Reached when the ray runs parallel to the plane or away from it; the clamp keeps the point
    // from falling behind the origin.
    const T along = std::max(T(0), (circle.centre - origin).dot(unitDirection));
    return ProjectOntoCircle(origin + unitDirection * along, circle, unitNormal);
}

template struct Ray3<float>;
template struct Ray3<double>;

} // namespace Mavix::Objects
