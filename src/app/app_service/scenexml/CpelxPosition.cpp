/*
 * Supplies the position's out-of-line bodies from its header's attribute table.
 */
#include "CpelxPosition.h"

CpelxPosition::CpelxPosition() : CxmlElement(&PelxVocabulary::Position::Tag) {}

CpelxPosition::~CpelxPosition() = default;

KVL_PELX_DEFINE_COPY(CpelxPosition)

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxPosition)
