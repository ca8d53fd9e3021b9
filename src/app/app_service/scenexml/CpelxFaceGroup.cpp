#include "CpelxFaceGroup.h"

CpelxFaceGroup::CpelxFaceGroup() : CxmlElement(&PelxVocabulary::FaceGroup::Tag) {}

CpelxFaceGroup::~CpelxFaceGroup() = default;

bool CpelxFaceGroup::copyFrom(const CpelxFaceGroup& other) {
  copyAttributesFrom(other);
  return true;
}

void CpelxFaceGroup::writeAttributes(CxmlFormatter& formatter) const { writeTableAttributes(formatter); }
