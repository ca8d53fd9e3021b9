#include "CpelxImagePlane.h"

#include "CpelxEqualizationFunction.h"
#include "CpelxExif.h"
#include "CpelxImageFrame.h"

CpelxImagePlane::CpelxImagePlane() : CxmlElement(&PelxVocabulary::ImagePlane::Tag) {}

CpelxImagePlane::~CpelxImagePlane() = default;

KVL_PELX_DEFINE_CHILDREN(CpelxImagePlane, CPELX_IMAGE_PLANE_CHILDREN)

bool CpelxImagePlane::copyFrom(const CpelxImagePlane& other) {
  copyAttributesFrom(other);
  copyChildrenFrom(other);
  return true;
}

// Never left out: the element itself is content of the scene, even with
// every value at its default.
bool CpelxImagePlane::isDefault() const { return false; }

void CpelxImagePlane::writeAttributes(CxmlFormatter& formatter) const { writeTableAttributes(formatter); }
