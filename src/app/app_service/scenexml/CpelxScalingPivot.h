/*
 * Describes a point, the origin by default, as an attribute table that the class expands into its
 * members.
 */
#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

// "SP": the point a transform scales about.
#define CPELX_SCALINGPIVOT_ATTRIBUTES(ATTRIBUTE, INT_LIST)                                                             \
    ATTRIBUTE(PelxReal, x, X, 0.0, PelxUnlessDefault)                                                                  \
    ATTRIBUTE(PelxReal, y, Y, 0.0, PelxUnlessDefault)                                                                  \
    ATTRIBUTE(PelxReal, z, Z, 0.0, PelxUnlessDefault)

class KVL_APP_SERVICE_EXPORT CpelxScalingPivot : public CxmlElement {
public:
    CpelxScalingPivot();
    ~CpelxScalingPivot() override;

    bool copyFrom(const CpelxScalingPivot& other);
    // Each coordinate is judged on its own: (0, 4, 0) gives an element with y alone.
    void writeAttributes(CxmlFormatter& formatter) const override;
    // True at the origin with nothing unknown attached; then the element as a whole can be left
    // out.
    bool isDefault() const override;

    KVL_PELX_ATTRIBUTES(CpelxScalingPivot, PelxVocabulary::ScalingPivot, CPELX_SCALINGPIVOT_ATTRIBUTES)
};
