#include "Ostrel/Veridane/Common/Math.h"

#include <cmath>

namespace Ostrel::Veridane::Common::Math {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

bool zero(double value, double tolerance)
{
    return std::fabs(value) <= tolerance;
}

bool equals(double a, double b, double tolerance)
{
    return std::fabs(a - b) <= tolerance;
}

double toRadians(double degrees)
{
    return degrees * kPi / 180.0;
}

double toDegrees(double radians)
{
    return radians * 180.0 / kPi;
}

} // namespace Ostrel::Veridane::Common::Math
