/*
 * Binds the key group to its tag and expands its children, copying and writing from the shared
 * macros.
 */
#include "CpelxKeyGroup.h"

#include "CpelxKeyPoint.h"
#include "CpelxPosition.h"

CpelxKeyGroup::CpelxKeyGroup() : CxmlElement(&PelxVocabulary::KeyGroup::Tag) {}

CpelxKeyGroup::~CpelxKeyGroup() = default;

KVL_PELX_DEFINE_CHILDREN(CpelxKeyGroup, CPELX_KEYGROUP_CHILDREN)

KVL_PELX_DEFINE_COPY(CpelxKeyGroup)

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxKeyGroup)
