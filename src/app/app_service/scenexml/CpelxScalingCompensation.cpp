#include "CpelxScalingCompensation.h"

CpelxScalingCompensation::CpelxScalingCompensation() : CxmlElement(&PelxVocabulary::ScalingCompensation::Tag) {}

CpelxScalingCompensation::~CpelxScalingCompensation() = default;

bool CpelxScalingCompensation::copyFrom(const CpelxScalingCompensation& other) {
  copyAttributesFrom(other);
  return true;
}

void CpelxScalingCompensation::writeAttributes(CxmlFormatter& formatter) const { writeTableAttributes(formatter); }

bool CpelxScalingCompensation::isDefault() const { return attributesAtDefaults() && holdsNothingUnknown(); }
