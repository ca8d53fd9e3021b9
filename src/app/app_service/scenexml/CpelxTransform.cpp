#include "CpelxTransform.h"

#include "CpelxRotation.h"
#include "CpelxRotationAxis.h"
#include "CpelxRotationCompensation.h"
#include "CpelxRotationPivot.h"
#include "CpelxScaling.h"
#include "CpelxScalingCompensation.h"
#include "CpelxScalingPivot.h"
#include "CpelxTranslation.h"

CpelxTransform::CpelxTransform() : CxmlElement(&PelxVocabulary::Transform::Tag) {}

CpelxTransform::~CpelxTransform() = default;

KVL_PELX_DEFINE_CHILDREN(CpelxTransform, CPELX_TRANSFORM_CHILDREN)

KVL_PELX_DEFINE_COPY(CpelxTransform)

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxTransform)

// The identity: "t" unset and every child left out, the typed parts as
// well as whatever else the generic child list holds (a second scaling,
// unknown elements), and no attribute records or text.
bool CpelxTransform::isDefault() const
{
    return attributesAtDefaults() && holdsNothingUnknown();
}
