/*
 * Describes an offset along three axes, zero by default, as an attribute table that the class
 * expands into its members.
 */
#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

// "RPC": the offset that keeps a rotated transform in place.
#define CPELX_ROTATIONCOMPENSATION_ATTRIBUTES(ATTRIBUTE, INT_LIST)                                                     \
    ATTRIBUTE(PelxReal, x, X, 0.0, PelxUnlessDefault)                                                                  \
    ATTRIBUTE(PelxReal, y, Y, 0.0, PelxUnlessDefault)                                                                  \
    ATTRIBUTE(PelxReal, z, Z, 0.0, PelxUnlessDefault)

class KVL_APP_SERVICE_EXPORT CpelxRotationCompensation : public CxmlElement {
public:
    CpelxRotationCompensation();
    ~CpelxRotationCompensation() override;

    bool copyFrom(const CpelxRotationCompensation& other);
    // Each axis is judged on its own: (0, 0, 2.5) gives an element with z alone.
    void writeAttributes(CxmlFormatter& formatter) const override;
    // True at a zero offset with nothing unknown attached; then the element as a whole can be left
    // out.
    bool isDefault() const override;

    KVL_PELX_ATTRIBUTES(CpelxRotationCompensation, PelxVocabulary::RotationCompensation,
                        CPELX_ROTATIONCOMPENSATION_ATTRIBUTES)
};
