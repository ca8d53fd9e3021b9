/*
 * Sets the shared tag; macros generate copying and attribute writing.
 */
#include "CpelxVertex.h"

CpelxVertex::CpelxVertex() : CxmlElement(&PelxVocabulary::Vertex::Tag) {}

CpelxVertex::~CpelxVertex() = default;

KVL_PELX_DEFINE_COPY(CpelxVertex)

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxVertex)
