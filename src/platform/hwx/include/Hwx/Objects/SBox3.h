#pragma once

#include <hwx_objects_export.h>

#include <Hwx/vec3.h>

namespace Hwx::Objects {

// Axis-aligned box of the graphics system's interfaces. A default box is
// empty (Min > Max), so that growing it by points gives their bounds.
struct HWX_OBJECTS_EXPORT SBox3 {
    vec3<double> Min;
    vec3<double> Max;

    SBox3();
    SBox3(const vec3<double>& min, const vec3<double>& max);

    // The centre and the lengths of an empty box are zero.
    vec3<double> Center() const;
    double LengthByAxis(int axis) const; // axis 0 x, 1 y, 2 z; 0 for another axis
    bool IsEmpty() const;
};

} // namespace Hwx::Objects
