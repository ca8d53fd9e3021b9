/*
 * Gathers the parts of a polygon mesh under one element with a single attribute of its own. The
 * child table is expanded twice, in the class for the declarations and in the source file for the
 * bodies, so both follow from the same rows. An m of 0 is not written.
 */
#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

class CpelxFace;
class CpelxMaterialGroup;
class CpelxNormal;
class CpelxSharpEdge;
class CpelxTextureCoordinate;
class CpelxVertex;

// "MESH": polygon geometry of a scene object. Indices are kept as given;
// nothing checks them.
#define CPELX_MESH_ATTRIBUTES(ATTRIBUTE, INT_LIST) ATTRIBUTE(PelxUInt, m, M, 0, PelxUnlessDefault)
// A new row needs a forward declaration above and the class's include in the source file. These
// are all list rows, so a mesh can hold many children of each kind.
#define CPELX_MESH_CHILDREN(CHILD_LIST, CHILD_SINGLE)                                                                  \
    CHILD_LIST(CpelxVertex, Vertex)                                                                                    \
    CHILD_LIST(CpelxTextureCoordinate, TextureCoordinate)                                                              \
    CHILD_LIST(CpelxFace, Face)                                                                                        \
    CHILD_LIST(CpelxNormal, Normal)                                                                                    \
    CHILD_LIST(CpelxSharpEdge, SharpEdge)                                                                              \
    CHILD_LIST(CpelxMaterialGroup, MaterialGroup)

class KVL_APP_SERVICE_EXPORT CpelxMesh : public CxmlElement {
public:
    CpelxMesh();
    ~CpelxMesh() override;

    bool copyFrom(const CpelxMesh& other);
    void writeAttributes(CxmlFormatter& formatter) const override;

    KVL_PELX_ATTRIBUTES(CpelxMesh, PelxVocabulary::Mesh, CPELX_MESH_ATTRIBUTES)
    KVL_PELX_CHILDREN(CpelxMesh, CPELX_MESH_CHILDREN)
};
