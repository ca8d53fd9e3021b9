#pragma once

#include <vistrel_export.h>

namespace Vistrel {

struct VISTREL_EXPORT Vector3 {
    double x = 0, y = 0, z = 0;

    Vector3() = default;
    Vector3(double px, double py, double pz) : x(px), y(py), z(pz) {}

    Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vector3 operator-() const { return {-x, -y, -z}; }
    Vector3 operator*(double f) const { return {x * f, y * f, z * f}; }
    Vector3 operator/(double d) const { return {x / d, y / d, z / d}; }
    double dot(const Vector3& o) const { return x * o.x + y * o.y + z * o.z; }
    Vector3 cross(const Vector3& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
    double length() const;
    Vector3 normalized() const; // the zero vector stays zero
    bool operator==(const Vector3& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const Vector3& o) const { return !(*this == o); }
};

} // namespace Vistrel
