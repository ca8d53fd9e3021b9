/*
 * Holds one mesh normal as three real numbers, expanded from a table into the class's members.
 */
#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

// "N": a normal of a mesh; all three values are always written.
#define CPELX_NORMAL_ATTRIBUTES(ATTRIBUTE, INT_LIST)                                                                   \
    ATTRIBUTE(PelxReal, x, X, 0.0, PelxAlways)                                                                         \
    ATTRIBUTE(PelxReal, y, Y, 0.0, PelxAlways)                                                                         \
    ATTRIBUTE(PelxReal, z, Z, 0.0, PelxAlways)

// PelxAlways keeps zeros in the output: the normal (0, 0, 1) is written with x, y and z, not with
// z alone. The values are stored as given, and no row asks for unit length.
class KVL_APP_SERVICE_EXPORT CpelxNormal : public CxmlElement {
public:
    CpelxNormal();
    ~CpelxNormal() override;

    bool copyFrom(const CpelxNormal& other);
    void writeAttributes(CxmlFormatter& formatter) const override;

    KVL_PELX_ATTRIBUTES(CpelxNormal, PelxVocabulary::Normal, CPELX_NORMAL_ATTRIBUTES)
};
