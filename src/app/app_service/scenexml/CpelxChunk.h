/*
 * Declares a scene element through one attribute table, whose rows give each attribute its type,
 * name, default and write rule. With i at 0, n empty and no ids in s, none of the three attributes
 * is written, yet isDefault returns false, so the bare element still goes into the file.
 */
#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

// "CHUNK": a named part of the project and the ids of the shots in it ("s").
#define CPELX_CHUNK_ATTRIBUTES(ATTRIBUTE, INT_LIST)                                                                    \
    ATTRIBUTE(PelxInt, i, I, 0, PelxUnlessDefault)                                                                     \
    ATTRIBUTE(PelxText, n, N, L"", PelxUnlessDefault)                                                                  \
    INT_LIST(s, S, false, PelxUnlessDefault)

class KVL_APP_SERVICE_EXPORT CpelxChunk : public CxmlElement {
public:
    CpelxChunk();
    ~CpelxChunk() override;

    bool copyFrom(const CpelxChunk& other);
    bool isDefault() const override;
    void writeAttributes(CxmlFormatter& formatter) const override;

    KVL_PELX_ATTRIBUTES(CpelxChunk, PelxVocabulary::Chunk, CPELX_CHUNK_ATTRIBUTES)
};
