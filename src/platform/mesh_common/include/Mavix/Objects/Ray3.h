#pragma once

#include <Mavix/Objects/Circle3.h>
#include <Mavix/Objects/TemplateExport.h>
#include <Mavix/Objects/Vector3.h>

namespace Mavix::Objects {

// A half-line from origin along direction (unit length). Instantiated for float and double.
template<class T>
struct Ray3 {
    Vector3<T> origin;
    Vector3<T> direction;

    // The point of the circle nearest to where the ray meets the circle's
    // plane: the hit is projected radially onto the circle. A ray that does not
    // meet the plane (parallel to it, or pointing away) uses its point nearest
    // the centre. A projection that falls on the centre gives
    // centre + radius . getPerpendicularVector(normal).
    Vector3<T> nearestProjectedPointTo(const Circle3<T>& circle) const;
};

extern template struct MVX_MESH_COMMON_TEMPLATE_EXPORT Ray3<float>;
extern template struct MVX_MESH_COMMON_TEMPLATE_EXPORT Ray3<double>;

} // namespace Mavix::Objects
