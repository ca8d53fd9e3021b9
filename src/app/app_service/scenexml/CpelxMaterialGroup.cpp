/*
 * Supplies the out-of-line bodies of the material group, generated from its header's attribute
 * table.
 */
#include "CpelxMaterialGroup.h"

CpelxMaterialGroup::CpelxMaterialGroup() : CxmlElement(&PelxVocabulary::MaterialGroup::Tag) {}

CpelxMaterialGroup::~CpelxMaterialGroup() = default;

KVL_PELX_DEFINE_COPY(CpelxMaterialGroup)

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxMaterialGroup)
