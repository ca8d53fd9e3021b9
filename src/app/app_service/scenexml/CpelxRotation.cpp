#include "CpelxRotation.h"

CpelxRotation::CpelxRotation() : CxmlElement(&PelxVocabulary::Rotation::Tag) {}

CpelxRotation::~CpelxRotation() = default;

KVL_PELX_DEFINE_COPY(CpelxRotation)

// Exactly zero on every axis; a NaN is never a default value.
bool CpelxRotation::isDefault() const
{
    return attributesAtDefaults() && holdsNothingUnknown();
}

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxRotation)
