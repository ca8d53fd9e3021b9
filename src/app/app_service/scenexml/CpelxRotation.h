#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

// "R": a rotation as three angles in degrees; left out of the file while
// it is (0, 0, 0) and carries nothing unknown, except in a camera frame
// (see CpelxCameraFrame).
#define CPELX_ROTATION_ATTRIBUTES(ATTRIBUTE, INT_LIST)                                                                 \
    ATTRIBUTE(PelxReal, x, X, 0.0, PelxUnlessDefault)                                                                  \
    ATTRIBUTE(PelxReal, y, Y, 0.0, PelxUnlessDefault)                                                                  \
    ATTRIBUTE(PelxReal, z, Z, 0.0, PelxUnlessDefault)

class KVL_APP_SERVICE_EXPORT CpelxRotation : public CxmlElement {
public:
    CpelxRotation();
    ~CpelxRotation() override;

    bool copyFrom(const CpelxRotation& other);
    bool isDefault() const override;
    void writeAttributes(CxmlFormatter& formatter) const override;

    KVL_PELX_ATTRIBUTES(CpelxRotation, PelxVocabulary::Rotation, CPELX_ROTATION_ATTRIBUTES)
};
