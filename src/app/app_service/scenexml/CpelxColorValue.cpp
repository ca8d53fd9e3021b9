/*
 * Defines the named colour's members, with copying and attribute writing generated by macros.
 */
#include "CpelxColorValue.h"

CpelxColorValue::CpelxColorValue() : CxmlElement(&PelxVocabulary::ColorValue::Tag) {}

CpelxColorValue::~CpelxColorValue() = default;

KVL_PELX_DEFINE_COPY(CpelxColorValue)

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxColorValue)
