#include "CpelxRuler.h"

#include "CpelxTransform.h"
#include "CpelxVertex.h"

CpelxRuler::CpelxRuler() : CxmlElement(&PelxVocabulary::Ruler::Tag) {}

CpelxRuler::~CpelxRuler() = default;

KVL_PELX_DEFINE_CHILDREN(CpelxRuler, CPELX_RULER_CHILDREN)

KVL_PELX_DEFINE_COPY(CpelxRuler)

// Never left out: the element itself is content of the scene, even with
// every value at its default.
bool CpelxRuler::isDefault() const
{
    return false;
}

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxRuler)
