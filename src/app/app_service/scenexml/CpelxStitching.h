/*
 * Describes an element of two unsigned numbers through a list macro that gives each attribute its
 * type, default and write rule.
 */
#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

// "STITCH": a pair of stitching numbers of a mosaic.
#define CPELX_STITCHING_ATTRIBUTES(ATTRIBUTE, INT_LIST)                                                                \
    ATTRIBUTE(PelxUInt, s1, S1, 0, PelxAlways)                                                                         \
    ATTRIBUTE(PelxUInt, s2, S2, 0, PelxUnlessDefault)

// The two numbers are not treated alike at 0: the pair 3 and 0 is written with s1 alone, so a
// missing s2 stands for 0.
class KVL_APP_SERVICE_EXPORT CpelxStitching : public CxmlElement {
public:
    CpelxStitching();
    ~CpelxStitching() override;

    bool copyFrom(const CpelxStitching& other);
    void writeAttributes(CxmlFormatter& formatter) const override;

    KVL_PELX_ATTRIBUTES(CpelxStitching, PelxVocabulary::Stitching, CPELX_STITCHING_ATTRIBUTES)
};
