/*
 * Describes a mapping group by five attributes and a list of face groups, in two tables that the
 * class expands. The texture steps start at 1.0 and not at 0, so a missing "du" or "dv" means a
 * step of 1.0, and a step of 0 is written. The attributes are dropped at their defaults, but the
 * isDefault override keeps the element itself in the file.
 */
#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

// Incomplete type here: include its header before using a face group.
class CpelxFaceGroup;

// "MGRP": a texture-mapping group: material ("m"), texture step ("du", "dv")
// and whether it is selected ("s").
#define CPELX_MAPPING_GROUP_ATTRIBUTES(ATTRIBUTE, INT_LIST)                                                            \
    ATTRIBUTE(PelxText, n, N, L"", PelxUnlessDefault)                                                                  \
    ATTRIBUTE(PelxInt, m, M, 0, PelxUnlessDefault)                                                                     \
    ATTRIBUTE(PelxReal, du, Du, 1.0, PelxUnlessDefault)                                                                \
    ATTRIBUTE(PelxReal, dv, Dv, 1.0, PelxUnlessDefault)                                                                \
    ATTRIBUTE(PelxBool, s, S, false, PelxUnlessDefault)

#define CPELX_MAPPING_GROUP_CHILDREN(CHILD_LIST, CHILD_SINGLE) CHILD_LIST(CpelxFaceGroup, FaceGroup)

class KVL_APP_SERVICE_EXPORT CpelxMappingGroup : public CxmlElement {
public:
    CpelxMappingGroup();
    ~CpelxMappingGroup() override;

    bool copyFrom(const CpelxMappingGroup& other);
    bool isDefault() const override;
    void writeAttributes(CxmlFormatter& formatter) const override;

    KVL_PELX_ATTRIBUTES(CpelxMappingGroup, PelxVocabulary::MappingGroup, CPELX_MAPPING_GROUP_ATTRIBUTES)
    KVL_PELX_CHILDREN(CpelxMappingGroup, CPELX_MAPPING_GROUP_CHILDREN)
};
