#include "CpelxTimeRange.h"

CpelxTimeRange::CpelxTimeRange() : CxmlElement(&PelxVocabulary::TimeRange::Tag) {}

CpelxTimeRange::~CpelxTimeRange() = default;

bool CpelxTimeRange::copyFrom(const CpelxTimeRange& other) {
  copyAttributesFrom(other);
  return true;
}

// Never left out: the element itself is content of the scene, even with
// every value at its default.
bool CpelxTimeRange::isDefault() const { return false; }

void CpelxTimeRange::writeAttributes(CxmlFormatter& formatter) const { writeTableAttributes(formatter); }
