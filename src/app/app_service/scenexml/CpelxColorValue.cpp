#include "CpelxColorValue.h"

CpelxColorValue::CpelxColorValue() : CxmlElement(&PelxVocabulary::ColorValue::Tag) {}

CpelxColorValue::~CpelxColorValue() = default;

bool CpelxColorValue::copyFrom(const CpelxColorValue& other) {
  copyAttributesFrom(other);
  return true;
}

void CpelxColorValue::writeAttributes(CxmlFormatter& formatter) const { writeTableAttributes(formatter); }
