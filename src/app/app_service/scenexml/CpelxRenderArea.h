/*
 * Describes a render area by size, kind, rectangle and camera frame, in tables that the class
 * expands into its members.
 */
#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

class CpelxCameraFrame;
class CpelxRectangle;

// "RDA": a rendering target of a mosaic.
#define CPELX_RENDERAREA_ATTRIBUTES(ATTRIBUTE, INT_LIST)                                                               \
    ATTRIBUTE(PelxUInt, w, W, 0, PelxAlways)                                                                           \
    ATTRIBUTE(PelxUInt, h, H, 0, PelxAlways)                                                                           \
    ATTRIBUTE(KKind, k, K, 1, PelxUnlessDefault)
// Both children are single: an area has one rectangle and one camera frame, not a list of either.
#define CPELX_RENDERAREA_CHILDREN(CHILD_LIST, CHILD_SINGLE)                                                            \
    CHILD_SINGLE(CpelxRectangle, Rectangle)                                                                            \
    CHILD_SINGLE(CpelxCameraFrame, CameraFrame)

class KVL_APP_SERVICE_EXPORT CpelxRenderArea : public CxmlElement {
public:
    // "pln" "cyl" "sph" are 1 to 3; other text is 1.
    KVL_PELX_ENUMERATION(K, PelxVocabulary::RenderArea::KValues, PelxVocabulary::RenderArea::KOtherValue)

    CpelxRenderArea();
    ~CpelxRenderArea() override;

    bool copyFrom(const CpelxRenderArea& other);
    // Width and height are written even at 0. The kind is left out at its default of 1, so "pln"
    // is not written, and text that matched no kind, being taken as 1, is dropped as well.
    void writeAttributes(CxmlFormatter& formatter) const override;

    // The table uses KKind, which the enumeration of K brings into the class, so that line has to
    // stay above this one.
    KVL_PELX_ATTRIBUTES(CpelxRenderArea, PelxVocabulary::RenderArea, CPELX_RENDERAREA_ATTRIBUTES)
    KVL_PELX_CHILDREN(CpelxRenderArea, CPELX_RENDERAREA_CHILDREN)
};
