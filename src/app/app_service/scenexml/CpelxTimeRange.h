/*
 * Declares an element of two integers and a real number, each omitted from the output at zero,
 * with isDefault overridden so that the element survives without attributes.
 */
#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

// "TRNG": a time range: start ("t"), duration ("d") and frame rate ("f").
#define CPELX_TIME_RANGE_ATTRIBUTES(ATTRIBUTE, INT_LIST)                                                               \
    ATTRIBUTE(PelxInt, t, T, 0, PelxUnlessDefault)                                                                     \
    ATTRIBUTE(PelxInt, d, D, 0, PelxUnlessDefault)                                                                     \
    ATTRIBUTE(PelxReal, f, F, 0.0, PelxUnlessDefault)

// With t = 0, d = 250 and f = 25.0, d and f are written and t is left out; a missing t then stands
// for 0.
class KVL_APP_SERVICE_EXPORT CpelxTimeRange : public CxmlElement {
public:
    CpelxTimeRange();
    ~CpelxTimeRange() override;

    bool copyFrom(const CpelxTimeRange& other);
    bool isDefault() const override;
    void writeAttributes(CxmlFormatter& formatter) const override;

    KVL_PELX_ATTRIBUTES(CpelxTimeRange, PelxVocabulary::TimeRange, CPELX_TIME_RANGE_ATTRIBUTES)
};
