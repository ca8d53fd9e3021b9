#include "CpelxAnimationPath.h"

#include "CpelxCameraFrame.h"

CpelxAnimationPath::CpelxAnimationPath() : CxmlElement(&PelxVocabulary::AnimationPath::Tag) {}

CpelxAnimationPath::~CpelxAnimationPath() = default;

KVL_PELX_DEFINE_CHILDREN(CpelxAnimationPath, CPELX_ANIMATION_PATH_CHILDREN)

KVL_PELX_DEFINE_COPY(CpelxAnimationPath)

// Never left out: the element itself is content of the scene, even with
// every value at its default.
bool CpelxAnimationPath::isDefault() const
{
    return false;
}

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxAnimationPath)
