/*
 * Declares an element with one number and at most one typed rectangle.
 */
#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

class CpelxRectangle;

// "TKA": the search area of a tracked marker.
#define CPELX_TRACKINGAREA_ATTRIBUTES(ATTRIBUTE, INT_LIST) ATTRIBUTE(PelxUInt, o, O, 15, PelxUnlessDefault)
#define CPELX_TRACKINGAREA_CHILDREN(CHILD_LIST, CHILD_SINGLE) CHILD_SINGLE(CpelxRectangle, Rectangle)

// The default of o is 15, not zero: a value of 15 is left out, whereas 0 or 7 is written. A
// missing o must be taken as 15.
class KVL_APP_SERVICE_EXPORT CpelxTrackingArea : public CxmlElement {
public:
    CpelxTrackingArea();
    ~CpelxTrackingArea() override;

    bool copyFrom(const CpelxTrackingArea& other);
    void writeAttributes(CxmlFormatter& formatter) const override;

    KVL_PELX_ATTRIBUTES(CpelxTrackingArea, PelxVocabulary::TrackingArea, CPELX_TRACKINGAREA_ATTRIBUTES)
    KVL_PELX_CHILDREN(CpelxTrackingArea, CPELX_TRACKINGAREA_CHILDREN)
};
