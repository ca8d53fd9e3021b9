#include "CpelxRotationPivot.h"

CpelxRotationPivot::CpelxRotationPivot() : CxmlElement(&PelxVocabulary::RotationPivot::Tag) {}

CpelxRotationPivot::~CpelxRotationPivot() = default;

bool CpelxRotationPivot::copyFrom(const CpelxRotationPivot& other) {
  copyAttributesFrom(other);
  return true;
}

void CpelxRotationPivot::writeAttributes(CxmlFormatter& formatter) const { writeTableAttributes(formatter); }

bool CpelxRotationPivot::isDefault() const { return attributesAtDefaults() && holdsNothingUnknown(); }
