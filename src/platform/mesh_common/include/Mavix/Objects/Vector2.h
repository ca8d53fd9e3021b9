/*
 * A two-component vector template defined wholly in the header; the compound operators hold the
 * arithmetic and the binary ones apply them to a copy.
 */
#pragma once

#include <vector>

namespace Mavix::Objects {

template<class T>
struct Vector2 {
    T x = 0, y = 0;

    Vector2() = default;
    Vector2(T xValue, T yValue) : x(xValue), y(yValue) {}

    Vector2& operator+=(const Vector2& o)
    {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vector2& operator-=(const Vector2& o)
    {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vector2& operator*=(T f)
    {
        x *= f;
        y *= f;
        return *this;
    }
    Vector2& operator/=(T d)
    {
        x /= d;
        y /= d;
        return *this;
    }

    // The cast makes a temporary copy, so += changes that copy and neither operand.
    Vector2 operator+(const Vector2& o) const { return Vector2(*this) += o; }
    Vector2 operator-(const Vector2& o) const { return Vector2(*this) -= o; }
    Vector2 operator-() const { return Vector2(-x, -y); }
    Vector2 operator*(T f) const { return Vector2(*this) *= f; }
    Vector2 operator/(T d) const { return Vector2(*this) /= d; }

    bool operator==(const Vector2& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Vector2& o) const { return !(*this == o); }
};

// Lets the factor stand on the left. T is deduced from both arguments, so with a Vector2<float>
// the factor must be a float: 2.0f * v compiles, 2 * v does not.
template<class T>
Vector2<T> operator*(T f, const Vector2<T>& v)
{
    return v * f;
}

using Point2fList = std::vector<Vector2<float>>;

} // namespace Mavix::Objects
