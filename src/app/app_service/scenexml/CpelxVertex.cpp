#include "CpelxVertex.h"

CpelxVertex::CpelxVertex() : CxmlElement(&PelxVocabulary::Vertex::Tag) {}

CpelxVertex::~CpelxVertex() = default;

bool CpelxVertex::copyFrom(const CpelxVertex& other) {
  copyAttributesFrom(other);
  return true;
}

void CpelxVertex::writeAttributes(CxmlFormatter& formatter) const { writeTableAttributes(formatter); }
