/*
 * Declares an element that holds attributes only, so copying it duplicates the reference and not
 * the mesh it refers to. A fresh element writes just q, as 0: q is written whatever its value,
 * while xrefid and b are left out as long as they are empty.
 */
#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

// "CMESH": a mesh stored elsewhere, referred to by an external reference id.
#define CPELX_COMPACT_MESH_ATTRIBUTES(ATTRIBUTE, INT_LIST)                                                             \
    ATTRIBUTE(PelxText, xrefid, Xrefid, L"", PelxUnlessDefault)                                                        \
    ATTRIBUTE(PelxUInt, q, Q, 0u, PelxAlways)                                                                          \
    ATTRIBUTE(PelxText, b, B, L"", PelxUnlessDefault)

class KVL_APP_SERVICE_EXPORT CpelxCompactMesh : public CxmlElement {
public:
    CpelxCompactMesh();
    ~CpelxCompactMesh() override;

    bool copyFrom(const CpelxCompactMesh& other);
    void writeAttributes(CxmlFormatter& formatter) const override;

    KVL_PELX_ATTRIBUTES(CpelxCompactMesh, PelxVocabulary::CompactMesh, CPELX_COMPACT_MESH_ATTRIBUTES)
};
