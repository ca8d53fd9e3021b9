#include "CpelxRuler.h"

#include "CpelxTransform.h"
#include "CpelxVertex.h"

CpelxRuler::CpelxRuler() : CxmlElement(&PelxVocabulary::Ruler::Tag) {}

CpelxRuler::~CpelxRuler() = default;

KVL_PELX_DEFINE_CHILDREN(CpelxRuler, CPELX_RULER_CHILDREN)

bool CpelxRuler::copyFrom(const CpelxRuler& other) {
  copyAttributesFrom(other);
  copyChildrenFrom(other);
  return true;
}

// Never left out: the element itself is content of the scene, even with
// every value at its default.
bool CpelxRuler::isDefault() const { return false; }

void CpelxRuler::writeAttributes(CxmlFormatter& formatter) const { writeTableAttributes(formatter); }
