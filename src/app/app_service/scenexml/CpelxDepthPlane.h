/*
 * Declares an element without children that describes a depth image by texts and numbers, each
 * written only when it differs from its default. Not every default is zero: sc starts at 1.0, so a
 * scale of 1.0 is left out while 0 is written, and a file without sc means 1.0. For example, b =
 * 0, e = 120, s = 0 and sc = 1.0 with empty texts write only e. With everything at its default the
 * element is still written, without attributes.
 */
#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

// "DPLN": the depth image of a shot with its frame range and depth scale ("sc").
#define CPELX_DEPTH_PLANE_ATTRIBUTES(ATTRIBUTE, INT_LIST)                                                              \
    ATTRIBUTE(PelxText, img, Img, L"", PelxUnlessDefault)                                                              \
    ATTRIBUTE(PelxText, url, Url, L"", PelxUnlessDefault)                                                              \
    ATTRIBUTE(PelxText, hash, Hash, L"", PelxUnlessDefault)                                                            \
    ATTRIBUTE(PelxInt, b, B, 0, PelxUnlessDefault)                                                                     \
    ATTRIBUTE(PelxInt, e, E, 0, PelxUnlessDefault)                                                                     \
    ATTRIBUTE(PelxInt, s, S, 0, PelxUnlessDefault)                                                                     \
    ATTRIBUTE(PelxReal, sc, Sc, 1.0, PelxUnlessDefault)

class KVL_APP_SERVICE_EXPORT CpelxDepthPlane : public CxmlElement {
public:
    CpelxDepthPlane();
    ~CpelxDepthPlane() override;

    bool copyFrom(const CpelxDepthPlane& other);
    bool isDefault() const override;
    void writeAttributes(CxmlFormatter& formatter) const override;

    KVL_PELX_ATTRIBUTES(CpelxDepthPlane, PelxVocabulary::DepthPlane, CPELX_DEPTH_PLANE_ATTRIBUTES)
};
