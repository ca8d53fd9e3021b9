/*
 * Describes a geo-reference as one table of five attributes, which the class expands through
 * KVL_PELX_ATTRIBUTES. The datum starts at 0, the same number an unknown text gives, so the value
 * alone can't tell an absent datum from an unrecognised one. There is no isDefault override here,
 * so the base class answers that question.
 */
#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

// "GIS": a geo-reference; every attribute is always written.
#define CPELX_GIS_ATTRIBUTES(ATTRIBUTE, INT_LIST)                                                                      \
    ATTRIBUTE(DatumKind, datum, Datum, 0, PelxAlways)                                                                  \
    ATTRIBUTE(PelxReal, x, X, 0.0, PelxAlways)                                                                         \
    ATTRIBUTE(PelxReal, y, Y, 0.0, PelxAlways)                                                                         \
    ATTRIBUTE(PelxReal, z, Z, 0.0, PelxAlways)                                                                         \
    ATTRIBUTE(PelxText, csys, Csys, L"", PelxAlways)

class KVL_APP_SERVICE_EXPORT CpelxGis : public CxmlElement {
public:
    // "WGS84" is 1; any other text (case-sensitive, whole) is 0, no datum.
    KVL_PELX_ENUMERATION(Datum, PelxVocabulary::Gis::DatumValues, PelxVocabulary::Gis::DatumOtherValue)

    CpelxGis();
    ~CpelxGis() override;

    // Takes a CpelxGis and not a base element, so the caller must know the concrete type.
    bool copyFrom(const CpelxGis& other);
    void writeAttributes(CxmlFormatter& formatter) const override;

    KVL_PELX_ATTRIBUTES(CpelxGis, PelxVocabulary::Gis, CPELX_GIS_ATTRIBUTES)
};
