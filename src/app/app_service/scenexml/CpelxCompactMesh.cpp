/*
 * Defines the members of the mesh reference, with copying and attribute writing generated by
 * macros.
 */
#include "CpelxCompactMesh.h"

CpelxCompactMesh::CpelxCompactMesh() : CxmlElement(&PelxVocabulary::CompactMesh::Tag) {}

CpelxCompactMesh::~CpelxCompactMesh() = default;

KVL_PELX_DEFINE_COPY(CpelxCompactMesh)

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxCompactMesh)
