#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

// "RP": the pivot of a rotation; left out of the file while at the origin.
#define CPELX_ROTATION_PIVOT_ATTRIBUTES(ATTRIBUTE, INT_LIST)                                                           \
    ATTRIBUTE(PelxReal, x, X, 0.0, PelxUnlessDefault)                                                                  \
    ATTRIBUTE(PelxReal, y, Y, 0.0, PelxUnlessDefault)                                                                  \
    ATTRIBUTE(PelxReal, z, Z, 0.0, PelxUnlessDefault)

class KVL_APP_SERVICE_EXPORT CpelxRotationPivot : public CxmlElement {
public:
    CpelxRotationPivot();
    ~CpelxRotationPivot() override;

    bool copyFrom(const CpelxRotationPivot& other);
    void writeAttributes(CxmlFormatter& formatter) const override;
    // True while all three coordinates are exactly 0.0 (a NaN makes it false).
    bool isDefault() const override;

    KVL_PELX_ATTRIBUTES(CpelxRotationPivot, PelxVocabulary::RotationPivot, CPELX_ROTATION_PIVOT_ATTRIBUTES)
};
