#include "CpelxRotationAxis.h"

CpelxRotationAxis::CpelxRotationAxis() : CxmlElement(&PelxVocabulary::RotationAxis::Tag) {}

CpelxRotationAxis::~CpelxRotationAxis() = default;

bool CpelxRotationAxis::copyFrom(const CpelxRotationAxis& other) {
  copyAttributesFrom(other);
  return true;
}

void CpelxRotationAxis::writeAttributes(CxmlFormatter& formatter) const { writeTableAttributes(formatter); }

bool CpelxRotationAxis::isDefault() const { return attributesAtDefaults() && holdsNothingUnknown(); }
