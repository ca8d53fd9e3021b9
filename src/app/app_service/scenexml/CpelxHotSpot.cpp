/*
 * Binds the hot spot to its tag and expands its child handling, copying and writing from shared
 * macros.
 */
#include "CpelxHotSpot.h"

#include "CpelxContourMask.h"
#include "CpelxURLAddress.h"

CpelxHotSpot::CpelxHotSpot() : CxmlElement(&PelxVocabulary::HotSpot::Tag) {}

CpelxHotSpot::~CpelxHotSpot() = default;

KVL_PELX_DEFINE_CHILDREN(CpelxHotSpot, CPELX_HOT_SPOT_CHILDREN)

KVL_PELX_DEFINE_COPY(CpelxHotSpot)

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxHotSpot)
