#pragma once

#include "Ostrel/Veridane/Common/Veridane.h"

#include <cstdint>

namespace Ostrel::Veridane::Common {

// The codes are stored in files and settings; their values must never change.
enum UnitType : int32_t {
    UT_Unknown = 0,
    UT_Meter = 1,
    UT_Foot = 4,
    UT_Inch = 6,
    UT_Centimeter = 7,
    UT_Millimeter = 19,
    UT_Micrometer = 51
};

} // namespace Ostrel::Veridane::Common
