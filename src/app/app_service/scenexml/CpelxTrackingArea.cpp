/*
 * Pulls in the full rectangle type, then lets macros generate the child methods, the copy and the
 * attribute writer.
 */
#include "CpelxTrackingArea.h"

#include "CpelxRectangle.h"

CpelxTrackingArea::CpelxTrackingArea() : CxmlElement(&PelxVocabulary::TrackingArea::Tag) {}

CpelxTrackingArea::~CpelxTrackingArea() = default;

KVL_PELX_DEFINE_CHILDREN(CpelxTrackingArea, CPELX_TRACKINGAREA_CHILDREN)

KVL_PELX_DEFINE_COPY(CpelxTrackingArea)

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxTrackingArea)
