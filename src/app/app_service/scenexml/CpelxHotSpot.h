/*
 * Models a hot spot as two tables, one of attributes and one of children, which the class expands
 * through shared macros. An attribute row gives the type, the names, the default and the write
 * rule. The attributes are written only away from their defaults, so an untouched hot spot still
 * appears in the file, but with no attribute from this table.
 */
#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

// Incomplete types here: code that reaches into a child must include that child's own header.
class CpelxContourMask;
class CpelxURLAddress;

// "HS": a hot spot of a mosaic, with its contour and the address it leads to. Always written
// (isDefault stays false).
#define CPELX_HOT_SPOT_ATTRIBUTES(ATTRIBUTE, INT_LIST)                                                                 \
    ATTRIBUTE(PelxText, d, D, L"", PelxUnlessDefault)                                                                  \
    ATTRIBUTE(TgKind, tg, Tg, 1, PelxUnlessDefault)                                                                    \
    ATTRIBUTE(PelxText, tn, Tn, L"", PelxUnlessDefault)                                                                \
    ATTRIBUTE(PelxBool, qt, Qt, false, PelxUnlessDefault)                                                              \
    ATTRIBUTE(PelxBool, c, C, false, PelxUnlessDefault)                                                                \
    ATTRIBUTE(PelxReal, p, P, 0.0, PelxUnlessDefault)                                                                  \
    ATTRIBUTE(PelxReal, t, T, 0.0, PelxUnlessDefault)                                                                  \
    ATTRIBUTE(PelxReal, f, F, 0.0, PelxUnlessDefault)

#define CPELX_HOT_SPOT_CHILDREN(CHILD_LIST, CHILD_SINGLE)                                                              \
    CHILD_SINGLE(CpelxContourMask, ContourMask)                                                                        \
    CHILD_SINGLE(CpelxURLAddress, URLAddress)

// An absent "tg", the text "same" and an unknown text all end as 1, while "new" gives 2 and is
// therefore written.
class KVL_APP_SERVICE_EXPORT CpelxHotSpot : public CxmlElement {
public:
    // "same" "new" "name" "plug" "play" are 1 to 5; other text is 1.
    KVL_PELX_ENUMERATION(Tg, PelxVocabulary::HotSpot::TgValues, PelxVocabulary::HotSpot::TgOtherValue)

    CpelxHotSpot();
    ~CpelxHotSpot() override;

    bool copyFrom(const CpelxHotSpot& other);
    void writeAttributes(CxmlFormatter& formatter) const override;

    KVL_PELX_ATTRIBUTES(CpelxHotSpot, PelxVocabulary::HotSpot, CPELX_HOT_SPOT_ATTRIBUTES)
    KVL_PELX_CHILDREN(CpelxHotSpot, CPELX_HOT_SPOT_CHILDREN)
};
