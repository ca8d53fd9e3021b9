/*
 * Rotation, inversion and colour arithmetic in free functions without shared state. Normalized()
 * refuses vectors too short to have a direction, and SmallestRotation() and Perpendicular() build
 * on it. RotationAboutLine() gets its matrix from three RotateVector() calls, which expect an axis
 * already of unit length.
 */
#include "FrameMath.h"

#include <algorithm>

namespace Mavix::Graphics::FrameMath {

using Hwx::vec3;
using Hwx::Objects::ADevMatrix;

bool IsFinite(const ADevMatrix& m)
{
    const float* v = m.data();
    for (int i = 0; i < 16; ++i) {
        if (!std::isfinite(v[i]))
            return false;
    }
    return true;
}

Hwx::vec4<float> NormalizedColor(Hwx::vec4<float> c)
{
    // One component above 1 switches the whole colour to 0-255: (255, 51, 0, 1) becomes (1, 0.2,
    // 0, 1), with the alpha of 1 kept as opaque.
    if (c.x > 1.0f || c.y > 1.0f || c.z > 1.0f || c.w > 1.0f) {
        c.x /= 255.0f;
        c.y /= 255.0f;
        c.z /= 255.0f;
        if (c.w > 1.0f)
            c.w /= 255.0f;
    }
    auto clamp = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    return Hwx::vec4<float>{clamp(c.x), clamp(c.y), clamp(c.z), clamp(c.w)};
}

bool Normalized(const vec3<float>& v, vec3<float>& unit)
{
    if (!IsFinite(v))
        return false;
    const float length = v.length();
    // Finite components can still overflow the length, hence the second test. On false, unit keeps
    // its old value.
    if (!(length > 1e-12f) || !std::isfinite(length))
        return false;
    unit = v / length;
    return true;
}

vec3<float> RotateVector(const vec3<float>& v, const vec3<float>& unitAxis, float radians)
{
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    // Rodrigues' rotation formula: X turned a quarter turn about Z gives Z x X = Y.
    return v * c + unitAxis.cross(v) * s + unitAxis * (unitAxis.dot(v) * (1.0f - c));
}

ADevMatrix RotationAboutLine(const vec3<float>& point, const vec3<float>& unitAxis, float radians)
{
    // Row i of the linear part is where the i-th unit vector goes.
    const vec3<float> x = RotateVector(vec3<float>(1, 0, 0), unitAxis, radians);
    const vec3<float> y = RotateVector(vec3<float>(0, 1, 0), unitAxis, radians);
    const vec3<float> z = RotateVector(vec3<float>(0, 0, 1), unitAxis, radians);
    const ADevMatrix turn(x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, 0, 0, 0, 1);
    // With row vectors the left factor acts first: move the line to the origin, turn, move back.
    return ADevMatrix::Multiply(ADevMatrix::Multiply(ADevMatrix::Translation(-point), turn),
                                ADevMatrix::Translation(point));
}

vec3<float> Perpendicular(const vec3<float>& unit)
{
    // A helper nearly parallel to unit would make the cross product vanish. Once |x| reaches 0.9,
    // |y| is at most about 0.44, so Y serves there.
    const vec3<float> other = std::fabs(unit.x) < 0.9f ? vec3<float>(1, 0, 0) : vec3<float>(0, 1, 0);
    vec3<float> result;
    Normalized(unit.cross(other), result);
    return result;
}

void SmallestRotation(const vec3<float>& from, const vec3<float>& to, vec3<float>& axis, float& radians)
{
    const vec3<float> c = from.cross(to);
    const float sine = c.length();
    const float cosine = from.dot(to);
    radians = std::atan2(sine, cosine);
    if (Normalized(c, axis) && sine > 1e-7f)
        return;
    // With a sine near zero the vectors are parallel or opposite, and the sign of the cosine tells
    // which.
    if (cosine > 0.0f) {
        axis = vec3<float>(0, 0, 1);
        radians = 0.0f;
        return;
    }
    axis = Perpendicular(from);
    radians = float(M_PI);
}

bool Inverse(const ADevMatrix& m, ADevMatrix& inverse)
{
    inverse = m;
    if (inverse.Invert())
        return true;
    inverse = ADevMatrix();
    return false;
}

} // namespace Mavix::Graphics::FrameMath
