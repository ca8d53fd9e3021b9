#include "CpelxTextureMap.h"

CpelxTextureMap::CpelxTextureMap() : CxmlElement(&PelxVocabulary::TextureMap::Tag) {}

CpelxTextureMap::~CpelxTextureMap() = default;

bool CpelxTextureMap::copyFrom(const CpelxTextureMap& other) {
  copyAttributesFrom(other);
  return true;
}

void CpelxTextureMap::writeAttributes(CxmlFormatter& formatter) const { writeTableAttributes(formatter); }
