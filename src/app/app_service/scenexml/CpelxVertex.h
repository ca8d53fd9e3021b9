/*
 * Declares an element of three real numbers, each defaulting to 0.0, through one list macro.
 */
#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

// "V": a vertex; all three coordinates are always written.
#define CPELX_VERTEX_ATTRIBUTES(ATTRIBUTE, INT_LIST)                                                                   \
    ATTRIBUTE(PelxReal, x, X, 0.0, PelxAlways)                                                                         \
    ATTRIBUTE(PelxReal, y, Y, 0.0, PelxAlways)                                                                         \
    ATTRIBUTE(PelxReal, z, Z, 0.0, PelxAlways)

// Zeros are kept: the point 1.0, 0.0, 0.0 writes x, y and z. The base isDefault returns false and
// is not overridden, so a vertex at the origin does not count as default.
class KVL_APP_SERVICE_EXPORT CpelxVertex : public CxmlElement {
public:
    CpelxVertex();
    ~CpelxVertex() override;

    bool copyFrom(const CpelxVertex& other);
    void writeAttributes(CxmlFormatter& formatter) const override;

    KVL_PELX_ATTRIBUTES(CpelxVertex, PelxVocabulary::Vertex, CPELX_VERTEX_ATTRIBUTES)
};
