/*
 * Binds the key point to its tag and expands its copying and writing.
 */
#include "CpelxKeyPoint.h"

CpelxKeyPoint::CpelxKeyPoint() : CxmlElement(&PelxVocabulary::KeyPoint::Tag) {}

CpelxKeyPoint::~CpelxKeyPoint() = default;

KVL_PELX_DEFINE_COPY(CpelxKeyPoint)

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxKeyPoint)
