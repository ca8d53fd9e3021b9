#include "CpelxImagePlane.h"

CpelxImagePlane::CpelxImagePlane() : CxmlElement(PelxVocabulary::ImagePlane::Tag) {}

CpelxImagePlane::~CpelxImagePlane() = default;

bool CpelxImagePlane::copyFrom(const CpelxImagePlane& other) {
  copyAttributesFrom(other);
  return true;
}

// Never left out: the element itself is content of the scene, even with
// every value at its default.
bool CpelxImagePlane::isDefault() const { return false; }

void CpelxImagePlane::writeAttributes(CxmlFormatter& formatter) const { writeTableAttributes(formatter); }
