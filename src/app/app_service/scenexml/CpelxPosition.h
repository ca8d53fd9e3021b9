/*
 * Holds a point, its type number and a coordinate-system name as one table of attributes without
 * children.
 */
#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

// "P": a point with a type number and an optional coordinate-system name.
#define CPELX_POSITION_ATTRIBUTES(ATTRIBUTE, INT_LIST)                                                                 \
    ATTRIBUTE(PelxUInt, t, T, 0u, PelxUnlessDefault)                                                                   \
    ATTRIBUTE(PelxReal, x, X, 0.0, PelxUnlessDefault)                                                                  \
    ATTRIBUTE(PelxReal, y, Y, 0.0, PelxUnlessDefault)                                                                  \
    ATTRIBUTE(PelxReal, z, Z, 0.0, PelxUnlessDefault)                                                                  \
    ATTRIBUTE(PelxText, csys, Csys, L"", PelxUnlessDefault)

// Unlike the mesh normal, a zero coordinate is not written: the point (0, 2.5, 0) with type 0 and
// no csys comes out with y alone, and the origin with no attribute. A missing coordinate therefore
// stands for 0.
class KVL_APP_SERVICE_EXPORT CpelxPosition : public CxmlElement {
public:
    CpelxPosition();
    ~CpelxPosition() override;

    bool copyFrom(const CpelxPosition& other);
    void writeAttributes(CxmlFormatter& formatter) const override;

    KVL_PELX_ATTRIBUTES(CpelxPosition, PelxVocabulary::Position, CPELX_POSITION_ATTRIBUTES)
};
