#include "CpelxMaskPlane.h"

CpelxMaskPlane::CpelxMaskPlane() : CxmlElement(&PelxVocabulary::MaskPlane::Tag) {}

CpelxMaskPlane::~CpelxMaskPlane() = default;

bool CpelxMaskPlane::copyFrom(const CpelxMaskPlane& other) {
  copyAttributesFrom(other);
  return true;
}

// Never left out: the element itself is content of the scene, even with
// every value at its default.
bool CpelxMaskPlane::isDefault() const { return false; }

void CpelxMaskPlane::writeAttributes(CxmlFormatter& formatter) const { writeTableAttributes(formatter); }
