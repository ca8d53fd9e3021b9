/*
 * Holds the panorama settings of a mosaic as one flat attribute table with no children. Six rows
 * are enumerations whose value sets come from PelxVocabulary; the others are text, flags and
 * unsigned numbers. The class expands the table into its members, and writeAttributes decides row
 * by row what to write: vw and vh every time, the others only when they differ from their default.
 * A fresh panorama is thus written with just vw and vh, both 0.
 */
#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

// "PAN": the panorama settings of a mosaic. "if" and "int" are held in
// if_ and int_, their names being reserved words. "vw" and "vh" are always
// written; the element itself is always written (isDefault stays false).
#define CPELX_PANORAMA_ATTRIBUTES(ATTRIBUTE, INT_LIST)                                                                 \
    ATTRIBUTE(PfKind, pf, Pf, 9, PelxUnlessDefault)                                                                    \
    ATTRIBUTE(IfKind, if_, If, 1, PelxUnlessDefault)                                                                   \
    ATTRIBUTE(SfKind, sf, Sf, 1, PelxUnlessDefault)                                                                    \
    ATTRIBUTE(RmKind, rm, Rm, 3, PelxUnlessDefault)                                                                    \
    ATTRIBUTE(IntKind, int_, Int, 2, PelxUnlessDefault)                                                                \
    ATTRIBUTE(PelxText, path, Path, L"", PelxUnlessDefault)                                                            \
    ATTRIBUTE(PelxBool, fx, Fx, true, PelxUnlessDefault)                                                               \
    ATTRIBUTE(PelxUInt, vw, Vw, 0u, PelxAlways)                                                                        \
    ATTRIBUTE(PelxUInt, vh, Vh, 0u, PelxAlways)                                                                        \
    ATTRIBUTE(CxKind, cx, Cx, 2, PelxUnlessDefault)                                                                    \
    ATTRIBUTE(PelxUInt, w, W, 0u, PelxUnlessDefault)                                                                   \
    ATTRIBUTE(PelxUInt, h, H, 0u, PelxUnlessDefault)                                                                   \
    ATTRIBUTE(PelxBool, br, Br, false, PelxUnlessDefault)                                                              \
    ATTRIBUTE(PelxBool, ac, Ac, false, PelxUnlessDefault)                                                              \
    ATTRIBUTE(PelxBool, cam, Cam, false, PelxUnlessDefault)                                                            \
    ATTRIBUTE(PelxBool, usedefinedviewport, Usedefinedviewport, false, PelxUnlessDefault)                              \
    ATTRIBUTE(PelxBool, renderorder, Renderorder, false, PelxUnlessDefault)

// The defaults are not uniformly zero, which matters when reading the output: a missing pf means
// 9, a missing rm means 3, and a missing int or cx means 2. The flag fx starts as true, so it
// appears only when switched off, while the other flags appear only when switched on. A w or h of
// 0 is left out, unlike vw and vh.
class KVL_APP_SERVICE_EXPORT CpelxPanorama : public CxmlElement {
public:
    // The attribute rows refer to PfKind, IfKind and the other kinds, so these six lines come
    // before the table is expanded. A new enumerated row needs its own line here.
    KVL_PELX_ENUMERATION(Pf, PelxVocabulary::Panorama::PfValues, PelxVocabulary::Panorama::PfOtherValue)
    KVL_PELX_ENUMERATION(If, PelxVocabulary::Panorama::IfValues, PelxVocabulary::Panorama::IfOtherValue)
    KVL_PELX_ENUMERATION(Sf, PelxVocabulary::Panorama::SfValues, PelxVocabulary::Panorama::SfOtherValue)
    KVL_PELX_ENUMERATION(Rm, PelxVocabulary::Panorama::RmValues, PelxVocabulary::Panorama::RmOtherValue)
    KVL_PELX_ENUMERATION(Int, PelxVocabulary::Panorama::IntValues, PelxVocabulary::Panorama::IntOtherValue)
    KVL_PELX_ENUMERATION(Cx, PelxVocabulary::Panorama::CxValues, PelxVocabulary::Panorama::CxOtherValue)

    CpelxPanorama();
    ~CpelxPanorama() override;

    // Takes a CpelxPanorama and is not an override, so callers need the concrete type and not just
    // a CxmlElement.
    bool copyFrom(const CpelxPanorama& other);
    void writeAttributes(CxmlFormatter& formatter) const override;

    KVL_PELX_ATTRIBUTES(CpelxPanorama, PelxVocabulary::Panorama, CPELX_PANORAMA_ATTRIBUTES)
};
