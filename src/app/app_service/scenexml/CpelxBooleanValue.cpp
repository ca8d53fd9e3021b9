/*
 * Defines the copying and attribute writing of a named boolean setting through macros.
 */
#include "CpelxBooleanValue.h"

CpelxBooleanValue::CpelxBooleanValue() : CxmlElement(&PelxVocabulary::BooleanValue::Tag) {}

CpelxBooleanValue::~CpelxBooleanValue() = default;

KVL_PELX_DEFINE_COPY(CpelxBooleanValue)

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxBooleanValue)
