/*
 * Builds the element on its tag and expands its children, copy and attribute writer from the
 * header's tables.
 */
#include "CpelxRenderArea.h"

#include "CpelxCameraFrame.h"
#include "CpelxRectangle.h"

CpelxRenderArea::CpelxRenderArea() : CxmlElement(&PelxVocabulary::RenderArea::Tag) {}

CpelxRenderArea::~CpelxRenderArea() = default;

KVL_PELX_DEFINE_CHILDREN(CpelxRenderArea, CPELX_RENDERAREA_CHILDREN)

KVL_PELX_DEFINE_COPY(CpelxRenderArea)

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxRenderArea)
