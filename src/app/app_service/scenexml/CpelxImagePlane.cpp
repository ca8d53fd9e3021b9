#include "CpelxImagePlane.h"

#include "CpelxEqualizationFunction.h"
#include "CpelxExif.h"
#include "CpelxImageFrame.h"

CpelxImagePlane::CpelxImagePlane() : CxmlElement(&PelxVocabulary::ImagePlane::Tag) {}

CpelxImagePlane::~CpelxImagePlane() = default;

KVL_PELX_DEFINE_CHILDREN(CpelxImagePlane, CPELX_IMAGE_PLANE_CHILDREN)

KVL_PELX_DEFINE_COPY(CpelxImagePlane)

// Never left out: the element itself is content of the scene, even with
// every value at its default.
bool CpelxImagePlane::isDefault() const
{
    return false;
}

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxImagePlane)
