/*
 * Defines the colour element's members, with copying and attribute writing generated by macros.
 */
#include "CpelxColor.h"

CpelxColor::CpelxColor() : CxmlElement(&PelxVocabulary::Color::Tag) {}

CpelxColor::~CpelxColor() = default;

KVL_PELX_DEFINE_COPY(CpelxColor)

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxColor)
