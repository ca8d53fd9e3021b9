/*
 * Defines the face group's members, with copying and attribute writing generated by macros.
 */
#include "CpelxFaceGroup.h"

CpelxFaceGroup::CpelxFaceGroup() : CxmlElement(&PelxVocabulary::FaceGroup::Tag) {}

CpelxFaceGroup::~CpelxFaceGroup() = default;

KVL_PELX_DEFINE_COPY(CpelxFaceGroup)

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxFaceGroup)
