#include "CpelxChunk.h"

CpelxChunk::CpelxChunk() : CxmlElement(&PelxVocabulary::Chunk::Tag) {}

CpelxChunk::~CpelxChunk() = default;

KVL_PELX_DEFINE_COPY(CpelxChunk)

// Never left out: the element itself is content of the scene, even with
// every value at its default.
bool CpelxChunk::isDefault() const
{
    return false;
}

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxChunk)
