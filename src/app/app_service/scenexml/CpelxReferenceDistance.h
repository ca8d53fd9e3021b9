/*
 * Describes a measured distance and the two locators it joins as an attribute table that the class
 * expands.
 */
#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

// "RDST": the known distance "d" between two locators "l1" and "l2".
#define CPELX_REFERENCE_DISTANCE_ATTRIBUTES(ATTRIBUTE, INT_LIST)                                                       \
    ATTRIBUTE(PelxReal, d, D, 1.0, PelxUnlessDefault)                                                                  \
    ATTRIBUTE(PelxUInt, l1, L1, 0u, PelxAlways)                                                                        \
    ATTRIBUTE(PelxUInt, l2, L2, 0u, PelxAlways)

// The default distance is 1.0, not zero: a distance of 1.0 is left out, while 0.0 or 2.5 is
// written. The locator numbers appear even when they are 0.
class KVL_APP_SERVICE_EXPORT CpelxReferenceDistance : public CxmlElement {
public:
    CpelxReferenceDistance();
    ~CpelxReferenceDistance() override;

    bool copyFrom(const CpelxReferenceDistance& other);
    void writeAttributes(CxmlFormatter& formatter) const override;

    KVL_PELX_ATTRIBUTES(CpelxReferenceDistance, PelxVocabulary::ReferenceDistance, CPELX_REFERENCE_DISTANCE_ATTRIBUTES)
};
