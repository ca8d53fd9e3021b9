/*
 * Component-wise arithmetic, dot and cross products on three values of one type T. The compound
 * operators in the struct do the work; the free binary operators take one operand by value, apply
 * the compound form to that copy and return it. The free dot, cross and length forward to the
 * members.
 */
#pragma once

#include <cmath>

namespace Hwx {

// Three-component vector of the graphics system. The operators are free
// templates on purpose: types that convert to and from vec3 (the mesh
// framework's Vector3) then keep unambiguous operators of their own.
template<class T>
struct vec3 {
    T x = 0, y = 0, z = 0;

    vec3() = default;
    vec3(T xValue, T yValue, T zValue) : x(xValue), y(yValue), z(zValue) {}

    T dot(const vec3& other) const { return x * other.x + y * other.y + z * other.z; }
    vec3 cross(const vec3& other) const
    {
        // The order of the operands sets the sign: (1,0,0) cross (0,1,0) gives (0,0,1), and the
        // reverse gives (0,0,-1).
        return vec3(y * other.z - z * other.y, z * other.x - x * other.z, x * other.y - y * other.x);
    }
    T length() const { return std::sqrt(dot(*this)); }

    vec3& operator+=(const vec3& other)
    {
        x += other.x;
        y += other.y;
        z += other.z;
        return *this;
    }
    vec3& operator-=(const vec3& other)
    {
        x -= other.x;
        y -= other.y;
        z -= other.z;
        return *this;
    }
    vec3& operator*=(T factor)
    {
        x *= factor;
        y *= factor;
        z *= factor;
        return *this;
    }
    // The divisor is a copy, so v /= v.x still divides y and z by the old x.
    vec3& operator/=(T divisor)
    {
        x /= divisor;
        y /= divisor;
        z /= divisor;
        return *this;
    }
};

template<class T>
vec3<T> operator+(vec3<T> a, const vec3<T>& b)
{
    return a += b;
}

template<class T>
vec3<T> operator-(vec3<T> a, const vec3<T>& b)
{
    return a -= b;
}

template<class T>
vec3<T> operator-(const vec3<T>& a)
{
    return vec3<T>(-a.x, -a.y, -a.z);
}

// T is deduced from both arguments, so the factor must have the component type: a vec3<float>
// takes 2.0f, not 2.0.
template<class T>
vec3<T> operator*(vec3<T> a, T factor)
{
    return a *= factor;
}

template<class T>
vec3<T> operator*(T factor, vec3<T> a)
{
    return a *= factor;
}

template<class T>
vec3<T> operator/(vec3<T> a, T divisor)
{
    return a /= divisor;
}

// Exact comparison with no tolerance; a NaN component makes a vector unequal even to itself.
template<class T>
bool operator==(const vec3<T>& a, const vec3<T>& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

template<class T>
bool operator!=(const vec3<T>& a, const vec3<T>& b)
{
    return !(a == b);
}

template<class T>
T dot(const vec3<T>& a, const vec3<T>& b)
{
    return a.dot(b);
}

template<class T>
vec3<T> cross(const vec3<T>& a, const vec3<T>& b)
{
    return a.cross(b);
}

template<class T>
T length(const vec3<T>& a)
{
    return a.length();
}

} // namespace Hwx
