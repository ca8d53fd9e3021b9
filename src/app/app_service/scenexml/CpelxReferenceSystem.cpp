/*
 * Builds the element on its tag and expands its children, copy and attribute writer from the
 * header's tables.
 */
#include "CpelxReferenceSystem.h"

#include "CpelxReferenceAxis.h"
#include "CpelxReferenceDistance.h"

CpelxReferenceSystem::CpelxReferenceSystem() : CxmlElement(&PelxVocabulary::ReferenceSystem::Tag) {}

CpelxReferenceSystem::~CpelxReferenceSystem() = default;

KVL_PELX_DEFINE_CHILDREN(CpelxReferenceSystem, CPELX_REFERENCE_SYSTEM_CHILDREN)

KVL_PELX_DEFINE_COPY(CpelxReferenceSystem)

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxReferenceSystem)
