#include "CpelxScaling.h"

CpelxScaling::CpelxScaling() : CxmlElement(&PelxVocabulary::Scaling::Tag) {}

CpelxScaling::~CpelxScaling() = default;

bool CpelxScaling::copyFrom(const CpelxScaling& other) {
  copyAttributesFrom(other);
  return true;
}

void CpelxScaling::writeAttributes(CxmlFormatter& formatter) const { writeTableAttributes(formatter); }

bool CpelxScaling::isDefault() const { return attributesAtDefaults() && holdsNothingUnknown(); }
