#include "CpelxAnimationPath.h"

#include "CpelxCameraFrame.h"

CpelxAnimationPath::CpelxAnimationPath() : CxmlElement(&PelxVocabulary::AnimationPath::Tag) {}

CpelxAnimationPath::~CpelxAnimationPath() = default;

KVL_PELX_DEFINE_CHILDREN(CpelxAnimationPath, CPELX_ANIMATION_PATH_CHILDREN)

bool CpelxAnimationPath::copyFrom(const CpelxAnimationPath& other) {
  copyAttributesFrom(other);
  copyChildrenFrom(other);
  return true;
}

// Never left out: the element itself is content of the scene, even with
// every value at its default.
bool CpelxAnimationPath::isDefault() const { return false; }

void CpelxAnimationPath::writeAttributes(CxmlFormatter& formatter) const { writeTableAttributes(formatter); }
