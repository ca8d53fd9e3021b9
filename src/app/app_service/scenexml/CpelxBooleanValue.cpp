#include "CpelxBooleanValue.h"

CpelxBooleanValue::CpelxBooleanValue() : CxmlElement(&PelxVocabulary::BooleanValue::Tag) {}

CpelxBooleanValue::~CpelxBooleanValue() = default;

bool CpelxBooleanValue::copyFrom(const CpelxBooleanValue& other) {
  copyAttributesFrom(other);
  return true;
}

void CpelxBooleanValue::writeAttributes(CxmlFormatter& formatter) const { writeTableAttributes(formatter); }
