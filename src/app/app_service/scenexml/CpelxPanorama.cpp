#include "CpelxPanorama.h"

CpelxPanorama::CpelxPanorama() : CxmlElement(&PelxVocabulary::Panorama::Tag) {}

CpelxPanorama::~CpelxPanorama() = default;

bool CpelxPanorama::copyFrom(const CpelxPanorama& other) {
  copyAttributesFrom(other);
  return true;
}

void CpelxPanorama::writeAttributes(CxmlFormatter& formatter) const { writeTableAttributes(formatter); }
