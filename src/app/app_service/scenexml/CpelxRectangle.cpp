#include "CpelxRectangle.h"

CpelxRectangle::CpelxRectangle() : CxmlElement(&PelxVocabulary::Rectangle::Tag) {}

CpelxRectangle::~CpelxRectangle() = default;

bool CpelxRectangle::copyFrom(const CpelxRectangle& other) {
  copyAttributesFrom(other);
  return true;
}

void CpelxRectangle::writeAttributes(CxmlFormatter& formatter) const { writeTableAttributes(formatter); }
