#include "CpelxLine.h"

#include "CpelxVertex.h"

CpelxLine::CpelxLine() : CxmlElement(&PelxVocabulary::Line::Tag) {}

CpelxLine::~CpelxLine() = default;

KVL_PELX_DEFINE_CHILDREN(CpelxLine, CPELX_LINE_CHILDREN)

KVL_PELX_DEFINE_COPY(CpelxLine)

// Attributes a file gives it stay generic records, which the writer adds.
KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxLine)
