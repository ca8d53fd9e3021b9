/*
 * Describes an offset along three axes, zero by default, as an attribute table that the class
 * expands into its members.
 */
#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

// "SPC": the offset that keeps a scaled transform in place.
#define CPELX_SCALINGCOMPENSATION_ATTRIBUTES(ATTRIBUTE, INT_LIST)                                                      \
    ATTRIBUTE(PelxReal, x, X, 0.0, PelxUnlessDefault)                                                                  \
    ATTRIBUTE(PelxReal, y, Y, 0.0, PelxUnlessDefault)                                                                  \
    ATTRIBUTE(PelxReal, z, Z, 0.0, PelxUnlessDefault)

class KVL_APP_SERVICE_EXPORT CpelxScalingCompensation : public CxmlElement {
public:
    CpelxScalingCompensation();
    ~CpelxScalingCompensation() override;

    bool copyFrom(const CpelxScalingCompensation& other);
    // Each axis is judged on its own: (1.5, 0, 0) gives an element with x alone.
    void writeAttributes(CxmlFormatter& formatter) const override;
    // True at a zero offset with nothing unknown attached; then the element as a whole can be left
    // out.
    bool isDefault() const override;

    KVL_PELX_ATTRIBUTES(CpelxScalingCompensation, PelxVocabulary::ScalingCompensation,
                        CPELX_SCALINGCOMPENSATION_ATTRIBUTES)
};
