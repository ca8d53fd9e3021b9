/*
 * Describes a calibration system by an attribute table and a child table, both handed to the
 * KVL_PELX macros in the class. The attributes are left out at their defaults, while the element
 * itself stays in the file.
 */
#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

class CpelxLocator;
class CpelxReferenceAxis;
class CpelxReferenceDistance;

// "CSYS": a calibration system: its number, name, first locator ("l0") and
// its own locators.
#define CPELX_CALIBRATION_SYSTEM_ATTRIBUTES(ATTRIBUTE, INT_LIST)                                                       \
    ATTRIBUTE(PelxInt, i, I, 0, PelxUnlessDefault)                                                                     \
    ATTRIBUTE(PelxText, n, N, L"", PelxUnlessDefault)                                                                  \
    ATTRIBUTE(PelxInt, l0, L0, 0, PelxUnlessDefault)

// Locators and reference axes are lists, so a system can hold several of each; the reference
// distance is a single child.
#define CPELX_CALIBRATION_SYSTEM_CHILDREN(CHILD_LIST, CHILD_SINGLE)                                                    \
    CHILD_LIST(CpelxLocator, Locator)                                                                                  \
    CHILD_LIST(CpelxReferenceAxis, ReferenceAxis)                                                                      \
    CHILD_SINGLE(CpelxReferenceDistance, ReferenceDistance)

class KVL_APP_SERVICE_EXPORT CpelxCalibrationSystem : public CxmlElement {
public:
    CpelxCalibrationSystem();
    ~CpelxCalibrationSystem() override;

    bool copyFrom(const CpelxCalibrationSystem& other);
    // Needed next to the PelxUnlessDefault rows: a system with number 0 and no name writes no
    // attribute, yet its element must still appear.
    bool isDefault() const override;
    void writeAttributes(CxmlFormatter& formatter) const override;

    KVL_PELX_ATTRIBUTES(CpelxCalibrationSystem, PelxVocabulary::CalibrationSystem, CPELX_CALIBRATION_SYSTEM_ATTRIBUTES)
    KVL_PELX_CHILDREN(CpelxCalibrationSystem, CPELX_CALIBRATION_SYSTEM_CHILDREN)
};
