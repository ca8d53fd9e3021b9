#include "CpelxScalingPivot.h"

CpelxScalingPivot::CpelxScalingPivot() : CxmlElement(&PelxVocabulary::ScalingPivot::Tag) {}

CpelxScalingPivot::~CpelxScalingPivot() = default;

bool CpelxScalingPivot::copyFrom(const CpelxScalingPivot& other) {
  copyAttributesFrom(other);
  return true;
}

void CpelxScalingPivot::writeAttributes(CxmlFormatter& formatter) const { writeTableAttributes(formatter); }

bool CpelxScalingPivot::isDefault() const { return attributesAtDefaults() && holdsNothingUnknown(); }
