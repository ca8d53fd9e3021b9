#include "CpelxRotation.h"

CpelxRotation::CpelxRotation() : CxmlElement(&PelxVocabulary::Rotation::Tag) {}

CpelxRotation::~CpelxRotation() = default;

bool CpelxRotation::copyFrom(const CpelxRotation& other) {
  copyAttributesFrom(other);
  return true;
}

// Exactly zero on every axis; a NaN is never a default value.
bool CpelxRotation::isDefault() const { return attributesAtDefaults() && holdsNothingUnknown(); }

void CpelxRotation::writeAttributes(CxmlFormatter& formatter) const { writeTableAttributes(formatter); }
