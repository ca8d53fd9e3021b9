#include "CpelxImageFrame.h"

#include "CpelxContourMask.h"
#include "CpelxMarker.h"

CpelxImageFrame::CpelxImageFrame() : CxmlElement(&PelxVocabulary::ImageFrame::Tag) {}

CpelxImageFrame::~CpelxImageFrame() = default;

KVL_PELX_DEFINE_CHILDREN(CpelxImageFrame, CPELX_IMAGE_FRAME_CHILDREN)

bool CpelxImageFrame::copyFrom(const CpelxImageFrame& other) {
  copyAttributesFrom(other);
  copyChildrenFrom(other);
  return true;
}

void CpelxImageFrame::writeAttributes(CxmlFormatter& formatter) const { writeTableAttributes(formatter); }
