/*
 * Builds the element on its tag and expands its copy and attribute writer.
 */
#include "CpelxScaling.h"

CpelxScaling::CpelxScaling() : CxmlElement(&PelxVocabulary::Scaling::Tag) {}

CpelxScaling::~CpelxScaling() = default;

KVL_PELX_DEFINE_COPY(CpelxScaling)

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxScaling)

bool CpelxScaling::isDefault() const
{
    // Compares with 1.0 on each axis, so a scaling of zero is not a default.
    return attributesAtDefaults() && holdsNothingUnknown();
}
