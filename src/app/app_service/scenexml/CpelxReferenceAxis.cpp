#include "CpelxReferenceAxis.h"

CpelxReferenceAxis::CpelxReferenceAxis() : CxmlElement(&PelxVocabulary::ReferenceAxis::Tag) {}

CpelxReferenceAxis::~CpelxReferenceAxis() = default;

bool CpelxReferenceAxis::copyFrom(const CpelxReferenceAxis& other) {
  copyAttributesFrom(other);
  return true;
}

void CpelxReferenceAxis::writeAttributes(CxmlFormatter& formatter) const { writeTableAttributes(formatter); }
