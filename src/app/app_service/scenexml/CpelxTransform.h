/*
 * Declares an element with one number and eight optional typed parts. The list macros drive both
 * the attributes and the children, and isDefault combines the two to tell whether the whole
 * placement can be left out.
 */
#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

class CpelxRotation;
class CpelxRotationAxis;
class CpelxRotationCompensation;
class CpelxRotationPivot;
class CpelxScaling;
class CpelxScalingCompensation;
class CpelxScalingPivot;
class CpelxTranslation;

// "XF": a placement made of at most one of each of its eight parts.
#define CPELX_TRANSFORM_ATTRIBUTES(ATTRIBUTE, INT_LIST) ATTRIBUTE(PelxUInt, t, T, 0, PelxUnlessDefault)
// If an element holds two scalings, one is the typed Scaling and the other stays in the generic
// child list, where isDefault still takes it into account.
#define CPELX_TRANSFORM_CHILDREN(CHILD_LIST, CHILD_SINGLE)                                                             \
    CHILD_SINGLE(CpelxTranslation, Translation)                                                                        \
    CHILD_SINGLE(CpelxRotation, Rotation)                                                                              \
    CHILD_SINGLE(CpelxScaling, Scaling)                                                                                \
    CHILD_SINGLE(CpelxRotationPivot, RotationPivot)                                                                    \
    CHILD_SINGLE(CpelxRotationCompensation, RotationCompensation)                                                      \
    CHILD_SINGLE(CpelxRotationAxis, RotationAxis)                                                                      \
    CHILD_SINGLE(CpelxScalingPivot, ScalingPivot)                                                                      \
    CHILD_SINGLE(CpelxScalingCompensation, ScalingCompensation)

class KVL_APP_SERVICE_EXPORT CpelxTransform : public CxmlElement {
public:
    CpelxTransform();
    ~CpelxTransform() override;

    bool copyFrom(const CpelxTransform& other);
    void writeAttributes(CxmlFormatter& formatter) const override;
    // Depends on the children as well as on t, through holdsNothingUnknown, which asks
    // leavesOutChild about each child. With t = 0 and a translation of 0, 0, 1, the translation is
    // not default, so the transform is not either.
    bool isDefault() const override;

    KVL_PELX_ATTRIBUTES(CpelxTransform, PelxVocabulary::Transform, CPELX_TRANSFORM_ATTRIBUTES)
    KVL_PELX_CHILDREN(CpelxTransform, CPELX_TRANSFORM_CHILDREN)
};
