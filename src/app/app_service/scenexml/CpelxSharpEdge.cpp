#include "CpelxSharpEdge.h"

CpelxSharpEdge::CpelxSharpEdge() : CxmlElement(&PelxVocabulary::SharpEdge::Tag) {}

CpelxSharpEdge::~CpelxSharpEdge() = default;

bool CpelxSharpEdge::copyFrom(const CpelxSharpEdge& other) {
  copyAttributesFrom(other);
  return true;
}

void CpelxSharpEdge::writeAttributes(CxmlFormatter& formatter) const { writeTableAttributes(formatter); }

bool CpelxSharpEdge::isDefault() const { return attributesAtDefaults() && holdsNothingUnknown(); }
