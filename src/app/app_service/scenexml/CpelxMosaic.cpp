/*
 * Generates the mosaic's bodies from its two header tables, with the seven child classes included
 * because the header only forward declares them.
 */
#include "CpelxMosaic.h"

#include "CpelxCameraFrame.h"
#include "CpelxCameraInfo.h"
#include "CpelxHorizon.h"
#include "CpelxHotSpot.h"
#include "CpelxPanorama.h"
#include "CpelxRenderArea.h"
#include "CpelxStitching.h"

CpelxMosaic::CpelxMosaic() : CxmlElement(&PelxVocabulary::Mosaic::Tag) {}

CpelxMosaic::~CpelxMosaic() = default;

KVL_PELX_DEFINE_CHILDREN(CpelxMosaic, CPELX_MOSAIC_CHILDREN)

KVL_PELX_DEFINE_COPY(CpelxMosaic)

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxMosaic)
