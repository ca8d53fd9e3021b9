#include "CpelxKeyGroup.h"

#include "CpelxKeyPoint.h"
#include "CpelxPosition.h"

CpelxKeyGroup::CpelxKeyGroup() : CxmlElement(&PelxVocabulary::KeyGroup::Tag) {}

CpelxKeyGroup::~CpelxKeyGroup() = default;

KVL_PELX_DEFINE_CHILDREN(CpelxKeyGroup, CPELX_KEYGROUP_CHILDREN)

bool CpelxKeyGroup::copyFrom(const CpelxKeyGroup& other) {
  copyAttributesFrom(other);
  copyChildrenFrom(other);
  return true;
}

void CpelxKeyGroup::writeAttributes(CxmlFormatter& formatter) const { writeTableAttributes(formatter); }
