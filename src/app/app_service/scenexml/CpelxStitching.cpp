/*
 * Constructs the element on a shared tag and leaves copying and attribute writing to macros.
 */
#include "CpelxStitching.h"

CpelxStitching::CpelxStitching() : CxmlElement(&PelxVocabulary::Stitching::Tag) {}

CpelxStitching::~CpelxStitching() = default;

KVL_PELX_DEFINE_COPY(CpelxStitching)

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxStitching)
