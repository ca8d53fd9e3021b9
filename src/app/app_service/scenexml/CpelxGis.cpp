/*
 * Binds the geo-reference to its tag and expands its copying and attribute writing.
 */
#include "CpelxGis.h"

CpelxGis::CpelxGis() : CxmlElement(&PelxVocabulary::Gis::Tag) {}

CpelxGis::~CpelxGis() = default;

KVL_PELX_DEFINE_COPY(CpelxGis)

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxGis)
