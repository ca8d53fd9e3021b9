#include "CpelxShot.h"

#include "CpelxCameraFrame.h"
#include "CpelxDepthPlane.h"
#include "CpelxImagePlane.h"
#include "CpelxMaskPlane.h"
#include "CpelxTexturePlane.h"
#include "CpelxTimeRange.h"

CpelxShot::CpelxShot() : CxmlElement(&PelxVocabulary::Shot::Tag) {}

CpelxShot::~CpelxShot() = default;

KVL_PELX_DEFINE_CHILDREN(CpelxShot, CPELX_SHOT_CHILDREN)

KVL_PELX_DEFINE_COPY(CpelxShot)

// Never left out: the element itself is content of the scene, even with
// every value at its default.
bool CpelxShot::isDefault() const
{
    return false;
}

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxShot)
