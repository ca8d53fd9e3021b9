#include "CpelxPosition.h"

CpelxPosition::CpelxPosition() : CxmlElement(&PelxVocabulary::Position::Tag) {}

CpelxPosition::~CpelxPosition() = default;

bool CpelxPosition::copyFrom(const CpelxPosition& other) {
  copyAttributesFrom(other);
  return true;
}

void CpelxPosition::writeAttributes(CxmlFormatter& formatter) const { writeTableAttributes(formatter); }
