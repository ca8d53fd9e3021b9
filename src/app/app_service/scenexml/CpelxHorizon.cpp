#include "CpelxHorizon.h"

#include "CpelxRotation.h"

CpelxHorizon::CpelxHorizon() : CxmlElement(&PelxVocabulary::Horizon::Tag) {}

CpelxHorizon::~CpelxHorizon() = default;

KVL_PELX_DEFINE_CHILDREN(CpelxHorizon, CPELX_HORIZON_CHILDREN)

KVL_PELX_DEFINE_COPY(CpelxHorizon)

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxHorizon)

// Every child must be default too (a zero rotation is), and no attribute
// record or text may ride along: leaving the horizon out drops its whole
// subtree, which must never lose content the reader kept but did not
// recognise.
bool CpelxHorizon::isDefault() const
{
    return attributesAtDefaults() && holdsNothingUnknown();
}
