#include "CpelxTrack.h"

#include "CpelxKeyGroup.h"
#include "CpelxKeyPoint.h"
#include "CpelxPosition.h"

CpelxTrack::CpelxTrack() : CxmlElement(&PelxVocabulary::Track::Tag) {}

CpelxTrack::~CpelxTrack() = default;

KVL_PELX_DEFINE_CHILDREN(CpelxTrack, CPELX_TRACK_CHILDREN)

bool CpelxTrack::copyFrom(const CpelxTrack& other) {
  copyAttributesFrom(other);
  copyChildrenFrom(other);
  return true;
}

void CpelxTrack::writeAttributes(CxmlFormatter& formatter) const { writeTableAttributes(formatter); }
