#include "CpelxCameraInfo.h"

CpelxCameraInfo::CpelxCameraInfo() : CxmlElement(PelxVocabulary::CameraInfo::Tag) {}

CpelxCameraInfo::~CpelxCameraInfo() = default;

bool CpelxCameraInfo::copyFrom(const CpelxCameraInfo& other) {
  copyAttributesFrom(other);
  return true;
}

// Never left out: the element itself is content of the scene, even with
// every value at its default.
bool CpelxCameraInfo::isDefault() const { return false; }

void CpelxCameraInfo::writeAttributes(CxmlFormatter& formatter) const { writeTableAttributes(formatter); }
