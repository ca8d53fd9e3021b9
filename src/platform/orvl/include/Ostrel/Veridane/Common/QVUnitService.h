#pragma once

#include "Ostrel/Veridane/Common/QVString.h"
#include "Ostrel/Veridane/Common/UnitType.h"
#include "orvl_qv_common_export.h"

namespace Ostrel::Veridane::Common {

// Length units and their powers. The dimension is the exponent of the length
// ratio: 1 for lengths, 2 for areas, 3 for volumes; any other value counts as 1.
// Codes the service does not know behave as millimetres.
class ORVL_QV_COMMON_EXPORT QVUnitService {
public:
    QVUnitService() = delete;

    static double convertUnits(double value, UnitType from, UnitType to, int dimension);
    // Short symbol with the exponent appended for areas and volumes ("cm²").
    static QVString getUnitDescription(UnitType unit, int dimension);
    // How many of the unit make one metre.
    static double getUnitScale(UnitType unit);
    static bool isKnownUnit(UnitType unit);
};

} // namespace Ostrel::Veridane::Common
