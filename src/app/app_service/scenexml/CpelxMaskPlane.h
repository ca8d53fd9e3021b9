/*
 * Turns one attribute table into the members of the mask element, so a row there is the one place
 * to change a name, type or default. The rows are left out of the output while they hold their
 * default, yet the element itself is kept because isDefault answers false. A fresh mask, with im
 * 1, c 2 and v false, therefore comes out as a tag without attributes.
 */
#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

// "MPLN": the mask of a shot: the file, frame range, interpolation mode
// ("im"), visibility and the channel that holds the mask ("c").
#define CPELX_MASK_PLANE_ATTRIBUTES(ATTRIBUTE, INT_LIST)                                                               \
    ATTRIBUTE(PelxText, img, Img, L"", PelxUnlessDefault)                                                              \
    ATTRIBUTE(PelxText, url, Url, L"", PelxUnlessDefault)                                                              \
    ATTRIBUTE(PelxText, hash, Hash, L"", PelxUnlessDefault)                                                            \
    ATTRIBUTE(PelxInt, b, B, 0, PelxUnlessDefault)                                                                     \
    ATTRIBUTE(PelxInt, e, E, 0, PelxUnlessDefault)                                                                     \
    ATTRIBUTE(PelxInt, s, S, 0, PelxUnlessDefault)                                                                     \
    ATTRIBUTE(ImKind, im, Im, 1, PelxUnlessDefault)                                                                    \
    ATTRIBUTE(PelxBool, v, V, false, PelxUnlessDefault)                                                                \
    ATTRIBUTE(CKind, c, C, 2, PelxUnlessDefault)

class KVL_APP_SERVICE_EXPORT CpelxMaskPlane : public CxmlElement {
public:
    // The table rows for im and c use ImKind and CKind, so both enumerations stand ahead of the
    // table's expansion at the end of the class.
    KVL_PELX_ENUMERATION(Im, PelxVocabulary::MaskPlane::ImValues, PelxVocabulary::MaskPlane::ImOtherValue)
    KVL_PELX_ENUMERATION(C, PelxVocabulary::MaskPlane::CValues, PelxVocabulary::MaskPlane::COtherValue)

    CpelxMaskPlane();
    ~CpelxMaskPlane() override;

    bool copyFrom(const CpelxMaskPlane& other);
    // Must stay false: with it, a mask that has only default values still appears in the scene.
    bool isDefault() const override;
    void writeAttributes(CxmlFormatter& formatter) const override;

    KVL_PELX_ATTRIBUTES(CpelxMaskPlane, PelxVocabulary::MaskPlane, CPELX_MASK_PLANE_ATTRIBUTES)
};
