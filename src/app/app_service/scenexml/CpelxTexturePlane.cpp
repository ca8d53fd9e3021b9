#include "CpelxTexturePlane.h"

CpelxTexturePlane::CpelxTexturePlane() : CxmlElement(&PelxVocabulary::TexturePlane::Tag) {}

CpelxTexturePlane::~CpelxTexturePlane() = default;

bool CpelxTexturePlane::copyFrom(const CpelxTexturePlane& other) {
  copyAttributesFrom(other);
  return true;
}

// Never left out: the element itself is content of the scene, even with
// every value at its default.
bool CpelxTexturePlane::isDefault() const { return false; }

void CpelxTexturePlane::writeAttributes(CxmlFormatter& formatter) const { writeTableAttributes(formatter); }
