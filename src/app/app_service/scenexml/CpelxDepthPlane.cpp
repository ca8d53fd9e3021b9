#include "CpelxDepthPlane.h"

CpelxDepthPlane::CpelxDepthPlane() : CxmlElement(&PelxVocabulary::DepthPlane::Tag) {}

CpelxDepthPlane::~CpelxDepthPlane() = default;

KVL_PELX_DEFINE_COPY(CpelxDepthPlane)

// Never left out: the element itself is content of the scene, even with
// every value at its default.
bool CpelxDepthPlane::isDefault() const
{
    return false;
}

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxDepthPlane)
