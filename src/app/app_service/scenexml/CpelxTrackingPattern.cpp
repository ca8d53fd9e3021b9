/*
 * Includes the complete rectangle type ahead of the macros that generate the child methods, the
 * copy and the attribute writer.
 */
#include "CpelxTrackingPattern.h"

#include "CpelxRectangle.h"

CpelxTrackingPattern::CpelxTrackingPattern() : CxmlElement(&PelxVocabulary::TrackingPattern::Tag) {}

CpelxTrackingPattern::~CpelxTrackingPattern() = default;

KVL_PELX_DEFINE_CHILDREN(CpelxTrackingPattern, CPELX_TRACKINGPATTERN_CHILDREN)

KVL_PELX_DEFINE_COPY(CpelxTrackingPattern)

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxTrackingPattern)
