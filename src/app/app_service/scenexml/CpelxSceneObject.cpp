#include "CpelxSceneObject.h"

#include "CpelxCompactMesh.h"
#include "CpelxLine.h"
#include "CpelxLocator.h"
#include "CpelxMesh.h"
#include "CpelxTransform.h"

CpelxSceneObject::CpelxSceneObject() : CxmlElement(&PelxVocabulary::SceneObject::Tag) {}

CpelxSceneObject::~CpelxSceneObject() = default;

KVL_PELX_DEFINE_CHILDREN(CpelxSceneObject, CPELX_SCENE_OBJECT_CHILDREN)

bool CpelxSceneObject::copyFrom(const CpelxSceneObject& other) {
  copyAttributesFrom(other);
  copyChildrenFrom(other);
  return true;
}

// Never left out: the element itself is content of the scene, even with
// every value at its default.
bool CpelxSceneObject::isDefault() const { return false; }

void CpelxSceneObject::writeAttributes(CxmlFormatter& formatter) const { writeTableAttributes(formatter); }
