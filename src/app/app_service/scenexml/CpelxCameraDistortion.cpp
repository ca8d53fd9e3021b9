#include "CpelxCameraDistortion.h"

#include "CpelxFunc.h"

CpelxCameraDistortion::CpelxCameraDistortion() : CxmlElement(&PelxVocabulary::CameraDistortion::Tag) {}

CpelxCameraDistortion::~CpelxCameraDistortion() = default;

KVL_PELX_DEFINE_CHILDREN(CpelxCameraDistortion, CPELX_CAMERA_DISTORTION_CHILDREN)

bool CpelxCameraDistortion::copyFrom(const CpelxCameraDistortion& other) {
  copyChildrenFrom(other);
  return true;
}

void CpelxCameraDistortion::writeAttributes(CxmlFormatter&) const {}

// Left out only while its function (if any) is and nothing unknown rides
// along: attribute records, text, other children.
bool CpelxCameraDistortion::isDefault() const { return holdsNothingUnknown(); }
