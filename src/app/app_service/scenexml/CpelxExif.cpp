/*
 * Defines the metadata element's members from the header's tables, and includes the three value
 * headers that the class header only forward-declares.
 */
#include "CpelxExif.h"

#include "CpelxIntegerValue.h"
#include "CpelxRealValue.h"
#include "CpelxStringValue.h"

CpelxExif::CpelxExif() : CxmlElement(&PelxVocabulary::Exif::Tag) {}

CpelxExif::~CpelxExif() = default;

KVL_PELX_DEFINE_CHILDREN(CpelxExif, CPELX_EXIF_CHILDREN)

KVL_PELX_DEFINE_COPY(CpelxExif)

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxExif)
