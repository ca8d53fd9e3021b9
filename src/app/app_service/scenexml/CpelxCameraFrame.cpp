#include "CpelxCameraFrame.h"

#include "CpelxRotation.h"
#include "CpelxTranslation.h"

CpelxCameraFrame::CpelxCameraFrame() : CxmlElement(&PelxVocabulary::CameraFrame::Tag) {}

CpelxCameraFrame::~CpelxCameraFrame() = default;

KVL_PELX_DEFINE_CHILDREN(CpelxCameraFrame, CPELX_CAMERA_FRAME_CHILDREN)

KVL_PELX_DEFINE_COPY(CpelxCameraFrame)

// Never left out: the element itself is content of the scene, even with
// every value at its default.
bool CpelxCameraFrame::isDefault() const
{
    return false;
}

bool CpelxCameraFrame::leavesOutChild(const CxmlElement& child) const
{
    const std::wstring& tag = child.getTag();
    if (tag == PelxVocabulary::Rotation::Tag || tag == PelxVocabulary::Translation::Tag) {
        return false;
    }
    return CxmlElement::leavesOutChild(child);
}

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxCameraFrame)
