#include "CpelxContourMask.h"

#include "CpelxVertex.h"

CpelxContourMask::CpelxContourMask() : CxmlElement(&PelxVocabulary::ContourMask::Tag) {}

CpelxContourMask::~CpelxContourMask() = default;

KVL_PELX_DEFINE_CHILDREN(CpelxContourMask, CPELX_CONTOUR_MASK_CHILDREN)

bool CpelxContourMask::copyFrom(const CpelxContourMask& other) {
  copyAttributesFrom(other);
  copyChildrenFrom(other);
  return true;
}

void CpelxContourMask::writeAttributes(CxmlFormatter& formatter) const { writeTableAttributes(formatter); }
