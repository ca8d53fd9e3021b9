/*
 * Describes one frame by three attributes and two kinds of children, each in its own table. Both
 * kinds are lists, so a frame can carry several markers and several contour masks. A frame with
 * "t" 0, "f" 1 and "rl" 0 writes none of the three.
 */
#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

class CpelxContourMask;
class CpelxMarker;

// "IFRM": one frame of an image plane with its markers and contour masks.
#define CPELX_IMAGE_FRAME_ATTRIBUTES(ATTRIBUTE, INT_LIST)                                                              \
    ATTRIBUTE(PelxUInt, t, T, 0u, PelxUnlessDefault)                                                                   \
    ATTRIBUTE(FKind, f, F, 1, PelxUnlessDefault)                                                                       \
    ATTRIBUTE(PelxUInt, rl, Rl, 0u, PelxUnlessDefault)

#define CPELX_IMAGE_FRAME_CHILDREN(CHILD_LIST, CHILD_SINGLE)                                                           \
    CHILD_LIST(CpelxMarker, Marker)                                                                                    \
    CHILD_LIST(CpelxContourMask, ContourMask)

// "f" starts at 1, the number of "na", so an absent attribute, "na" and an unknown text can't be
// told apart by the number.
class KVL_APP_SERVICE_EXPORT CpelxImageFrame : public CxmlElement {
public:
    // "na" "f" "r" "b" "l" "u" "d" are 1 to 7; other text is 1.
    KVL_PELX_ENUMERATION(F, PelxVocabulary::ImageFrame::FValues, PelxVocabulary::ImageFrame::FOtherValue)

    CpelxImageFrame();
    ~CpelxImageFrame() override;

    bool copyFrom(const CpelxImageFrame& other);
    void writeAttributes(CxmlFormatter& formatter) const override;

    KVL_PELX_ATTRIBUTES(CpelxImageFrame, PelxVocabulary::ImageFrame, CPELX_IMAGE_FRAME_ATTRIBUTES)
    KVL_PELX_CHILDREN(CpelxImageFrame, CPELX_IMAGE_FRAME_CHILDREN)
};
