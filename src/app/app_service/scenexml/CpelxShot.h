/*
 * Describes a photo through an attribute table for its plain values and a child table for its
 * frames, time range and planes. The class expands both into its members, and the .cpp expands the
 * child table again for the definitions. A value that belongs to a shot is added as a row, not as
 * a hand-written member.
 */
#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

// Names are enough for the child table; the .cpp includes the full headers before it expands the
// table.
class CpelxCameraFrame;
class CpelxDepthPlane;
class CpelxImagePlane;
class CpelxMaskPlane;
class CpelxTexturePlane;
class CpelxTimeRange;

// "SHOT": one photo: its camera ("ci"), size, orientation ("vup"), place in a
// grid, timing, the camera frames and the planes that make its image.
#define CPELX_SHOT_ATTRIBUTES(ATTRIBUTE, INT_LIST)                                                                     \
    ATTRIBUTE(PelxInt, i, I, 0, PelxUnlessDefault)                                                                     \
    ATTRIBUTE(PelxText, n, N, L"", PelxUnlessDefault)                                                                  \
    ATTRIBUTE(PelxInt, ci, Ci, 0, PelxUnlessDefault)                                                                   \
    ATTRIBUTE(PelxInt, w, W, 0, PelxUnlessDefault)                                                                     \
    ATTRIBUTE(PelxInt, h, H, 0, PelxUnlessDefault)                                                                     \
    ATTRIBUTE(VupKind, vup, Vup, 1, PelxUnlessDefault)                                                                 \
    ATTRIBUTE(PelxReal, z, Z, 0.0, PelxUnlessDefault)                                                                  \
    ATTRIBUTE(PelxBool, tf, Tf, false, PelxUnlessDefault)                                                              \
    ATTRIBUTE(PelxReal, row, Row, 0.0, PelxUnlessDefault)                                                              \
    ATTRIBUTE(PelxReal, col, Col, 0.0, PelxUnlessDefault)                                                              \
    ATTRIBUTE(PelxBool, sync, Sync, false, PelxUnlessDefault)                                                          \
    ATTRIBUTE(PelxReal, tick, Tick, 0.0, PelxUnlessDefault)                                                            \
    ATTRIBUTE(PelxBool, ref, Ref, false, PelxUnlessDefault)

// Camera frames are a list, so one photo can carry several. The time range and the four planes
// (image, mask, texture and depth) are single, one row for each.
#define CPELX_SHOT_CHILDREN(CHILD_LIST, CHILD_SINGLE)                                                                  \
    CHILD_LIST(CpelxCameraFrame, CameraFrame)                                                                          \
    CHILD_SINGLE(CpelxTimeRange, TimeRange)                                                                            \
    CHILD_SINGLE(CpelxImagePlane, ImagePlane)                                                                          \
    CHILD_SINGLE(CpelxMaskPlane, MaskPlane)                                                                            \
    CHILD_SINGLE(CpelxTexturePlane, TexturePlane)                                                                      \
    CHILD_SINGLE(CpelxDepthPlane, DepthPlane)

class KVL_APP_SERVICE_EXPORT CpelxShot : public CxmlElement {
public:
    // Gives the class the VupKind type used by the "vup" row. Text outside VupValues is taken as
    // VupOtherValue, in the same way as for the kind of a render area.
    KVL_PELX_ENUMERATION(Vup, PelxVocabulary::Shot::VupValues, PelxVocabulary::Shot::VupOtherValue)

    CpelxShot();
    ~CpelxShot() override;

    bool copyFrom(const CpelxShot& other);
    // Fixed at false, so a shot whose values are all at their defaults still appears in its list.
    bool isDefault() const override;
    // All rows are PelxUnlessDefault: a shot with w at 4000, h at 3000 and the rest untouched is
    // written with those two attributes alone. A "ci" of 0 or a flag at false does not appear.
    void writeAttributes(CxmlFormatter& formatter) const override;

    // Has to follow the enumeration above, since the table names VupKind.
    KVL_PELX_ATTRIBUTES(CpelxShot, PelxVocabulary::Shot, CPELX_SHOT_ATTRIBUTES)
    KVL_PELX_CHILDREN(CpelxShot, CPELX_SHOT_CHILDREN)
};
