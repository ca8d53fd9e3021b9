#pragma once

#include <Hwx/float3.h>
#include <Hwx/vec3.h>
#include <Mavix/Objects/Vector3.h>
#include <Vistrel/Vector3.h>

namespace Mavix::Graphics::Utils {

// Conversions between the vector types of the graphics system's neighbours.
inline Objects::Vector3<double> Double3ToVector3d(const Hwx::vec3<double>& v)
{
    return Objects::Vector3<double>(v.x, v.y, v.z);
}

inline Vistrel::Vector3 Vector3fToVector3(const Objects::Vector3<float>& v)
{
    return Vistrel::Vector3(v.x, v.y, v.z);
}

inline Objects::Vector3<double> Vector3ToVector3d(const Vistrel::Vector3& v)
{
    return Objects::Vector3<double>(v.x, v.y, v.z);
}

inline Hwx::float3 Vector3ToFloat3(const Vistrel::Vector3& v)
{
    return Hwx::float3(float(v.x), float(v.y), float(v.z));
}

} // namespace Mavix::Graphics::Utils
