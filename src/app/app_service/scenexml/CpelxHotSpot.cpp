#include "CpelxHotSpot.h"

#include "CpelxContourMask.h"
#include "CpelxURLAddress.h"

CpelxHotSpot::CpelxHotSpot() : CxmlElement(&PelxVocabulary::HotSpot::Tag) {}

CpelxHotSpot::~CpelxHotSpot() = default;

KVL_PELX_DEFINE_CHILDREN(CpelxHotSpot, CPELX_HOT_SPOT_CHILDREN)

bool CpelxHotSpot::copyFrom(const CpelxHotSpot& other) {
  copyAttributesFrom(other);
  copyChildrenFrom(other);
  return true;
}

void CpelxHotSpot::writeAttributes(CxmlFormatter& formatter) const { writeTableAttributes(formatter); }
