/*
 * Declares a scene element with two attributes and two kinds of children, each described by a
 * table that the macros in the class turn into members. An attribute at its default is not
 * written: i = 7 with an empty name writes only i, and i = 0 with an empty name writes neither.
 */
#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

class CpelxBoundingBox;
class CpelxXref;

// "XCLUSTER": a numbered, named group of cross-references of a
// project, with its bounding box. Always written
// (isDefault stays false).
#define CPELX_CLUSTER_ATTRIBUTES(ATTRIBUTE, INT_LIST)                                                                  \
    ATTRIBUTE(PelxUInt, i, I, 0u, PelxUnlessDefault)                                                                   \
    ATTRIBUTE(PelxText, n, N, L"", PelxUnlessDefault)

// CHILD_LIST is for a child that may repeat, CHILD_SINGLE for one held at most once. A class added
// here also needs a forward declaration above and its header in the .cpp.
#define CPELX_CLUSTER_CHILDREN(CHILD_LIST, CHILD_SINGLE)                                                               \
    CHILD_LIST(CpelxXref, Xref)                                                                                        \
    CHILD_SINGLE(CpelxBoundingBox, BoundingBox)

class KVL_APP_SERVICE_EXPORT CpelxCluster : public CxmlElement {
public:
    CpelxCluster();
    ~CpelxCluster() override;

    bool copyFrom(const CpelxCluster& other);
    void writeAttributes(CxmlFormatter& formatter) const override;

    KVL_PELX_ATTRIBUTES(CpelxCluster, PelxVocabulary::Cluster, CPELX_CLUSTER_ATTRIBUTES)
    KVL_PELX_CHILDREN(CpelxCluster, CPELX_CLUSTER_CHILDREN)
};
