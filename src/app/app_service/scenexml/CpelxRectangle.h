/*
 * Describes a rectangle by its four sides in an attribute table that the class expands into its
 * members.
 */
#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

// "RECT": an axis-aligned rectangle; all four sides are always written.
#define CPELX_RECTANGLE_ATTRIBUTES(ATTRIBUTE, INT_LIST)                                                                \
    ATTRIBUTE(PelxReal, l, L, 0.0, PelxAlways)                                                                         \
    ATTRIBUTE(PelxReal, r, R, 0.0, PelxAlways)                                                                         \
    ATTRIBUTE(PelxReal, t, T, 0.0, PelxAlways)                                                                         \
    ATTRIBUTE(PelxReal, b, B, 0.0, PelxAlways)

// There is no isDefault override, so the base answer of false stands and a rectangle with all
// sides at 0.0 is still written, with l, r, t and b each present.
class KVL_APP_SERVICE_EXPORT CpelxRectangle : public CxmlElement {
public:
    CpelxRectangle();
    ~CpelxRectangle() override;

    bool copyFrom(const CpelxRectangle& other);
    void writeAttributes(CxmlFormatter& formatter) const override;

    KVL_PELX_ATTRIBUTES(CpelxRectangle, PelxVocabulary::Rectangle, CPELX_RECTANGLE_ATTRIBUTES)
};
