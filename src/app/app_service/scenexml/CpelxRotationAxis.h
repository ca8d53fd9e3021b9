/*
 * Describes three coordinates with a default of 0.0 as an attribute table that the class expands
 * into its members.
 */
#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

// "RA": the orientation of a transform's rotation axis.
#define CPELX_ROTATIONAXIS_ATTRIBUTES(ATTRIBUTE, INT_LIST)                                                             \
    ATTRIBUTE(PelxReal, x, X, 0.0, PelxUnlessDefault)                                                                  \
    ATTRIBUTE(PelxReal, y, Y, 0.0, PelxUnlessDefault)                                                                  \
    ATTRIBUTE(PelxReal, z, Z, 0.0, PelxUnlessDefault)

class KVL_APP_SERVICE_EXPORT CpelxRotationAxis : public CxmlElement {
public:
    CpelxRotationAxis();
    ~CpelxRotationAxis() override;

    bool copyFrom(const CpelxRotationAxis& other);
    // Coordinates are judged one by one: (0, 90, 0) gives an element with y alone.
    void writeAttributes(CxmlFormatter& formatter) const override;
    // Lets the whole element be left out at (0, 0, 0), provided it carries nothing unknown.
    bool isDefault() const override;

    KVL_PELX_ATTRIBUTES(CpelxRotationAxis, PelxVocabulary::RotationAxis, CPELX_ROTATIONAXIS_ATTRIBUTES)
};
