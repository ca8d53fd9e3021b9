#include "CpelxTexturePlane.h"

CpelxTexturePlane::CpelxTexturePlane() : CxmlElement(&PelxVocabulary::TexturePlane::Tag) {}

CpelxTexturePlane::~CpelxTexturePlane() = default;

KVL_PELX_DEFINE_COPY(CpelxTexturePlane)

// Never left out: the element itself is content of the scene, even with
// every value at its default.
bool CpelxTexturePlane::isDefault() const
{
    return false;
}

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxTexturePlane)
