/*
 * Describes a mosaic by an attribute table and a child table, from which the class gets its
 * members. Stitchings, camera frames and hot spots may occur many times, while the panorama,
 * render area, horizon and camera information are held once each. The source file expands the
 * child table again for the bodies, so the two places cannot list different children.
 */
#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

class CpelxCameraFrame;
class CpelxCameraInfo;
class CpelxHorizon;
class CpelxHotSpot;
class CpelxPanorama;
class CpelxRenderArea;
class CpelxStitching;

// "MOSAIC": the mosaic block of a project. Always written (isDefault stays
// false); "sl" is written with runs of consecutive values as ranges.
#define CPELX_MOSAIC_ATTRIBUTES(ATTRIBUTE, INT_LIST)                                                                   \
    ATTRIBUTE(PelxText, n, N, L"", PelxUnlessDefault)                                                                  \
    ATTRIBUTE(PelxUInt, ci, Ci, 0u, PelxUnlessDefault)                                                                 \
    INT_LIST(sl, Sl, true, PelxUnlessDefault)                                                                          \
    ATTRIBUTE(PelxReal, gcu, Gcu, 1.0, PelxUnlessDefault)                                                              \
    ATTRIBUTE(PelxReal, gcl, Gcl, 1.0, PelxUnlessDefault)

// CHILD_LIST or CHILD_SINGLE decides whether a kind can repeat; switching a row from one to the
// other changes the members that callers use.
#define CPELX_MOSAIC_CHILDREN(CHILD_LIST, CHILD_SINGLE)                                                                \
    CHILD_LIST(CpelxStitching, Stitching)                                                                              \
    CHILD_LIST(CpelxCameraFrame, CameraFrame)                                                                          \
    CHILD_SINGLE(CpelxPanorama, Panorama)                                                                              \
    CHILD_SINGLE(CpelxRenderArea, RenderArea)                                                                          \
    CHILD_SINGLE(CpelxHorizon, Horizon)                                                                                \
    CHILD_LIST(CpelxHotSpot, HotSpot)                                                                                  \
    CHILD_SINGLE(CpelxCameraInfo, CameraInfo)

// With PelxUnlessDefault, a ci of 0 looks the same in the output as one that was not set, and gcu
// and gcl are missing while they are 1.0. An sl of 3, 4, 5 and 9 is written as a range from 3 to 5
// followed by 9.
class KVL_APP_SERVICE_EXPORT CpelxMosaic : public CxmlElement {
public:
    CpelxMosaic();
    ~CpelxMosaic() override;

    bool copyFrom(const CpelxMosaic& other);
    void writeAttributes(CxmlFormatter& formatter) const override;

    KVL_PELX_ATTRIBUTES(CpelxMosaic, PelxVocabulary::Mosaic, CPELX_MOSAIC_ATTRIBUTES)
    KVL_PELX_CHILDREN(CpelxMosaic, CPELX_MOSAIC_CHILDREN)
};
