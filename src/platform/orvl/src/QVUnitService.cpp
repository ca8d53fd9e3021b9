#include "Ostrel/Veridane/Common/QVUnitService.h"

namespace Ostrel::Veridane::Common {

namespace {

struct UnitInfo {
    UnitType unit;
    double millimetresPerUnit;
    const wchar_t* symbol;
};

constexpr UnitInfo kUnits[] = {
    {UT_Millimeter, 1.0, L"mm"}, {UT_Centimeter, 10.0, L"cm"}, {UT_Meter, 1000.0, L"m"},
    {UT_Inch, 25.4, L"in"},      {UT_Foot, 304.8, L"ft"},      {UT_Micrometer, 0.001, L"\u00B5m"},
};

const UnitInfo* findUnit(UnitType unit)
{
    for (const UnitInfo& info : kUnits) {
        if (info.unit == unit)
            return &info;
    }
    return nullptr;
}

// Unknown codes fall back to millimetres so that a stray code in a file
// still gives a usable figure.
const UnitInfo& unitOrMillimetre(UnitType unit)
{
    const UnitInfo* info = findUnit(unit);
    return info ? *info : kUnits[0];
}

int effectiveDimension(int dimension)
{
    return (dimension >= 1 && dimension <= 3) ? dimension : 1;
}

} // namespace

double QVUnitService::convertUnits(double value, UnitType from, UnitType to, int dimension)
{
    const double ratio = unitOrMillimetre(from).millimetresPerUnit / unitOrMillimetre(to).millimetresPerUnit;
    double result = value;
    for (int i = 0; i < effectiveDimension(dimension); ++i)
        result *= ratio;
    return result;
}

QVString QVUnitService::getUnitDescription(UnitType unit, int dimension)
{
    std::wstring text = unitOrMillimetre(unit).symbol;
    switch (effectiveDimension(dimension)) {
    case 2: text += L'\u00B2'; break;
    case 3: text += L'\u00B3'; break;
    default: break;
    }
    return QVString(text);
}

double QVUnitService::getUnitScale(UnitType unit)
{
    return 1000.0 / unitOrMillimetre(unit).millimetresPerUnit;
}

bool QVUnitService::isKnownUnit(UnitType unit)
{
    return findUnit(unit) != nullptr;
}

} // namespace Ostrel::Veridane::Common
