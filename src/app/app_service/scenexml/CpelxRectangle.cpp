/*
 * Builds the element on its tag and expands its copy and attribute writer.
 */
#include "CpelxRectangle.h"

CpelxRectangle::CpelxRectangle() : CxmlElement(&PelxVocabulary::Rectangle::Tag) {}

CpelxRectangle::~CpelxRectangle() = default;

KVL_PELX_DEFINE_COPY(CpelxRectangle)

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxRectangle)
