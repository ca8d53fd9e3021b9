#include "CpelxReferenceSystem.h"

#include "CpelxReferenceAxis.h"
#include "CpelxReferenceDistance.h"

CpelxReferenceSystem::CpelxReferenceSystem() : CxmlElement(&PelxVocabulary::ReferenceSystem::Tag) {}

CpelxReferenceSystem::~CpelxReferenceSystem() = default;

KVL_PELX_DEFINE_CHILDREN(CpelxReferenceSystem, CPELX_REFERENCE_SYSTEM_CHILDREN)

bool CpelxReferenceSystem::copyFrom(const CpelxReferenceSystem& other) {
  copyAttributesFrom(other);
  copyChildrenFrom(other);
  return true;
}

void CpelxReferenceSystem::writeAttributes(CxmlFormatter& formatter) const { writeTableAttributes(formatter); }
