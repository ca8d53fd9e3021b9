/*
 * Declares an element of three texts and three integers, all of which are left out of the output
 * at their defaults. Since that could leave nothing to write, the class overrides isDefault to
 * keep the element itself.
 */
#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

// "TPLN": the texture image of a shot with its frame range.
#define CPELX_TEXTURE_PLANE_ATTRIBUTES(ATTRIBUTE, INT_LIST)                                                            \
    ATTRIBUTE(PelxText, img, Img, L"", PelxUnlessDefault)                                                              \
    ATTRIBUTE(PelxText, url, Url, L"", PelxUnlessDefault)                                                              \
    ATTRIBUTE(PelxText, hash, Hash, L"", PelxUnlessDefault)                                                            \
    ATTRIBUTE(PelxInt, b, B, 0, PelxUnlessDefault)                                                                     \
    ATTRIBUTE(PelxInt, e, E, 0, PelxUnlessDefault)                                                                     \
    ATTRIBUTE(PelxInt, s, S, 0, PelxUnlessDefault)

// An absent attribute stands for its default. With b = 0, e = 100 and s = 0, just e is written, so
// changing a default here would change the meaning of files that omit the attribute.
class KVL_APP_SERVICE_EXPORT CpelxTexturePlane : public CxmlElement {
public:
    CpelxTexturePlane();
    ~CpelxTexturePlane() override;

    bool copyFrom(const CpelxTexturePlane& other);
    bool isDefault() const override;
    void writeAttributes(CxmlFormatter& formatter) const override;

    KVL_PELX_ATTRIBUTES(CpelxTexturePlane, PelxVocabulary::TexturePlane, CPELX_TEXTURE_PLANE_ATTRIBUTES)
};
