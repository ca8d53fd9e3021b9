/*
 * Collects stored settings in separate child lists, one for each kind of value, with no attribute
 * table of its own. The child table is expanded in the class and again in the source file, so a
 * new kind needs a row, a forward declaration here and an include there. Several settings of one
 * kind can stand side by side, since these are all list rows.
 */
#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

class CpelxBinaryObject;
class CpelxBooleanValue;
class CpelxCameraFrame;
class CpelxColorValue;
class CpelxIntegerValue;
class CpelxRealValue;
class CpelxStringValue;

// "PREFS": the project's stored settings.

#define CPELX_PREFERENCES_CHILDREN(CHILD_LIST, CHILD_SINGLE)                                                           \
    CHILD_LIST(CpelxIntegerValue, IntegerValue)                                                                        \
    CHILD_LIST(CpelxBooleanValue, BooleanValue)                                                                        \
    CHILD_LIST(CpelxRealValue, RealValue)                                                                              \
    CHILD_LIST(CpelxStringValue, StringValue)                                                                          \
    CHILD_LIST(CpelxColorValue, ColorValue)                                                                            \
    CHILD_LIST(CpelxBinaryObject, BinaryObject)                                                                        \
    CHILD_LIST(CpelxCameraFrame, CameraFrame)

class KVL_APP_SERVICE_EXPORT CpelxPreferences : public CxmlElement {
public:
    CpelxPreferences();
    ~CpelxPreferences() override;

    bool copyFrom(const CpelxPreferences& other);
    // Answers false, so preferences without a single child still leave their tag in the scene.
    bool isDefault() const override;
    // Still overridden although the class has no attribute rows.
    void writeAttributes(CxmlFormatter& formatter) const override;

    KVL_PELX_CHILDREN(CpelxPreferences, CPELX_PREFERENCES_CHILDREN)
};
