/*
 * Declares an element shaped like the tracking area, with one number and at most one rectangle,
 * but under its own tag and default.
 */
#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

class CpelxRectangle;

// "TKP": the pattern of a tracked marker. Its "o" default (7) differs from the
// area's.
#define CPELX_TRACKINGPATTERN_ATTRIBUTES(ATTRIBUTE, INT_LIST) ATTRIBUTE(PelxUInt, o, O, 7, PelxUnlessDefault)
#define CPELX_TRACKINGPATTERN_CHILDREN(CHILD_LIST, CHILD_SINGLE) CHILD_SINGLE(CpelxRectangle, Rectangle)

// A value of 7 is left out here and 15 is written, the reverse of the area, so the two attribute
// tables cannot be merged.
class KVL_APP_SERVICE_EXPORT CpelxTrackingPattern : public CxmlElement {
public:
    CpelxTrackingPattern();
    ~CpelxTrackingPattern() override;

    bool copyFrom(const CpelxTrackingPattern& other);
    void writeAttributes(CxmlFormatter& formatter) const override;

    KVL_PELX_ATTRIBUTES(CpelxTrackingPattern, PelxVocabulary::TrackingPattern, CPELX_TRACKINGPATTERN_ATTRIBUTES)
    KVL_PELX_CHILDREN(CpelxTrackingPattern, CPELX_TRACKINGPATTERN_CHILDREN)
};
