/*
 * Builds the element on its tag and expands its copy and attribute writer.
 */
#include "CpelxRotationPivot.h"

CpelxRotationPivot::CpelxRotationPivot() : CxmlElement(&PelxVocabulary::RotationPivot::Tag) {}

CpelxRotationPivot::~CpelxRotationPivot() = default;

KVL_PELX_DEFINE_COPY(CpelxRotationPivot)

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxRotationPivot)

bool CpelxRotationPivot::isDefault() const
{
    // A pivot at the origin still counts as content while it carries something unknown.
    return attributesAtDefaults() && holdsNothingUnknown();
}
