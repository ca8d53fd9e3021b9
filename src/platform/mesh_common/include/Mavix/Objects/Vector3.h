#pragma once

#include <Hwx/vec3.h>
#include <Mavix/Objects/TemplateExport.h>

#include <cmath>

namespace Mavix::Objects {

// Three-component vector of the mesh framework. Instantiated for float and double.
template<class T>
struct Vector3 {
    T x = 0, y = 0, z = 0;

    Vector3() = default;
    Vector3(T xValue, T yValue, T zValue) : x(xValue), y(yValue), z(zValue) {}
    Vector3(const Hwx::vec3<T>& v) : x(v.x), y(v.y), z(v.z) {}
    operator Hwx::vec3<T>() const { return Hwx::vec3<T>(x, y, z); }

    T length() const { return std::sqrt(lengthSquared()); }
    T lengthSquared() const { return dot(*this); }
    // A zero vector stays zero.
    Vector3& normalize();
    Vector3 normalized() const;

    Vector3 operator-() const { return Vector3(-x, -y, -z); }
    void negate()
    {
        x = -x;
        y = -y;
        z = -z;
    }

    T dot(const Vector3& o) const { return x * o.x + y * o.y + z * o.z; }
    Vector3 cross(const Vector3& o) const { return Vector3(y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x); }

    // Unit vector along this x e, where e is the axis of this vector's smallest
    // absolute component; the zero vector gives zero.
    Vector3 getPerpendicularVector() const;
    // With a non-zero axis: the signed angle in (-pi, pi] about it, both vectors
    // projected onto the plane at right angles to the axis; the axis comes back
    // normalised. With a zero axis: the unsigned angle in [0, pi], and the axis
    // becomes normalize(this x target), or getPerpendicularVector() when the two
    // are parallel.
    T getSignedAngleTo(const Vector3& target, Vector3& axis) const;

    Vector3<double> toDouble() const { return Vector3<double>(double(x), double(y), double(z)); }
    Vector3<float> toFloat() const { return Vector3<float>(float(x), float(y), float(z)); }

    Vector3& operator+=(const Vector3& o)
    {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vector3& operator-=(const Vector3& o)
    {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vector3& operator*=(T f)
    {
        x *= f;
        y *= f;
        z *= f;
        return *this;
    }
    Vector3& operator/=(T d)
    {
        x /= d;
        y /= d;
        z /= d;
        return *this;
    }

    Vector3 operator+(const Vector3& o) const { return Vector3(*this) += o; }
    Vector3 operator-(const Vector3& o) const { return Vector3(*this) -= o; }
    Vector3 operator*(T f) const { return Vector3(*this) *= f; }
    Vector3 operator/(T d) const { return Vector3(*this) /= d; }

    bool operator==(const Vector3& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const Vector3& o) const { return !(*this == o); }

    static const Vector3 XAxis;
    static const Vector3 YAxis;
    static const Vector3 ZAxis;
    static const Vector3 Zero;
};

template<class T>
Vector3<T> operator*(T f, const Vector3<T>& v)
{
    return v * f;
}

extern template struct MVX_MESH_COMMON_TEMPLATE_EXPORT Vector3<float>;
extern template struct MVX_MESH_COMMON_TEMPLATE_EXPORT Vector3<double>;

} // namespace Mavix::Objects
