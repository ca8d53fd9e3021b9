/*
 * Binds the integer setting to its tag and expands its copying and writing.
 */
#include "CpelxIntegerValue.h"

CpelxIntegerValue::CpelxIntegerValue() : CxmlElement(&PelxVocabulary::IntegerValue::Tag) {}

CpelxIntegerValue::~CpelxIntegerValue() = default;

KVL_PELX_DEFINE_COPY(CpelxIntegerValue)

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxIntegerValue)
