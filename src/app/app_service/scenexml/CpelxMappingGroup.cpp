#include "CpelxMappingGroup.h"

#include "CpelxFaceGroup.h"

CpelxMappingGroup::CpelxMappingGroup() : CxmlElement(&PelxVocabulary::MappingGroup::Tag) {}

CpelxMappingGroup::~CpelxMappingGroup() = default;

KVL_PELX_DEFINE_CHILDREN(CpelxMappingGroup, CPELX_MAPPING_GROUP_CHILDREN)

KVL_PELX_DEFINE_COPY(CpelxMappingGroup)

// Never left out: the element itself is content of the scene, even with
// every value at its default.
bool CpelxMappingGroup::isDefault() const
{
    return false;
}

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxMappingGroup)
