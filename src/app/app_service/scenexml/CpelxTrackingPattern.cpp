#include "CpelxTrackingPattern.h"

#include "CpelxRectangle.h"

CpelxTrackingPattern::CpelxTrackingPattern() : CxmlElement(&PelxVocabulary::TrackingPattern::Tag) {}

CpelxTrackingPattern::~CpelxTrackingPattern() = default;

KVL_PELX_DEFINE_CHILDREN(CpelxTrackingPattern, CPELX_TRACKINGPATTERN_CHILDREN)

bool CpelxTrackingPattern::copyFrom(const CpelxTrackingPattern& other) {
  copyAttributesFrom(other);
  copyChildrenFrom(other);
  return true;
}

void CpelxTrackingPattern::writeAttributes(CxmlFormatter& formatter) const { writeTableAttributes(formatter); }
