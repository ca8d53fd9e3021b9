#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

class CpelxPosition;
class CpelxTimeRange;

// "CCSTR": a camera constraint with its position and time ranges. "ef" is written only when
// false; the element is always written (isDefault stays false).
#define CPELX_CAMERA_CONSTRAINT_ATTRIBUTES(ATTRIBUTE, INT_LIST)                                                        \
    ATTRIBUTE(PelxText, n, N, L"", PelxUnlessDefault)                                                                  \
    ATTRIBUTE(KKind, k, K, 1, PelxUnlessDefault)                                                                       \
    ATTRIBUTE(IsKind, is, Is, 1, PelxUnlessDefault)                                                                    \
    ATTRIBUTE(PelxReal, fovx, Fovx, 0.0, PelxUnlessDefault)                                                            \
    ATTRIBUTE(AKind, a, A, 0, PelxUnlessDefault)                                                                       \
    ATTRIBUTE(PelxBool, ef, Ef, true, PelxUnlessDefault)                                                               \
    ATTRIBUTE(PelxReal, ux, Ux, 0.0, PelxUnlessDefault)                                                                \
    ATTRIBUTE(PelxReal, uy, Uy, 0.0, PelxUnlessDefault)                                                                \
    ATTRIBUTE(PelxReal, uz, Uz, 0.0, PelxUnlessDefault)                                                                \
    ATTRIBUTE(PelxUInt, camid, Camid, 0u, PelxUnlessDefault)

#define CPELX_CAMERA_CONSTRAINT_CHILDREN(CHILD_LIST, CHILD_SINGLE)                                                     \
    CHILD_SINGLE(CpelxPosition, Position)                                                                              \
    CHILD_LIST(CpelxTimeRange, TimeRange)

class KVL_APP_SERVICE_EXPORT CpelxCameraConstraint : public CxmlElement {
public:
    // "f" "pan" "pln" "d" "fix" "pos" are 1 to 6; other text is 1.
    KVL_PELX_ENUMERATION(K, PelxVocabulary::CameraConstraint::KValues, PelxVocabulary::CameraConstraint::KOtherValue)
    // "u" "e" "k" are 1 to 3; other text is 1.
    KVL_PELX_ENUMERATION(Is, PelxVocabulary::CameraConstraint::IsValues, PelxVocabulary::CameraConstraint::IsOtherValue)
    // "x" "y" "z" are 1 to 3; other text is 0, no axis.
    KVL_PELX_ENUMERATION(A, PelxVocabulary::CameraConstraint::AValues, PelxVocabulary::CameraConstraint::AOtherValue)

    CpelxCameraConstraint();
    ~CpelxCameraConstraint() override;

    bool copyFrom(const CpelxCameraConstraint& other);
    void writeAttributes(CxmlFormatter& formatter) const override;

    KVL_PELX_ATTRIBUTES(CpelxCameraConstraint, PelxVocabulary::CameraConstraint, CPELX_CAMERA_CONSTRAINT_ATTRIBUTES)
    KVL_PELX_CHILDREN(CpelxCameraConstraint, CPELX_CAMERA_CONSTRAINT_CHILDREN)
};
