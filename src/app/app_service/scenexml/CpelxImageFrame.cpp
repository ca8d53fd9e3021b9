/*
 * Binds the frame to its tag and expands its children, copying and writing, with both child types
 * complete.
 */
#include "CpelxImageFrame.h"

#include "CpelxContourMask.h"
#include "CpelxMarker.h"

CpelxImageFrame::CpelxImageFrame() : CxmlElement(&PelxVocabulary::ImageFrame::Tag) {}

CpelxImageFrame::~CpelxImageFrame() = default;

KVL_PELX_DEFINE_CHILDREN(CpelxImageFrame, CPELX_IMAGE_FRAME_CHILDREN)

KVL_PELX_DEFINE_COPY(CpelxImageFrame)

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxImageFrame)
