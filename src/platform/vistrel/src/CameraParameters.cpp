#include <Vistrel/CameraParameters.h>

#include <cmath>

namespace Vistrel {
namespace {

// Registered by name at load, so queued connections carry the parameters.
const int kRegistered = qRegisterMetaType<CameraParameters>("Vistrel::CameraParameters");

} // namespace

double Vector3::length() const
{
    return std::sqrt(dot(*this));
}

Vector3 Vector3::normalized() const
{
    const double l = length();
    return l > 0 ? *this / l : Vector3();
}

bool CameraParameters::operator==(const CameraParameters& o) const
{
    return eye == o.eye && target == o.target && up == o.up && pivot == o.pivot && fieldOfView == o.fieldOfView
           && perspective == o.perspective && orthoHeight == o.orthoHeight && nearPlane == o.nearPlane
           && farPlane == o.farPlane;
}

} // namespace Vistrel
