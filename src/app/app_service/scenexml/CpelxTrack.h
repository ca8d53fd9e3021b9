/*
 * Declares an element with one number and typed children, kept in two list macros: one for
 * attributes, one for children.
 */
#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

// Names are enough for this header; code that uses the children themselves must include their own
// headers.
class CpelxKeyGroup;
class CpelxKeyPoint;
class CpelxPosition;

// "TRK": a numbered track of a project with its position, key points and key
// groups. Always written
// (isDefault stays false).
#define CPELX_TRACK_ATTRIBUTES(ATTRIBUTE, INT_LIST) ATTRIBUTE(PelxUInt, i, I, 0u, PelxUnlessDefault)

// CHILD_SINGLE is for a part held at most once, CHILD_LIST for one that may repeat.
#define CPELX_TRACK_CHILDREN(CHILD_LIST, CHILD_SINGLE)                                                                 \
    CHILD_SINGLE(CpelxPosition, Position)                                                                              \
    CHILD_LIST(CpelxKeyPoint, KeyPoint)                                                                                \
    CHILD_LIST(CpelxKeyGroup, KeyGroup)

// Number 0 is the default, so track 0 is written without i, while track 2 carries it.
class KVL_APP_SERVICE_EXPORT CpelxTrack : public CxmlElement {
public:
    CpelxTrack();
    ~CpelxTrack() override;

    bool copyFrom(const CpelxTrack& other);
    void writeAttributes(CxmlFormatter& formatter) const override;

    KVL_PELX_ATTRIBUTES(CpelxTrack, PelxVocabulary::Track, CPELX_TRACK_ATTRIBUTES)
    KVL_PELX_CHILDREN(CpelxTrack, CPELX_TRACK_CHILDREN)
};
