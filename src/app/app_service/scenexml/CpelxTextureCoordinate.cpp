/*
 * Builds the element on its shared tag; macros generate the copy and the attribute writer.
 */
#include "CpelxTextureCoordinate.h"

CpelxTextureCoordinate::CpelxTextureCoordinate() : CxmlElement(&PelxVocabulary::TextureCoordinate::Tag) {}

CpelxTextureCoordinate::~CpelxTextureCoordinate() = default;

KVL_PELX_DEFINE_COPY(CpelxTextureCoordinate)

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxTextureCoordinate)
