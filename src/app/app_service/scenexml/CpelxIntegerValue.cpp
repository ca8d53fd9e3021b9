#include "CpelxIntegerValue.h"

CpelxIntegerValue::CpelxIntegerValue() : CxmlElement(&PelxVocabulary::IntegerValue::Tag) {}

CpelxIntegerValue::~CpelxIntegerValue() = default;

bool CpelxIntegerValue::copyFrom(const CpelxIntegerValue& other) {
  copyAttributesFrom(other);
  return true;
}

void CpelxIntegerValue::writeAttributes(CxmlFormatter& formatter) const { writeTableAttributes(formatter); }
