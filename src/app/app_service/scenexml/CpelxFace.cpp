/*
 * Defines the face element's members, with copying and attribute writing generated by macros.
 */
#include "CpelxFace.h"

CpelxFace::CpelxFace() : CxmlElement(&PelxVocabulary::Face::Tag) {}

CpelxFace::~CpelxFace() = default;

KVL_PELX_DEFINE_COPY(CpelxFace)

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxFace)
