#include "CpelxGis.h"

CpelxGis::CpelxGis() : CxmlElement(&PelxVocabulary::Gis::Tag) {}

CpelxGis::~CpelxGis() = default;

bool CpelxGis::copyFrom(const CpelxGis& other) {
  copyAttributesFrom(other);
  return true;
}

void CpelxGis::writeAttributes(CxmlFormatter& formatter) const { writeTableAttributes(formatter); }
