#include "CpelxCameraFrame.h"

#include "CpelxRotation.h"
#include "CpelxTranslation.h"

CpelxCameraFrame::CpelxCameraFrame() : CxmlElement(&PelxVocabulary::CameraFrame::Tag) {}

CpelxCameraFrame::~CpelxCameraFrame() = default;

KVL_PELX_DEFINE_CHILDREN(CpelxCameraFrame, CPELX_CAMERA_FRAME_CHILDREN)

bool CpelxCameraFrame::copyFrom(const CpelxCameraFrame& other) {
  copyAttributesFrom(other);
  copyChildrenFrom(other);
  return true;
}

// Never left out: the element itself is content of the scene, even with
// every value at its default.
bool CpelxCameraFrame::isDefault() const { return false; }

void CpelxCameraFrame::writeAttributes(CxmlFormatter& formatter) const { writeTableAttributes(formatter); }
