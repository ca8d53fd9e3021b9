#include "CpelxDepthPlane.h"

CpelxDepthPlane::CpelxDepthPlane() : CxmlElement(&PelxVocabulary::DepthPlane::Tag) {}

CpelxDepthPlane::~CpelxDepthPlane() = default;

bool CpelxDepthPlane::copyFrom(const CpelxDepthPlane& other) {
  copyAttributesFrom(other);
  return true;
}

// Never left out: the element itself is content of the scene, even with
// every value at its default.
bool CpelxDepthPlane::isDefault() const { return false; }

void CpelxDepthPlane::writeAttributes(CxmlFormatter& formatter) const { writeTableAttributes(formatter); }
