#include "CpelxCameraConstraint.h"

#include "CpelxPosition.h"
#include "CpelxTimeRange.h"

CpelxCameraConstraint::CpelxCameraConstraint() : CxmlElement(&PelxVocabulary::CameraConstraint::Tag) {}

CpelxCameraConstraint::~CpelxCameraConstraint() = default;

KVL_PELX_DEFINE_CHILDREN(CpelxCameraConstraint, CPELX_CAMERA_CONSTRAINT_CHILDREN)

bool CpelxCameraConstraint::copyFrom(const CpelxCameraConstraint& other) {
  copyAttributesFrom(other);
  copyChildrenFrom(other);
  return true;
}

void CpelxCameraConstraint::writeAttributes(CxmlFormatter& formatter) const { writeTableAttributes(formatter); }
