#include "CpelxCameraInfo.h"

#include "CpelxCameraConstraint.h"
#include "CpelxCameraDistortion.h"
#include "CpelxCameraResponse.h"

CpelxCameraInfo::CpelxCameraInfo() : CxmlElement(&PelxVocabulary::CameraInfo::Tag) {}

CpelxCameraInfo::~CpelxCameraInfo() = default;

KVL_PELX_DEFINE_CHILDREN(CpelxCameraInfo, CPELX_CAMERA_INFO_CHILDREN)

KVL_PELX_DEFINE_COPY(CpelxCameraInfo)

// Never left out: the element itself is content of the scene, even with
// every value at its default.
bool CpelxCameraInfo::isDefault() const
{
    return false;
}

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxCameraInfo)
