/*
 * Describes a key point by five attributes in one table, with different write rules for the
 * coordinates. "x" and "y" are always written, but "z" is dropped at 0.0. Nothing in the table
 * links "t" to "z": a "3d" point at (1, 2, 0) writes its "t", because 2 is not the default, yet no
 * "z", and a reader must take the missing "z" as 0.
 */
#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

// "KP": a key point of a track or key group, in 2D or 3D.
#define CPELX_KEY_POINT_ATTRIBUTES(ATTRIBUTE, INT_LIST)                                                                \
    ATTRIBUTE(PelxUInt, sid, Sid, 0u, PelxUnlessDefault)                                                               \
    ATTRIBUTE(PelxReal, x, X, 0.0, PelxAlways)                                                                         \
    ATTRIBUTE(PelxReal, y, Y, 0.0, PelxAlways)                                                                         \
    ATTRIBUTE(PelxReal, z, Z, 0.0, PelxUnlessDefault)                                                                  \
    ATTRIBUTE(TKind, t, T, 1, PelxUnlessDefault)

class KVL_APP_SERVICE_EXPORT CpelxKeyPoint : public CxmlElement {
public:
    // "2d" "3d" are 1 and 2; other text is 1.
    KVL_PELX_ENUMERATION(T, PelxVocabulary::KeyPoint::TValues, PelxVocabulary::KeyPoint::TOtherValue)

    CpelxKeyPoint();
    ~CpelxKeyPoint() override;

    bool copyFrom(const CpelxKeyPoint& other);
    void writeAttributes(CxmlFormatter& formatter) const override;

    KVL_PELX_ATTRIBUTES(CpelxKeyPoint, PelxVocabulary::KeyPoint, CPELX_KEY_POINT_ATTRIBUTES)
};
