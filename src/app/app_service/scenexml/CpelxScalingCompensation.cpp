/*
 * Builds the element on its tag and expands its copy and attribute writer.
 */
#include "CpelxScalingCompensation.h"

CpelxScalingCompensation::CpelxScalingCompensation() : CxmlElement(&PelxVocabulary::ScalingCompensation::Tag) {}

CpelxScalingCompensation::~CpelxScalingCompensation() = default;

KVL_PELX_DEFINE_COPY(CpelxScalingCompensation)

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxScalingCompensation)

bool CpelxScalingCompensation::isDefault() const
{
    // Both tests are needed: a zero offset that carries unknown content is kept so that content is
    // not lost.
    return attributesAtDefaults() && holdsNothingUnknown();
}
