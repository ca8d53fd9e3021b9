#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

class CpelxRotation;

// "HZ": the horizon of a mosaic with its rotation. Left out of the file while "ef" holds its
// default and it carries nothing but default content.
#define CPELX_HORIZON_ATTRIBUTES(ATTRIBUTE, INT_LIST) ATTRIBUTE(PelxBool, ef, Ef, true, PelxUnlessDefault)

#define CPELX_HORIZON_CHILDREN(CHILD_LIST, CHILD_SINGLE) CHILD_SINGLE(CpelxRotation, Rotation)

class KVL_APP_SERVICE_EXPORT CpelxHorizon : public CxmlElement {
public:
    CpelxHorizon();
    ~CpelxHorizon() override;

    bool copyFrom(const CpelxHorizon& other);
    void writeAttributes(CxmlFormatter& formatter) const override;
    bool isDefault() const override;

    KVL_PELX_ATTRIBUTES(CpelxHorizon, PelxVocabulary::Horizon, CPELX_HORIZON_ATTRIBUTES)
    KVL_PELX_CHILDREN(CpelxHorizon, CPELX_HORIZON_CHILDREN)
};
