/*
 * Describes a pair of name and number as a two-row attribute table that the class expands into its
 * members.
 */
#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

// "VREAL": a named real setting, written with 17 significant digits.
#define CPELX_REAL_VALUE_ATTRIBUTES(ATTRIBUTE, INT_LIST)                                                               \
    ATTRIBUTE(PelxText, n, N, L"", PelxAlways)                                                                         \
    ATTRIBUTE(PelxReal, v, V, 0.0, PelxAlways)

class KVL_APP_SERVICE_EXPORT CpelxRealValue : public CxmlElement {
public:
    CpelxRealValue();
    ~CpelxRealValue() override;

    bool copyFrom(const CpelxRealValue& other);
    // Both rows are PelxAlways, so an empty name or a value of 0.0 still appears in the file.
    void writeAttributes(CxmlFormatter& formatter) const override;

    KVL_PELX_ATTRIBUTES(CpelxRealValue, PelxVocabulary::RealValue, CPELX_REAL_VALUE_ATTRIBUTES)
};
