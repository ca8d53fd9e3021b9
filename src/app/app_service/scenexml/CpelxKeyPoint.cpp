#include "CpelxKeyPoint.h"

CpelxKeyPoint::CpelxKeyPoint() : CxmlElement(&PelxVocabulary::KeyPoint::Tag) {}

CpelxKeyPoint::~CpelxKeyPoint() = default;

bool CpelxKeyPoint::copyFrom(const CpelxKeyPoint& other) {
  copyAttributesFrom(other);
  return true;
}

void CpelxKeyPoint::writeAttributes(CxmlFormatter& formatter) const { writeTableAttributes(formatter); }
