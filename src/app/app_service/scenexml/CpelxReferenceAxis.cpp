/*
 * Builds the axis element on its tag and expands its copy and attribute writer.
 */
#include "CpelxReferenceAxis.h"

CpelxReferenceAxis::CpelxReferenceAxis() : CxmlElement(&PelxVocabulary::ReferenceAxis::Tag) {}

CpelxReferenceAxis::~CpelxReferenceAxis() = default;

KVL_PELX_DEFINE_COPY(CpelxReferenceAxis)

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxReferenceAxis)
