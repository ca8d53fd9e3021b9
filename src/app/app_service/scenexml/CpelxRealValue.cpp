/*
 * Builds the element on its tag and expands its copy and attribute writer.
 */
#include "CpelxRealValue.h"

CpelxRealValue::CpelxRealValue() : CxmlElement(&PelxVocabulary::RealValue::Tag) {}

CpelxRealValue::~CpelxRealValue() = default;

KVL_PELX_DEFINE_COPY(CpelxRealValue)

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxRealValue)
