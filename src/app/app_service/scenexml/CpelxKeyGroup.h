/*
 * Describes a key group by one text attribute and two kinds of children, each in its own table.
 * The position is a single child and the key points form a list. "pid" is written only when it
 * differs from its default.
 */
#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

// Incomplete types here: include the child's header before using a key point or position.
class CpelxKeyPoint;
class CpelxPosition;

// "KPG": a group of key points of a track, with an optional position.
#define CPELX_KEYGROUP_ATTRIBUTES(ATTRIBUTE, INT_LIST) ATTRIBUTE(PelxText, pid, Pid, L"", PelxUnlessDefault)
#define CPELX_KEYGROUP_CHILDREN(CHILD_LIST, CHILD_SINGLE)                                                              \
    CHILD_SINGLE(CpelxPosition, Position)                                                                              \
    CHILD_LIST(CpelxKeyPoint, KeyPoint)

class KVL_APP_SERVICE_EXPORT CpelxKeyGroup : public CxmlElement {
public:
    CpelxKeyGroup();
    ~CpelxKeyGroup() override;

    bool copyFrom(const CpelxKeyGroup& other);
    void writeAttributes(CxmlFormatter& formatter) const override;

    KVL_PELX_ATTRIBUTES(CpelxKeyGroup, PelxVocabulary::KeyGroup, CPELX_KEYGROUP_ATTRIBUTES)
    KVL_PELX_CHILDREN(CpelxKeyGroup, CPELX_KEYGROUP_CHILDREN)
};
