#pragma once

#include <cmath>

namespace Wm5 {

template<class T>
struct Vector3 {
    T x, y, z;

    Vector3(T xValue, T yValue, T zValue) : x(xValue), y(yValue), z(zValue) {}

    Vector3 operator+(const Vector3& o) const { return Vector3(x + o.x, y + o.y, z + o.z); }
    Vector3 operator-(const Vector3& o) const { return Vector3(x - o.x, y - o.y, z - o.z); }
    Vector3 operator*(T f) const { return Vector3(x * f, y * f, z * f); }
    T Dot(const Vector3& o) const { return x * o.x + y * o.y + z * o.z; }
    Vector3 Cross(const Vector3& o) const { return Vector3(y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x); }
    T Length() const { return std::sqrt(Dot(*this)); }
    // The unit vector along this one; the zero vector stays zero.
    Vector3 Normalized() const
    {
        const T length = Length();
        return length > T(0) ? *this * (T(1) / length) : Vector3(T(0), T(0), T(0));
    }
};

} // namespace Wm5
