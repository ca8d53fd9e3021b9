/*
 * Builds the distance element on its tag and expands its copy and attribute writer.
 */
#include "CpelxReferenceDistance.h"

CpelxReferenceDistance::CpelxReferenceDistance() : CxmlElement(&PelxVocabulary::ReferenceDistance::Tag) {}

CpelxReferenceDistance::~CpelxReferenceDistance() = default;

KVL_PELX_DEFINE_COPY(CpelxReferenceDistance)

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxReferenceDistance)
