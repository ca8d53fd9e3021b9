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

bool CpelxTransform::copyFrom(const CpelxTransform& other) {
  copyAttributesFrom(other);
  copyChildrenFrom(other);
  return true;
}

void CpelxTransform::writeAttributes(CxmlFormatter& formatter) const { writeTableAttributes(formatter); }

// A set "t" always counts; otherwise the transform is the identity when
// every part it holds is. Parts seen only in the generic child list
// (a second scaling, unknown elements) do not count.
bool CpelxTransform::isDefault() const {
  if (t != 0)
    return false;
  const CxmlElement* const parts[] = {Translation,          Rotation,     Scaling,      RotationPivot,
                                      RotationCompensation, RotationAxis, ScalingPivot, ScalingCompensation};
  for (const CxmlElement* part : parts) {
    if (part != nullptr && !part->isDefault())
      return false;
  }
  return true;
}
