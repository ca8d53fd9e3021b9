/*
 * Declares an element of two real numbers, both defaulting to 0.0, through one list macro.
 */
#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

// "TC": a texture coordinate of a mesh; both values are always written.
#define CPELX_TEXTURECOORDINATE_ATTRIBUTES(ATTRIBUTE, INT_LIST)                                                        \
    ATTRIBUTE(PelxReal, u, U, 0.0, PelxAlways)                                                                         \
    ATTRIBUTE(PelxReal, v, V, 0.0, PelxAlways)

// A value of 0.0 is not dropped: u = 0.0 with v = 0.5 writes both. isDefault is not overridden, so
// the base answer of false applies even to the pair 0.0 and 0.0.
class KVL_APP_SERVICE_EXPORT CpelxTextureCoordinate : public CxmlElement {
public:
    CpelxTextureCoordinate();
    ~CpelxTextureCoordinate() override;

    bool copyFrom(const CpelxTextureCoordinate& other);
    void writeAttributes(CxmlFormatter& formatter) const override;

    KVL_PELX_ATTRIBUTES(CpelxTextureCoordinate, PelxVocabulary::TextureCoordinate, CPELX_TEXTURECOORDINATE_ATTRIBUTES)
};
