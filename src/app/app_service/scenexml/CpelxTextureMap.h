/*
 * Declares an element with one text and one integer list, each with its own write rule.
 */
#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

// "MAP": the texture image of a material and its list of numbers.
#define CPELX_TEXTUREMAP_ATTRIBUTES(ATTRIBUTE, INT_LIST)                                                               \
    ATTRIBUTE(PelxText, img, Img, L"", PelxAlways)                                                                     \
    INT_LIST(sl, Sl, true, PelxUnlessDefault)

// img is written even when it is empty, while sl appears only when it differs from its default. A
// newly constructed map therefore still writes an empty img but no sl.
class KVL_APP_SERVICE_EXPORT CpelxTextureMap : public CxmlElement {
public:
    CpelxTextureMap();
    ~CpelxTextureMap() override;

    bool copyFrom(const CpelxTextureMap& other);
    void writeAttributes(CxmlFormatter& formatter) const override;

    KVL_PELX_ATTRIBUTES(CpelxTextureMap, PelxVocabulary::TextureMap, CPELX_TEXTUREMAP_ATTRIBUTES)
};
