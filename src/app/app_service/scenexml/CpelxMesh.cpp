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

bool CpelxMesh::copyFrom(const CpelxMesh& other) {
  copyAttributesFrom(other);
  copyChildrenFrom(other);
  return true;
}

void CpelxMesh::writeAttributes(CxmlFormatter& formatter) const { writeTableAttributes(formatter); }
