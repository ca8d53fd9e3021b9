/*
 * Builds the element on its tag and expands its copy and attribute writer.
 */
#include "CpelxRotationAxis.h"

CpelxRotationAxis::CpelxRotationAxis() : CxmlElement(&PelxVocabulary::RotationAxis::Tag) {}

CpelxRotationAxis::~CpelxRotationAxis() = default;

KVL_PELX_DEFINE_COPY(CpelxRotationAxis)

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxRotationAxis)

bool CpelxRotationAxis::isDefault() const
{
    // Zero angles are not enough: unknown content would be lost if the element were left out.
    return attributesAtDefaults() && holdsNothingUnknown();
}
