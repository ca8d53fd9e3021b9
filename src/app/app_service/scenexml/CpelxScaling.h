/*
 * Describes three scale factors, each 1.0 by default, as an attribute table that the class expands
 * into its members.
 */
#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

// "S": a scaling of a transform; identity is 1, 1, 1.
#define CPELX_SCALING_ATTRIBUTES(ATTRIBUTE, INT_LIST)                                                                  \
    ATTRIBUTE(PelxReal, x, X, 1.0, PelxUnlessDefault)                                                                  \
    ATTRIBUTE(PelxReal, y, Y, 1.0, PelxUnlessDefault)                                                                  \
    ATTRIBUTE(PelxReal, z, Z, 1.0, PelxUnlessDefault)

class KVL_APP_SERVICE_EXPORT CpelxScaling : public CxmlElement {
public:
    CpelxScaling();
    ~CpelxScaling() override;

    bool copyFrom(const CpelxScaling& other);
    // A factor is left out at 1.0, not at 0.0: (1, 1, 2) gives z alone, and (0, 1, 1) gives x
    // alone.
    void writeAttributes(CxmlFormatter& formatter) const override;
    bool isDefault() const override;

    KVL_PELX_ATTRIBUTES(CpelxScaling, PelxVocabulary::Scaling, CPELX_SCALING_ATTRIBUTES)
};
