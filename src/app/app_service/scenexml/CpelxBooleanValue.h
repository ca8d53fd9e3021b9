/*
 * Describes a named boolean setting by a single attribute table, without children and without an
 * isDefault of its own, so the rule of CxmlElement decides whether the element is left out.
 */
#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

// "VBOOL": a named boolean setting, written as 1 or 0.
#define CPELX_BOOLEAN_VALUE_ATTRIBUTES(ATTRIBUTE, INT_LIST)                                                            \
    ATTRIBUTE(PelxText, n, N, L"", PelxAlways)                                                                         \
    ATTRIBUTE(PelxBool, v, V, false, PelxAlways)

class KVL_APP_SERVICE_EXPORT CpelxBooleanValue : public CxmlElement {
public:
    CpelxBooleanValue();
    ~CpelxBooleanValue() override;

    bool copyFrom(const CpelxBooleanValue& other);
    // Both rows are marked PelxAlways, so a false value is written out as 0 rather than dropped.
    void writeAttributes(CxmlFormatter& formatter) const override;

    KVL_PELX_ATTRIBUTES(CpelxBooleanValue, PelxVocabulary::BooleanValue, CPELX_BOOLEAN_VALUE_ATTRIBUTES)
};
