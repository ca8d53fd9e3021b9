/*
 * Ties the thirteen attributes of an image to its typed children through two tables, which the
 * class expands with shared macros. Whether an attribute is written and whether the element is
 * written are separate decisions: each row drops its attribute at the default, while the isDefault
 * override keeps the element itself in the file. A plane with nothing set is therefore still
 * written, only without attributes from this table.
 */
#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

// Incomplete types here: a caller that works on a frame, Exif or equalization child includes its
// header as well.
class CpelxEqualizationFunction;
class CpelxExif;
class CpelxImageFrame;

// "IPLN": the image of a shot: projection kind ("k"), the file and its
// source, frame range, interpolation mode ("im") and tone values.
#define CPELX_IMAGE_PLANE_ATTRIBUTES(ATTRIBUTE, INT_LIST)                                                              \
    ATTRIBUTE(KKind, k, K, 1, PelxUnlessDefault)                                                                       \
    ATTRIBUTE(PelxText, img, Img, L"", PelxUnlessDefault)                                                              \
    ATTRIBUTE(PelxText, url, Url, L"", PelxUnlessDefault)                                                              \
    ATTRIBUTE(PelxText, src, Src, L"", PelxUnlessDefault)                                                              \
    ATTRIBUTE(PelxText, hash, Hash, L"", PelxUnlessDefault)                                                            \
    ATTRIBUTE(PelxInt, b, B, 0, PelxUnlessDefault)                                                                     \
    ATTRIBUTE(PelxInt, e, E, 0, PelxUnlessDefault)                                                                     \
    ATTRIBUTE(PelxInt, s, S, 0, PelxUnlessDefault)                                                                     \
    ATTRIBUTE(PelxInt, cf, Cf, 0, PelxUnlessDefault)                                                                   \
    ATTRIBUTE(ImKind, im, Im, 1, PelxUnlessDefault)                                                                    \
    ATTRIBUTE(PelxReal, g, G, 0.0, PelxUnlessDefault)                                                                  \
    ATTRIBUTE(PelxReal, d, D, 0.0, PelxUnlessDefault)                                                                  \
    ATTRIBUTE(PelxReal, eb, Eb, 0.0, PelxUnlessDefault)

// Frames and Exif children are lists and may repeat; the equalization function is held as a single
// child.
#define CPELX_IMAGE_PLANE_CHILDREN(CHILD_LIST, CHILD_SINGLE)                                                           \
    CHILD_LIST(CpelxImageFrame, ImageFrame)                                                                            \
    CHILD_LIST(CpelxExif, Exif)                                                                                        \
    CHILD_SINGLE(CpelxEqualizationFunction, EqualizationFunction)

class KVL_APP_SERVICE_EXPORT CpelxImagePlane : public CxmlElement {
public:
    // The fallback for unknown text comes from KOtherValue and ImOtherValue, while the value of an
    // absent attribute comes from the table, where both rows say 1. Changing one does not change
    // the other.
    KVL_PELX_ENUMERATION(K, PelxVocabulary::ImagePlane::KValues, PelxVocabulary::ImagePlane::KOtherValue)
    KVL_PELX_ENUMERATION(Im, PelxVocabulary::ImagePlane::ImValues, PelxVocabulary::ImagePlane::ImOtherValue)

    CpelxImagePlane();
    ~CpelxImagePlane() override;

    bool copyFrom(const CpelxImagePlane& other);
    // Returns false whatever the attributes hold, so adding a row to the table needs no change
    // here.
    bool isDefault() const override;
    void writeAttributes(CxmlFormatter& formatter) const override;

    KVL_PELX_ATTRIBUTES(CpelxImagePlane, PelxVocabulary::ImagePlane, CPELX_IMAGE_PLANE_ATTRIBUTES)
    KVL_PELX_CHILDREN(CpelxImagePlane, CPELX_IMAGE_PLANE_CHILDREN)
};
