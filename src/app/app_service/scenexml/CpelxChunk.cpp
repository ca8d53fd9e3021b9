#include "CpelxChunk.h"

CpelxChunk::CpelxChunk() : CxmlElement(&PelxVocabulary::Chunk::Tag) {}

CpelxChunk::~CpelxChunk() = default;

bool CpelxChunk::copyFrom(const CpelxChunk& other) {
  copyAttributesFrom(other);
  return true;
}

// Never left out: the element itself is content of the scene, even with
// every value at its default.
bool CpelxChunk::isDefault() const { return false; }

void CpelxChunk::writeAttributes(CxmlFormatter& formatter) const { writeTableAttributes(formatter); }
