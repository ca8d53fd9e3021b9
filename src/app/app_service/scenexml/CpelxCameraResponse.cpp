#include "CpelxCameraResponse.h"

#include "CpelxFunc.h"

CpelxCameraResponse::CpelxCameraResponse() : CxmlElement(&PelxVocabulary::CameraResponse::Tag) {}

CpelxCameraResponse::~CpelxCameraResponse() = default;

KVL_PELX_DEFINE_CHILDREN(CpelxCameraResponse, CPELX_CAMERARESPONSE_CHILDREN)

bool CpelxCameraResponse::copyFrom(const CpelxCameraResponse& other) {
  copyChildrenFrom(other);
  return true;
}

// Attributes a file gives it stay generic records, which the writer adds.
void CpelxCameraResponse::writeAttributes(CxmlFormatter&) const {}

// Left out only while its function (if any) is and nothing unknown rides
// along: attribute records, text, other children.
bool CpelxCameraResponse::isDefault() const { return holdsNothingUnknown(); }
