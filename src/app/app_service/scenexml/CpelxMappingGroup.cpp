#include "CpelxMappingGroup.h"

CpelxMappingGroup::CpelxMappingGroup() : CxmlElement(PelxVocabulary::MappingGroup::Tag) {}

CpelxMappingGroup::~CpelxMappingGroup() = default;

bool CpelxMappingGroup::copyFrom(const CpelxMappingGroup& other) {
  copyAttributesFrom(other);
  return true;
}

// Never left out: the element itself is content of the scene, even with
// every value at its default.
bool CpelxMappingGroup::isDefault() const { return false; }

void CpelxMappingGroup::writeAttributes(CxmlFormatter& formatter) const { writeTableAttributes(formatter); }
