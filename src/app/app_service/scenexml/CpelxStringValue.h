/*
 * Declares a name and value pair whose attributes come from one list macro.
 */
#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

// "VSTR": a named text setting; an empty value is still written.
#define CPELX_STRING_VALUE_ATTRIBUTES(ATTRIBUTE, INT_LIST)                                                             \
    ATTRIBUTE(PelxText, n, N, L"", PelxAlways)                                                                         \
    ATTRIBUTE(PelxText, v, V, L"", PelxAlways)

// Both entries use PelxAlways, so even a newly constructed setting writes n and v, each as empty
// text. A cleared value therefore stays distinct in the file from an attribute that is absent.
class KVL_APP_SERVICE_EXPORT CpelxStringValue : public CxmlElement {
public:
    CpelxStringValue();
    ~CpelxStringValue() override;

    bool copyFrom(const CpelxStringValue& other);
    void writeAttributes(CxmlFormatter& formatter) const override;

    KVL_PELX_ATTRIBUTES(CpelxStringValue, PelxVocabulary::StringValue, CPELX_STRING_VALUE_ATTRIBUTES)
};
