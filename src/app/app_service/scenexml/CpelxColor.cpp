#include "CpelxColor.h"

CpelxColor::CpelxColor() : CxmlElement(&PelxVocabulary::Color::Tag) {}

CpelxColor::~CpelxColor() = default;

bool CpelxColor::copyFrom(const CpelxColor& other) {
  copyAttributesFrom(other);
  return true;
}

void CpelxColor::writeAttributes(CxmlFormatter& formatter) const { writeTableAttributes(formatter); }
