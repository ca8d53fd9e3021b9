#include "CpelxRealValue.h"

CpelxRealValue::CpelxRealValue() : CxmlElement(&PelxVocabulary::RealValue::Tag) {}

CpelxRealValue::~CpelxRealValue() = default;

bool CpelxRealValue::copyFrom(const CpelxRealValue& other) {
  copyAttributesFrom(other);
  return true;
}

void CpelxRealValue::writeAttributes(CxmlFormatter& formatter) const { writeTableAttributes(formatter); }
