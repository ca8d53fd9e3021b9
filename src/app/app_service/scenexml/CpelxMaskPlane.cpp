#include "CpelxMaskPlane.h"

CpelxMaskPlane::CpelxMaskPlane() : CxmlElement(&PelxVocabulary::MaskPlane::Tag) {}

CpelxMaskPlane::~CpelxMaskPlane() = default;

KVL_PELX_DEFINE_COPY(CpelxMaskPlane)

// Never left out: the element itself is content of the scene, even with
// every value at its default.
bool CpelxMaskPlane::isDefault() const
{
    return false;
}

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxMaskPlane)
