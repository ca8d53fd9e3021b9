#include "CpelxTranslation.h"

CpelxTranslation::CpelxTranslation() : CxmlElement(&PelxVocabulary::Translation::Tag) {}

CpelxTranslation::~CpelxTranslation() = default;

bool CpelxTranslation::copyFrom(const CpelxTranslation& other) {
  copyAttributesFrom(other);
  return true;
}

// Exactly zero on every axis; a NaN is never a default value.
bool CpelxTranslation::isDefault() const { return attributesAtDefaults() && holdsNothingUnknown(); }

void CpelxTranslation::writeAttributes(CxmlFormatter& formatter) const { writeTableAttributes(formatter); }
