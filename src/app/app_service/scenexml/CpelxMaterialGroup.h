/*
 * Ties a material number to a list of faces through two table rows. Both are marked PelxAlways, so
 * material 0 and an empty face list are still written out.
 */
#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

// "MG": a material number and the faces that use it.
#define CPELX_MATERIALGROUP_ATTRIBUTES(ATTRIBUTE, INT_LIST)                                                            \
    ATTRIBUTE(PelxUInt, m, M, 0, PelxAlways)                                                                           \
    INT_LIST(f, F, true, PelxAlways)

// The true flag on f is the one the mosaic's "sl" row has: faces 4, 5, 6 and 9 go out as a range
// from 4 to 6 and a single 9.
class KVL_APP_SERVICE_EXPORT CpelxMaterialGroup : public CxmlElement {
public:
    CpelxMaterialGroup();
    ~CpelxMaterialGroup() override;

    bool copyFrom(const CpelxMaterialGroup& other);
    void writeAttributes(CxmlFormatter& formatter) const override;

    KVL_PELX_ATTRIBUTES(CpelxMaterialGroup, PelxVocabulary::MaterialGroup, CPELX_MATERIALGROUP_ATTRIBUTES)
};
