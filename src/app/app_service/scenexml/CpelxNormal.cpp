/*
 * Supplies the normal's out-of-line bodies from its attribute table.
 */
#include "CpelxNormal.h"

CpelxNormal::CpelxNormal() : CxmlElement(&PelxVocabulary::Normal::Tag) {}

CpelxNormal::~CpelxNormal() = default;

KVL_PELX_DEFINE_COPY(CpelxNormal)

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxNormal)
