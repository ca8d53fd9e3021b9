#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

// "F": a face as lists of vertex, normal and texture-coordinate indices;
// "v" and "n" are always written, "t" only when it holds values.
#define CPELX_FACE_ATTRIBUTES(ATTRIBUTE, INT_LIST)                                                                     \
    INT_LIST(v, V, false, PelxAlways)                                                                                  \
    INT_LIST(n, N, false, PelxAlways)                                                                                  \
    INT_LIST(t, T, false, PelxUnlessDefault)

class KVL_APP_SERVICE_EXPORT CpelxFace : public CxmlElement {
public:
    CpelxFace();
    ~CpelxFace() override;

    bool copyFrom(const CpelxFace& other);
    void writeAttributes(CxmlFormatter& formatter) const override;

    KVL_PELX_ATTRIBUTES(CpelxFace, PelxVocabulary::Face, CPELX_FACE_ATTRIBUTES)
};
