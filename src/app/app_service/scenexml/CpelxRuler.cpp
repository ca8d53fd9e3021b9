#include "CpelxRuler.h"

CpelxRuler::CpelxRuler() : CxmlElement(PelxVocabulary::Ruler::Tag) {}

CpelxRuler::~CpelxRuler() = default;

bool CpelxRuler::copyFrom(const CpelxRuler& other) {
  copyAttributesFrom(other);
  return true;
}

// Never left out: the element itself is content of the scene, even with
// every value at its default.
bool CpelxRuler::isDefault() const { return false; }

void CpelxRuler::writeAttributes(CxmlFormatter& formatter) const { writeTableAttributes(formatter); }
