/*
 * Declares a colour element whose channels are written only when they differ from 0: 255, 0, 0
 * writes just r, and black writes no attribute at all. A channel missing from a file therefore
 * stands for 0, so changing a default would change the colours of files already written.
 */
#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

// "C": an 8-bit RGB colour.
#define CPELX_COLOR_ATTRIBUTES(ATTRIBUTE, INT_LIST)                                                                    \
    ATTRIBUTE(PelxByte, r, R, 0, PelxUnlessDefault)                                                                    \
    ATTRIBUTE(PelxByte, g, G, 0, PelxUnlessDefault)                                                                    \
    ATTRIBUTE(PelxByte, b, B, 0, PelxUnlessDefault)

class KVL_APP_SERVICE_EXPORT CpelxColor : public CxmlElement {
public:
    CpelxColor();
    ~CpelxColor() override;

    bool copyFrom(const CpelxColor& other);
    void writeAttributes(CxmlFormatter& formatter) const override;

    KVL_PELX_ATTRIBUTES(CpelxColor, PelxVocabulary::Color, CPELX_COLOR_ATTRIBUTES)
};
