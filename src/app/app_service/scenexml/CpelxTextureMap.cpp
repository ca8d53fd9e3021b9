/*
 * Ties the element to its shared tag and expands the copying and writing macros.
 */
#include "CpelxTextureMap.h"

CpelxTextureMap::CpelxTextureMap() : CxmlElement(&PelxVocabulary::TextureMap::Tag) {}

CpelxTextureMap::~CpelxTextureMap() = default;

KVL_PELX_DEFINE_COPY(CpelxTextureMap)

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxTextureMap)
