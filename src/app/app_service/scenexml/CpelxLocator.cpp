#include "CpelxLocator.h"

#include "CpelxColor.h"
#include "CpelxPosition.h"

CpelxLocator::CpelxLocator() : CxmlElement(&PelxVocabulary::Locator::Tag) {}

CpelxLocator::~CpelxLocator() = default;

KVL_PELX_DEFINE_CHILDREN(CpelxLocator, CPELX_LOCATOR_CHILDREN)

bool CpelxLocator::copyFrom(const CpelxLocator& other) {
  copyAttributesFrom(other);
  copyChildrenFrom(other);
  return true;
}

void CpelxLocator::writeAttributes(CxmlFormatter& formatter) const { writeTableAttributes(formatter); }
