#include "CpelxLine.h"

#include "CpelxVertex.h"

CpelxLine::CpelxLine() : CxmlElement(&PelxVocabulary::Line::Tag) {}

CpelxLine::~CpelxLine() = default;

KVL_PELX_DEFINE_CHILDREN(CpelxLine, CPELX_LINE_CHILDREN)

bool CpelxLine::copyFrom(const CpelxLine& other) {
  copyChildrenFrom(other);
  return true;
}

// Attributes a file gives it stay generic records, which the writer adds.
void CpelxLine::writeAttributes(CxmlFormatter&) const {}
