#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

// "RAXIS": an axis letter and three numbers of a calibration or reference
// system.
#define CPELX_REFERENCEAXIS_ATTRIBUTES(ATTRIBUTE, INT_LIST)                                                            \
    ATTRIBUTE(AKind, a, A, 0, PelxAlways)                                                                              \
    ATTRIBUTE(PelxUInt, l1, L1, 0, PelxUnlessDefault)                                                                  \
    ATTRIBUTE(PelxUInt, l2, L2, 0, PelxUnlessDefault)                                                                  \
    ATTRIBUTE(PelxUInt, l3, L3, 0, PelxUnlessDefault)

class KVL_APP_SERVICE_EXPORT CpelxReferenceAxis : public CxmlElement {
public:
    // "x" "y" "z" are 1 to 3; other text is 0 (no value), written as an empty
    // "a".
    KVL_PELX_ENUMERATION(A, PelxVocabulary::ReferenceAxis::AValues, PelxVocabulary::ReferenceAxis::AOtherValue)

    CpelxReferenceAxis();
    ~CpelxReferenceAxis() override;

    bool copyFrom(const CpelxReferenceAxis& other);
    void writeAttributes(CxmlFormatter& formatter) const override;

    KVL_PELX_ATTRIBUTES(CpelxReferenceAxis, PelxVocabulary::ReferenceAxis, CPELX_REFERENCEAXIS_ATTRIBUTES)
};
