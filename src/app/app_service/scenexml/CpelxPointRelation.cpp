#include "CpelxPointRelation.h"

#include "CpelxPosition.h"

CpelxPointRelation::CpelxPointRelation() : CxmlElement(&PelxVocabulary::PointRelation::Tag) {}

CpelxPointRelation::~CpelxPointRelation() = default;

KVL_PELX_DEFINE_CHILDREN(CpelxPointRelation, CPELX_POINT_RELATION_CHILDREN)

KVL_PELX_DEFINE_COPY(CpelxPointRelation)

// Never left out: the element itself is content of the scene, even with
// every value at its default.
bool CpelxPointRelation::isDefault() const
{
    return false;
}

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxPointRelation)
