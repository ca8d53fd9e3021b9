#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

class CpelxFunc;

// "DISTO": the distortion of a camera as a sampled function.
#define CPELX_CAMERA_DISTORTION_CHILDREN(CHILD_LIST, CHILD_SINGLE) CHILD_SINGLE(CpelxFunc, Func)

class KVL_APP_SERVICE_EXPORT CpelxCameraDistortion : public CxmlElement {
public:
    CpelxCameraDistortion();
    ~CpelxCameraDistortion() override;

    bool copyFrom(const CpelxCameraDistortion& other);
    void writeAttributes(CxmlFormatter& formatter) const override;
    // True without a function or with a default one: nothing worth writing.
    bool isDefault() const override;

    KVL_PELX_CHILDREN(CpelxCameraDistortion, CPELX_CAMERA_DISTORTION_CHILDREN)
};
