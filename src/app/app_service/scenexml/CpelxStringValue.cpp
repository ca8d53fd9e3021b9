/*
 * Passes the shared tag to the base, which allocates no private state at that point.
 */
#include "CpelxStringValue.h"

CpelxStringValue::CpelxStringValue() : CxmlElement(&PelxVocabulary::StringValue::Tag) {}

CpelxStringValue::~CpelxStringValue() = default;

KVL_PELX_DEFINE_COPY(CpelxStringValue)

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxStringValue)
