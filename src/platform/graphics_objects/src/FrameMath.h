#pragma once

#include <Hwx/Objects/ADevMatrix.h>
#include <Hwx/vec3.h>
#include <Hwx/vec4.h>

#include <cmath>

// Small pieces of frame arithmetic in the row-vector convention of ADevMatrix.
namespace Mavix::Graphics::FrameMath {

inline bool IsFinite(const Hwx::vec3<float>& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

inline bool IsFinite(const Hwx::vec4<float>& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

bool IsFinite(const Hwx::Objects::ADevMatrix& m);

// Linear RGBA in 0..1. A colour with any component above 1.0 is 0-255 RGB;
// its alpha is divided too only when above 1.0.
Hwx::vec4<float> NormalizedColor(Hwx::vec4<float> color);

// The unit vector, or false for a zero or non-finite one.
bool Normalized(const Hwx::vec3<float>& v, Hwx::vec3<float>& unit);

// v turned by `radians` about the unit axis (right-handed).
Hwx::vec3<float> RotateVector(const Hwx::vec3<float>& v, const Hwx::vec3<float>& unitAxis, float radians);

// The row-vector matrix that turns by `radians` about the line through
// `point` along the unit axis.
Hwx::Objects::ADevMatrix RotationAboutLine(const Hwx::vec3<float>& point, const Hwx::vec3<float>& unitAxis,
                                           float radians);

// The axis and angle of the smallest rotation that takes unit `from` to unit
// `to`; for opposite vectors, a half turn about a vector square to `from`.
void SmallestRotation(const Hwx::vec3<float>& from, const Hwx::vec3<float>& to, Hwx::vec3<float>& axis, float& radians);

// Some unit vector square to the unit vector.
Hwx::vec3<float> Perpendicular(const Hwx::vec3<float>& unit);

// The inverse, or false (and the identity) when the matrix is singular.
bool Inverse(const Hwx::Objects::ADevMatrix& m, Hwx::Objects::ADevMatrix& inverse);

} // namespace Mavix::Graphics::FrameMath
