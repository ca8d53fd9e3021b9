/*
 * Declares a scene element that has a child table but no attribute table, so its known content is
 * the single CpelxFunc child with its rows of numbers. isDefault is overridden so that a response
 * without content can be left out of the file.
 */
#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

class CpelxFunc;

// "RESP": a camera's response, held as one function.
#define CPELX_CAMERARESPONSE_CHILDREN(CHILD_LIST, CHILD_SINGLE) CHILD_SINGLE(CpelxFunc, Func)

class KVL_APP_SERVICE_EXPORT CpelxCameraResponse : public CxmlElement {
public:
    CpelxCameraResponse();
    ~CpelxCameraResponse() override;

    bool copyFrom(const CpelxCameraResponse& other);
    void writeAttributes(CxmlFormatter& formatter) const override;
    bool isDefault() const override;

    KVL_PELX_CHILDREN(CpelxCameraResponse, CPELX_CAMERARESPONSE_CHILDREN)
};
