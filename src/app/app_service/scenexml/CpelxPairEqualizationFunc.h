/*
 * Stores the equalisation values of an image pair together with a list of lookup tables. Eight
 * attribute rows and one child row define the members, and the source file expands the child row
 * again for the bodies. Since the rows use PelxAlways, the defaults show up in the output too: an
 * untouched element is written with ml as -1 and the other seven values as 0.
 */
#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

class CpelxLookupTable;

// "EQPR": the equalisation between a pair of images; every value is always
// written.
#define CPELX_PAIREQUALIZATIONFUNC_ATTRIBUTES(ATTRIBUTE, INT_LIST)                                                     \
    ATTRIBUTE(PelxUInt, i, I, 0, PelxAlways)                                                                           \
    ATTRIBUTE(PelxReal, ml, Ml, -1.0, PelxAlways)                                                                      \
    ATTRIBUTE(PelxUInt, w, W, 0, PelxAlways)                                                                           \
    ATTRIBUTE(PelxUInt, h, H, 0, PelxAlways)                                                                           \
    ATTRIBUTE(PelxReal, x, X, 0.0, PelxAlways)                                                                         \
    ATTRIBUTE(PelxReal, y, Y, 0.0, PelxAlways)                                                                         \
    ATTRIBUTE(PelxReal, dx, Dx, 0.0, PelxAlways)                                                                       \
    ATTRIBUTE(PelxReal, dy, Dy, 0.0, PelxAlways)
// A list row, so one pair may carry several lookup tables, or none.
#define CPELX_PAIREQUALIZATIONFUNC_CHILDREN(CHILD_LIST, CHILD_SINGLE) CHILD_LIST(CpelxLookupTable, LookupTable)

// The numbers i, w and h are unsigned while ml, x, y, dx and dy are real, so only the latter can
// take a negative value such as the default of ml.
class KVL_APP_SERVICE_EXPORT CpelxPairEqualizationFunc : public CxmlElement {
public:
    CpelxPairEqualizationFunc();
    ~CpelxPairEqualizationFunc() override;

    bool copyFrom(const CpelxPairEqualizationFunc& other);
    void writeAttributes(CxmlFormatter& formatter) const override;

    KVL_PELX_ATTRIBUTES(CpelxPairEqualizationFunc, PelxVocabulary::PairEqualizationFunc,
                        CPELX_PAIREQUALIZATIONFUNC_ATTRIBUTES)
    KVL_PELX_CHILDREN(CpelxPairEqualizationFunc, CPELX_PAIREQUALIZATIONFUNC_CHILDREN)
};
