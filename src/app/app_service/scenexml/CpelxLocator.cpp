/*
 * Binds the locator to its tag and expands its children, copying and writing, with both child
 * types complete.
 */
#include "CpelxLocator.h"

#include "CpelxColor.h"
#include "CpelxPosition.h"

CpelxLocator::CpelxLocator() : CxmlElement(&PelxVocabulary::Locator::Tag) {}

CpelxLocator::~CpelxLocator() = default;

KVL_PELX_DEFINE_CHILDREN(CpelxLocator, CPELX_LOCATOR_CHILDREN)

KVL_PELX_DEFINE_COPY(CpelxLocator)

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxLocator)
