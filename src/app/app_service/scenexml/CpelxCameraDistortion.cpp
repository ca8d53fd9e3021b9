#include "CpelxCameraDistortion.h"

#include "CpelxFunc.h"

CpelxCameraDistortion::CpelxCameraDistortion() : CxmlElement(&PelxVocabulary::CameraDistortion::Tag) {}

CpelxCameraDistortion::~CpelxCameraDistortion() = default;

KVL_PELX_DEFINE_CHILDREN(CpelxCameraDistortion, CPELX_CAMERA_DISTORTION_CHILDREN)

KVL_PELX_DEFINE_COPY(CpelxCameraDistortion)

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxCameraDistortion)

// Left out only while its function (if any) is and nothing unknown rides
// along: attribute records, text, other children.
bool CpelxCameraDistortion::isDefault() const
{
    return holdsNothingUnknown();
}
