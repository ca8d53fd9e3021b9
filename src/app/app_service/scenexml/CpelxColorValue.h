/*
 * Declares a named colour that writes its attributes whatever their values, unlike CpelxColor,
 * which leaves out channels at 0. A black setting still writes r, g and b as 0, and one without a
 * name still writes an empty n. The rows of the table set the order in the file, so n has to stay
 * the first row.
 */
#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

// "VCLR": a named 8-bit RGB colour setting; all four attributes are always
// written, the name first.
#define CPELX_COLOR_VALUE_ATTRIBUTES(ATTRIBUTE, INT_LIST)                                                              \
    ATTRIBUTE(PelxText, n, N, L"", PelxAlways)                                                                         \
    ATTRIBUTE(PelxByte, r, R, 0, PelxAlways)                                                                           \
    ATTRIBUTE(PelxByte, g, G, 0, PelxAlways)                                                                           \
    ATTRIBUTE(PelxByte, b, B, 0, PelxAlways)

class KVL_APP_SERVICE_EXPORT CpelxColorValue : public CxmlElement {
public:
    CpelxColorValue();
    ~CpelxColorValue() override;

    bool copyFrom(const CpelxColorValue& other);
    void writeAttributes(CxmlFormatter& formatter) const override;

    KVL_PELX_ATTRIBUTES(CpelxColorValue, PelxVocabulary::ColorValue, CPELX_COLOR_VALUE_ATTRIBUTES)
};
