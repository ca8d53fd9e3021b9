#include "CpelxXref.h"

CpelxXref::CpelxXref() : CxmlElement(&PelxVocabulary::Xref::Tag) {}

CpelxXref::~CpelxXref() = default;

KVL_PELX_DEFINE_COPY(CpelxXref)

// Never left out: the element itself is content of the scene, even with
// every value at its default.
bool CpelxXref::isDefault() const
{
    return false;
}

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxXref)
