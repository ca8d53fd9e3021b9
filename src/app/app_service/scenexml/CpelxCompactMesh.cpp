#include "CpelxCompactMesh.h"

CpelxCompactMesh::CpelxCompactMesh() : CxmlElement(&PelxVocabulary::CompactMesh::Tag) {}

CpelxCompactMesh::~CpelxCompactMesh() = default;

bool CpelxCompactMesh::copyFrom(const CpelxCompactMesh& other) {
  copyAttributesFrom(other);
  return true;
}

void CpelxCompactMesh::writeAttributes(CxmlFormatter& formatter) const { writeTableAttributes(formatter); }
