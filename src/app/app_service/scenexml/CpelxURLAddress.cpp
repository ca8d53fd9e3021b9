/*
 * Sets the shared tag and expands the copying and attribute writing macros.
 */
#include "CpelxURLAddress.h"

CpelxURLAddress::CpelxURLAddress() : CxmlElement(&PelxVocabulary::URLAddress::Tag) {}

CpelxURLAddress::~CpelxURLAddress() = default;

KVL_PELX_DEFINE_COPY(CpelxURLAddress)

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxURLAddress)
