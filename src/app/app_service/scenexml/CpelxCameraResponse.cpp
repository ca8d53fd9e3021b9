#include "CpelxCameraResponse.h"

#include "CpelxFunc.h"

CpelxCameraResponse::CpelxCameraResponse() : CxmlElement(&PelxVocabulary::CameraResponse::Tag) {}

CpelxCameraResponse::~CpelxCameraResponse() = default;

KVL_PELX_DEFINE_CHILDREN(CpelxCameraResponse, CPELX_CAMERARESPONSE_CHILDREN)

KVL_PELX_DEFINE_COPY(CpelxCameraResponse)

// Attributes a file gives it stay generic records, which the writer adds.
KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxCameraResponse)

// Left out only while its function (if any) is and nothing unknown rides
// along: attribute records, text, other children.
bool CpelxCameraResponse::isDefault() const
{
    return holdsNothingUnknown();
}
