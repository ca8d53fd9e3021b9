#include "CpelxStringValue.h"

CpelxStringValue::CpelxStringValue() : CxmlElement(&PelxVocabulary::StringValue::Tag) {}

CpelxStringValue::~CpelxStringValue() = default;

bool CpelxStringValue::copyFrom(const CpelxStringValue& other) {
  copyAttributesFrom(other);
  return true;
}

void CpelxStringValue::writeAttributes(CxmlFormatter& formatter) const { writeTableAttributes(formatter); }
