/*
 * Builds the element on its tag and expands its copy and attribute writer.
 */
#include "CpelxRotationCompensation.h"

CpelxRotationCompensation::CpelxRotationCompensation() : CxmlElement(&PelxVocabulary::RotationCompensation::Tag) {}

CpelxRotationCompensation::~CpelxRotationCompensation() = default;

KVL_PELX_DEFINE_COPY(CpelxRotationCompensation)

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxRotationCompensation)

bool CpelxRotationCompensation::isDefault() const
{
    // Both tests are needed: an offset of zero with unknown content attached is still kept, so
    // that content survives.
    return attributesAtDefaults() && holdsNothingUnknown();
}
