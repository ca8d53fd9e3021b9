#include "CpelxRenderArea.h"

#include "CpelxCameraFrame.h"
#include "CpelxRectangle.h"

CpelxRenderArea::CpelxRenderArea() : CxmlElement(&PelxVocabulary::RenderArea::Tag) {}

CpelxRenderArea::~CpelxRenderArea() = default;

KVL_PELX_DEFINE_CHILDREN(CpelxRenderArea, CPELX_RENDERAREA_CHILDREN)

bool CpelxRenderArea::copyFrom(const CpelxRenderArea& other) {
  copyAttributesFrom(other);
  copyChildrenFrom(other);
  return true;
}

void CpelxRenderArea::writeAttributes(CxmlFormatter& formatter) const { writeTableAttributes(formatter); }
