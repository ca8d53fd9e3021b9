#include "CpelxXref.h"

CpelxXref::CpelxXref() : CxmlElement(&PelxVocabulary::Xref::Tag) {}

CpelxXref::~CpelxXref() = default;

bool CpelxXref::copyFrom(const CpelxXref& other) {
  copyAttributesFrom(other);
  return true;
}

// Never left out: the element itself is content of the scene, even with
// every value at its default.
bool CpelxXref::isDefault() const { return false; }

void CpelxXref::writeAttributes(CxmlFormatter& formatter) const { writeTableAttributes(formatter); }
