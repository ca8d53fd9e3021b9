#include "CpelxReferenceDistance.h"

CpelxReferenceDistance::CpelxReferenceDistance() : CxmlElement(&PelxVocabulary::ReferenceDistance::Tag) {}

CpelxReferenceDistance::~CpelxReferenceDistance() = default;

bool CpelxReferenceDistance::copyFrom(const CpelxReferenceDistance& other) {
  copyAttributesFrom(other);
  return true;
}

void CpelxReferenceDistance::writeAttributes(CxmlFormatter& formatter) const { writeTableAttributes(formatter); }
