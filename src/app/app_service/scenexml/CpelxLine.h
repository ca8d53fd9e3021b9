/*
 * Describes a polyline purely by its list of vertices; it has no attribute table, so no typed
 * attributes are declared for it.
 */
#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

class CpelxVertex;

// "LINE": a polyline of a scene object.
#define CPELX_LINE_CHILDREN(CHILD_LIST, CHILD_SINGLE) CHILD_LIST(CpelxVertex, Vertex)

class KVL_APP_SERVICE_EXPORT CpelxLine : public CxmlElement {
public:
    CpelxLine();
    ~CpelxLine() override;

    bool copyFrom(const CpelxLine& other);
    void writeAttributes(CxmlFormatter& formatter) const override;

    KVL_PELX_CHILDREN(CpelxLine, CPELX_LINE_CHILDREN)
};
