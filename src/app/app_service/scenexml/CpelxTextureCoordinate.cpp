#include "CpelxTextureCoordinate.h"

CpelxTextureCoordinate::CpelxTextureCoordinate() : CxmlElement(&PelxVocabulary::TextureCoordinate::Tag) {}

CpelxTextureCoordinate::~CpelxTextureCoordinate() = default;

bool CpelxTextureCoordinate::copyFrom(const CpelxTextureCoordinate& other) {
  copyAttributesFrom(other);
  return true;
}

void CpelxTextureCoordinate::writeAttributes(CxmlFormatter& formatter) const { writeTableAttributes(formatter); }
