#include "CpelxTranslation.h"

CpelxTranslation::CpelxTranslation() : CxmlElement(&PelxVocabulary::Translation::Tag) {}

CpelxTranslation::~CpelxTranslation() = default;

KVL_PELX_DEFINE_COPY(CpelxTranslation)

// Exactly zero on every axis; a NaN is never a default value.
bool CpelxTranslation::isDefault() const
{
    return attributesAtDefaults() && holdsNothingUnknown();
}

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxTranslation)
