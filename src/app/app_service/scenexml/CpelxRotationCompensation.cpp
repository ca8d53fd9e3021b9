#include "CpelxRotationCompensation.h"

CpelxRotationCompensation::CpelxRotationCompensation() : CxmlElement(&PelxVocabulary::RotationCompensation::Tag) {}

CpelxRotationCompensation::~CpelxRotationCompensation() = default;

bool CpelxRotationCompensation::copyFrom(const CpelxRotationCompensation& other) {
  copyAttributesFrom(other);
  return true;
}

void CpelxRotationCompensation::writeAttributes(CxmlFormatter& formatter) const { writeTableAttributes(formatter); }

bool CpelxRotationCompensation::isDefault() const { return attributesAtDefaults() && holdsNothingUnknown(); }
