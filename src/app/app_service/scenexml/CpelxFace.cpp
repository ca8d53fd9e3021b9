#include "CpelxFace.h"

CpelxFace::CpelxFace() : CxmlElement(&PelxVocabulary::Face::Tag) {}

CpelxFace::~CpelxFace() = default;

bool CpelxFace::copyFrom(const CpelxFace& other) {
  copyAttributesFrom(other);
  return true;
}

void CpelxFace::writeAttributes(CxmlFormatter& formatter) const { writeTableAttributes(formatter); }
