#include "CpelxNormal.h"

CpelxNormal::CpelxNormal() : CxmlElement(&PelxVocabulary::Normal::Tag) {}

CpelxNormal::~CpelxNormal() = default;

bool CpelxNormal::copyFrom(const CpelxNormal& other) {
  copyAttributesFrom(other);
  return true;
}

void CpelxNormal::writeAttributes(CxmlFormatter& formatter) const { writeTableAttributes(formatter); }
