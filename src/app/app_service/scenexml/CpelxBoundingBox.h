/*
 * Keeps the corners of a box as a list of position children, with no attribute table. isDefault is
 * overridden because a box without any position still counts as content.
 */
#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

class CpelxPosition;

// "BBOX": the corners of the region of interest.
#define CPELX_BOUNDING_BOX_CHILDREN(CHILD_LIST, CHILD_SINGLE) CHILD_LIST(CpelxPosition, Position)

class KVL_APP_SERVICE_EXPORT CpelxBoundingBox : public CxmlElement {
public:
    CpelxBoundingBox();
    ~CpelxBoundingBox() override;

    bool copyFrom(const CpelxBoundingBox& other);
    bool isDefault() const override;
    void writeAttributes(CxmlFormatter& formatter) const override;

    KVL_PELX_CHILDREN(CpelxBoundingBox, CPELX_BOUNDING_BOX_CHILDREN)
};
