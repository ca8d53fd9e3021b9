/*
 * Builds the element on its tag and expands its copy and attribute writer.
 */
#include "CpelxScalingPivot.h"

CpelxScalingPivot::CpelxScalingPivot() : CxmlElement(&PelxVocabulary::ScalingPivot::Tag) {}

CpelxScalingPivot::~CpelxScalingPivot() = default;

KVL_PELX_DEFINE_COPY(CpelxScalingPivot)

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxScalingPivot)

bool CpelxScalingPivot::isDefault() const
{
    // A pivot at the origin still counts as content while it carries something unknown.
    return attributesAtDefaults() && holdsNothingUnknown();
}
