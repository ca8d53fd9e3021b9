/*
 * Includes the full child types, which the header merely forward-declares, before the macros
 * generate the child methods.
 */
#include "CpelxTrack.h"

#include "CpelxKeyGroup.h"
#include "CpelxKeyPoint.h"
#include "CpelxPosition.h"

CpelxTrack::CpelxTrack() : CxmlElement(&PelxVocabulary::Track::Tag) {}

CpelxTrack::~CpelxTrack() = default;

KVL_PELX_DEFINE_CHILDREN(CpelxTrack, CPELX_TRACK_CHILDREN)

KVL_PELX_DEFINE_COPY(CpelxTrack)

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxTrack)
