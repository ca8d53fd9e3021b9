#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

class CpelxVertex;

// "CTR": a contour given by its vertices, in 2D or 3D; never left out of the
// file.
#define CPELX_CONTOUR_MASK_ATTRIBUTES(ATTRIBUTE, INT_LIST)                                                             \
    ATTRIBUTE(PelxUInt, i, I, 0u, PelxAlways)                                                                          \
    ATTRIBUTE(PelxText, n, N, L"", PelxUnlessDefault)                                                                  \
    ATTRIBUTE(TKind, t, T, 0, PelxAlways)                                                                              \
    ATTRIBUTE(PelxBool, v, V, false, PelxUnlessDefault)

#define CPELX_CONTOUR_MASK_CHILDREN(CHILD_LIST, CHILD_SINGLE) CHILD_LIST(CpelxVertex, Vertex)

class KVL_APP_SERVICE_EXPORT CpelxContourMask : public CxmlElement {
public:
    // "p2d" "p3d" are 1 and 2; other text is 0, no value.
    KVL_PELX_ENUMERATION(T, PelxVocabulary::ContourMask::TValues, PelxVocabulary::ContourMask::TOtherValue)

    CpelxContourMask();
    ~CpelxContourMask() override;

    bool copyFrom(const CpelxContourMask& other);
    void writeAttributes(CxmlFormatter& formatter) const override;

    KVL_PELX_ATTRIBUTES(CpelxContourMask, PelxVocabulary::ContourMask, CPELX_CONTOUR_MASK_ATTRIBUTES)
    KVL_PELX_CHILDREN(CpelxContourMask, CPELX_CONTOUR_MASK_CHILDREN)
};
