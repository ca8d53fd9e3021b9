#include "CpelxTrackingArea.h"

#include "CpelxRectangle.h"

CpelxTrackingArea::CpelxTrackingArea() : CxmlElement(&PelxVocabulary::TrackingArea::Tag) {}

CpelxTrackingArea::~CpelxTrackingArea() = default;

KVL_PELX_DEFINE_CHILDREN(CpelxTrackingArea, CPELX_TRACKINGAREA_CHILDREN)

bool CpelxTrackingArea::copyFrom(const CpelxTrackingArea& other) {
  copyAttributesFrom(other);
  copyChildrenFrom(other);
  return true;
}

void CpelxTrackingArea::writeAttributes(CxmlFormatter& formatter) const { writeTableAttributes(formatter); }
