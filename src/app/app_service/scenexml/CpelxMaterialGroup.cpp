#include "CpelxMaterialGroup.h"

CpelxMaterialGroup::CpelxMaterialGroup() : CxmlElement(&PelxVocabulary::MaterialGroup::Tag) {}

CpelxMaterialGroup::~CpelxMaterialGroup() = default;

bool CpelxMaterialGroup::copyFrom(const CpelxMaterialGroup& other) {
  copyAttributesFrom(other);
  return true;
}

void CpelxMaterialGroup::writeAttributes(CxmlFormatter& formatter) const { writeTableAttributes(formatter); }
