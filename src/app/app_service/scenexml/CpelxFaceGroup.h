/*
 * Declares an element with a number and an index list, both written whatever their values, so a
 * fresh group still writes o as 0 and an empty f. The true in the row of f selects the collapsed
 * form; the lists of CpelxFace pass false there.
 */
#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

// "FG": a group of faces ("f", written with runs collapsed) at an offset "o".
#define CPELX_FACE_GROUP_ATTRIBUTES(ATTRIBUTE, INT_LIST)                                                               \
    ATTRIBUTE(PelxUInt, o, O, 0u, PelxAlways)                                                                          \
    INT_LIST(f, F, true, PelxAlways)

class KVL_APP_SERVICE_EXPORT CpelxFaceGroup : public CxmlElement {
public:
    CpelxFaceGroup();
    ~CpelxFaceGroup() override;

    bool copyFrom(const CpelxFaceGroup& other);
    void writeAttributes(CxmlFormatter& formatter) const override;

    KVL_PELX_ATTRIBUTES(CpelxFaceGroup, PelxVocabulary::FaceGroup, CPELX_FACE_GROUP_ATTRIBUTES)
};
