#include "CpelxExif.h"

#include "CpelxIntegerValue.h"
#include "CpelxRealValue.h"
#include "CpelxStringValue.h"

CpelxExif::CpelxExif() : CxmlElement(&PelxVocabulary::Exif::Tag) {}

CpelxExif::~CpelxExif() = default;

KVL_PELX_DEFINE_CHILDREN(CpelxExif, CPELX_EXIF_CHILDREN)

bool CpelxExif::copyFrom(const CpelxExif& other) {
  copyAttributesFrom(other);
  copyChildrenFrom(other);
  return true;
}

void CpelxExif::writeAttributes(CxmlFormatter& formatter) const { writeTableAttributes(formatter); }
