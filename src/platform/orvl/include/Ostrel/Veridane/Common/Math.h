#pragma once

#include "Ostrel/Veridane/Common/Veridane.h"
#include "orvl_qv_common_export.h"

namespace Ostrel::Veridane::Common::Math {

// Both tests include the bound: a value exactly at the tolerance passes.
ORVL_QV_COMMON_EXPORT bool zero(double value, double tolerance = 1e-5);
ORVL_QV_COMMON_EXPORT bool equals(double a, double b, double tolerance = 1e-5);

ORVL_QV_COMMON_EXPORT double toRadians(double degrees);
ORVL_QV_COMMON_EXPORT double toDegrees(double radians);

} // namespace Ostrel::Veridane::Common::Math
