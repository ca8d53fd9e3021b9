/*
 * Pairs a name with a signed integer in a two-row attribute table that the class expands. Because
 * neither row is dropped at its default, a setting whose value is 0 still shows that 0 in the file
 * and stays distinct from a setting that is absent.
 */
#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

// "VINT": a named integer setting; both attributes are always written.
#define CPELX_INTEGER_VALUE_ATTRIBUTES(ATTRIBUTE, INT_LIST)                                                            \
    ATTRIBUTE(PelxText, n, N, L"", PelxAlways)                                                                         \
    ATTRIBUTE(PelxInt, v, V, 0, PelxAlways)

class KVL_APP_SERVICE_EXPORT CpelxIntegerValue : public CxmlElement {
public:
    CpelxIntegerValue();
    ~CpelxIntegerValue() override;

    bool copyFrom(const CpelxIntegerValue& other);
    void writeAttributes(CxmlFormatter& formatter) const override;

    KVL_PELX_ATTRIBUTES(CpelxIntegerValue, PelxVocabulary::IntegerValue, CPELX_INTEGER_VALUE_ATTRIBUTES)
};
