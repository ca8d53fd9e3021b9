#include "CpelxTimeRange.h"

CpelxTimeRange::CpelxTimeRange() : CxmlElement(&PelxVocabulary::TimeRange::Tag) {}

CpelxTimeRange::~CpelxTimeRange() = default;

KVL_PELX_DEFINE_COPY(CpelxTimeRange)

// Never left out: the element itself is content of the scene, even with
// every value at its default.
bool CpelxTimeRange::isDefault() const
{
    return false;
}

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxTimeRange)
