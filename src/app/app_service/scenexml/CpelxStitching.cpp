#include "CpelxStitching.h"

CpelxStitching::CpelxStitching() : CxmlElement(&PelxVocabulary::Stitching::Tag) {}

CpelxStitching::~CpelxStitching() = default;

bool CpelxStitching::copyFrom(const CpelxStitching& other) {
  copyAttributesFrom(other);
  return true;
}

void CpelxStitching::writeAttributes(CxmlFormatter& formatter) const { writeTableAttributes(formatter); }
