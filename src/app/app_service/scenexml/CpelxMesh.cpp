/*
 * Generates the mesh's bodies from the tables in its header; the child classes, only forward
 * declared there, are included here in full.
 */
#include "CpelxMesh.h"

#include "CpelxFace.h"
#include "CpelxMaterialGroup.h"
#include "CpelxNormal.h"
#include "CpelxSharpEdge.h"
#include "CpelxTextureCoordinate.h"
#include "CpelxVertex.h"

CpelxMesh::CpelxMesh() : CxmlElement(&PelxVocabulary::Mesh::Tag) {}

CpelxMesh::~CpelxMesh() = default;

KVL_PELX_DEFINE_CHILDREN(CpelxMesh, CPELX_MESH_CHILDREN)

KVL_PELX_DEFINE_COPY(CpelxMesh)

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxMesh)
