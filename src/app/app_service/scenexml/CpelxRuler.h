/*
 * Describes a ruler by its name, vertices and transform, in tables that the class expands into its
 * members.
 */
#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

class CpelxTransform;
class CpelxVertex;

// "RULER": a named measuring line.
#define CPELX_RULER_ATTRIBUTES(ATTRIBUTE, INT_LIST) ATTRIBUTE(PelxText, n, N, L"", PelxUnlessDefault)

// The vertices are a list, so the table itself sets no limit of two points; the transform is
// single.
#define CPELX_RULER_CHILDREN(CHILD_LIST, CHILD_SINGLE)                                                                 \
    CHILD_LIST(CpelxVertex, Vertex)                                                                                    \
    CHILD_SINGLE(CpelxTransform, Transform)

class KVL_APP_SERVICE_EXPORT CpelxRuler : public CxmlElement {
public:
    CpelxRuler();
    ~CpelxRuler() override;

    bool copyFrom(const CpelxRuler& other);
    // Fixed at false in the .cpp, so a ruler with no name and no vertices is still written.
    bool isDefault() const override;
    void writeAttributes(CxmlFormatter& formatter) const override;

    KVL_PELX_ATTRIBUTES(CpelxRuler, PelxVocabulary::Ruler, CPELX_RULER_ATTRIBUTES)
    KVL_PELX_CHILDREN(CpelxRuler, CPELX_RULER_CHILDREN)
};
