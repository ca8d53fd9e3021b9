/*
 * Implements the box so that emptiness is encoded in the corners themselves, with no separate
 * flag; Center and LengthByAxis test for it first, as the extreme default values would give
 * meaningless results.
 */
#include <Hwx/Objects/SBox3.h>

#include <limits>

namespace Hwx::Objects {

SBox3::SBox3()
    : Min(std::numeric_limits<double>::max(), std::numeric_limits<double>::max(), std::numeric_limits<double>::max()),
      Max(std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest(),
          std::numeric_limits<double>::lowest())
{}

SBox3::SBox3(const vec3<double>& min, const vec3<double>& max) : Min(min), Max(max) {}

vec3<double> SBox3::Center() const
{
    if (IsEmpty())
        return {};
    return (Min + Max) * 0.5;
}

double SBox3::LengthByAxis(int axis) const
{
    if (IsEmpty())
        return 0.0;
    switch (axis) {
    case 0: return Max.x - Min.x;
    case 1: return Max.y - Min.y;
    case 2: return Max.z - Min.z;
    default: return 0.0;
    }
}

// One inverted axis is enough. Equal corners are not empty, so flat boxes and single points count
// as boxes.
bool SBox3::IsEmpty() const
{
    return Min.x > Max.x || Min.y > Max.y || Min.z > Max.z;
}

} // namespace Hwx::Objects
