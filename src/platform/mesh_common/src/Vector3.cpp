/*
 * Supplies the axis constants, normalization, perpendiculars and signed angles for float and
 * double vectors. The angle code falls back on the perpendicular when two vectors leave the
 * rotation axis open.
 */
#include <Mavix/Objects/Vector3.h>

#include <cmath>
#include <limits>

namespace Mavix::Objects {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Parallel when the cross product is negligible against the lengths.
template<class T>
bool AreParallel(const Vector3<T>& a, const Vector3<T>& b, const Vector3<T>& crossProduct)
{
    const T tolerance = T(16) * std::numeric_limits<T>::epsilon();
    // The <= lets a zero vector count as parallel to everything.
    return crossProduct.length() <= tolerance * a.length() * b.length();
}

} // namespace

template<class T>
const Vector3<T> Vector3<T>::XAxis(1, 0, 0);
template<class T>
const Vector3<T> Vector3<T>::YAxis(0, 1, 0);
template<class T>
const Vector3<T> Vector3<T>::ZAxis(0, 0, 1);
template<class T>
const Vector3<T> Vector3<T>::Zero(0, 0, 0);

template<class T>
Vector3<T>& Vector3<T>::normalize()
{
    // A zero vector has no direction and stays zero.
    const T len = length();
    if (len > T(0))
        *this /= len;
    return *this;
}

template<class T>
Vector3<T> Vector3<T>::normalized() const
{
    return Vector3(*this).normalize();
}

template<class T>
Vector3<T> Vector3<T>::getPerpendicularVector() const
{
    // Crossing with the axis of the smallest component keeps the product well away from zero; (0,
    // 0, 5) crosses X to (0, 5, 0) and gives (0, 1, 0).
    const T ax = std::abs(x), ay = std::abs(y), az = std::abs(z);
    Vector3 smallestAxis = XAxis;
    if (ay < ax && ay <= az)
        smallestAxis = YAxis;
    else if (az < ax && az < ay)
        smallestAxis = ZAxis;
    return cross(smallestAxis).normalize();
}

template<class T>
T Vector3<T>::getSignedAngleTo(const Vector3& target, Vector3& axis) const
{
    // A zero axis asks for one to be chosen and stored, with an angle from 0 to pi. A given axis
    // is normalized in place and sets the sign: X to Y is pi/2 about Z and -pi/2 about -Z.
    if (axis.lengthSquared() == T(0)) {
        const Vector3 crossProduct = cross(target);
        axis = AreParallel(*this, target, crossProduct) ? getPerpendicularVector() : crossProduct.normalized();
        return std::atan2(crossProduct.length(), dot(target));
    }
    axis.normalize();
    // Removing the parts along the axis measures the angle in the plane at right angles to it.
    const Vector3 from = *this - axis * dot(axis);
    const Vector3 to = target - axis * target.dot(axis);
    const T angle = std::atan2(axis.dot(from.cross(to)), from.dot(to));
    // atan2 gives -pi for a negative zero sine; the range is (-pi, pi].
    return angle <= -T(kPi) ? T(kPi) : angle;
}

template struct Vector3<float>;
template struct Vector3<double>;

} // namespace Mavix::Objects
