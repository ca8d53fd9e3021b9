#include "CpelxURLAddress.h"

CpelxURLAddress::CpelxURLAddress() : CxmlElement(&PelxVocabulary::URLAddress::Tag) {}

CpelxURLAddress::~CpelxURLAddress() = default;

bool CpelxURLAddress::copyFrom(const CpelxURLAddress& other) {
  copyAttributesFrom(other);
  return true;
}

void CpelxURLAddress::writeAttributes(CxmlFormatter& formatter) const { writeTableAttributes(formatter); }
