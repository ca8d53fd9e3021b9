#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

// "SE": the vertex numbers of a sharp edge, written one by one (runs are not
// collapsed).
#define CPELX_SHARPEDGE_ATTRIBUTES(ATTRIBUTE, INT_LIST) INT_LIST(v, V, false, PelxUnlessDefault)

class KVL_APP_SERVICE_EXPORT CpelxSharpEdge : public CxmlElement {
public:
    CpelxSharpEdge();
    ~CpelxSharpEdge() override;

    bool copyFrom(const CpelxSharpEdge& other);
    void writeAttributes(CxmlFormatter& formatter) const override;
    bool isDefault() const override;

    KVL_PELX_ATTRIBUTES(CpelxSharpEdge, PelxVocabulary::SharpEdge, CPELX_SHARPEDGE_ATTRIBUTES)
};
