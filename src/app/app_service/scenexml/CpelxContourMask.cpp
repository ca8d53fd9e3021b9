/*
 * Defines the contour's members from the header's tables, and includes CpelxVertex.h because the
 * class header only forward-declares that child type.
 */
#include "CpelxContourMask.h"

#include "CpelxVertex.h"

CpelxContourMask::CpelxContourMask() : CxmlElement(&PelxVocabulary::ContourMask::Tag) {}

CpelxContourMask::~CpelxContourMask() = default;

KVL_PELX_DEFINE_CHILDREN(CpelxContourMask, CPELX_CONTOUR_MASK_CHILDREN)

KVL_PELX_DEFINE_COPY(CpelxContourMask)

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxContourMask)
