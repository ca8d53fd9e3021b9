#include "CpelxBoundingBox.h"

#include "CpelxPosition.h"

CpelxBoundingBox::CpelxBoundingBox() : CxmlElement(&PelxVocabulary::BoundingBox::Tag) {}

CpelxBoundingBox::~CpelxBoundingBox() = default;

KVL_PELX_DEFINE_CHILDREN(CpelxBoundingBox, CPELX_BOUNDING_BOX_CHILDREN)

KVL_PELX_DEFINE_COPY(CpelxBoundingBox)

// Never left out: the element itself is content of the scene, even with
// every value at its default.
bool CpelxBoundingBox::isDefault() const
{
    return false;
}

// No attributes of its own.
KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxBoundingBox)
