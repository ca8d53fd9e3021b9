#include "CpelxSceneObject.h"

#include "CpelxCompactMesh.h"
#include "CpelxLine.h"
#include "CpelxLocator.h"
#include "CpelxMesh.h"
#include "CpelxTransform.h"

CpelxSceneObject::CpelxSceneObject() : CxmlElement(&PelxVocabulary::SceneObject::Tag) {}

CpelxSceneObject::~CpelxSceneObject() = default;

KVL_PELX_DEFINE_CHILDREN(CpelxSceneObject, CPELX_SCENE_OBJECT_CHILDREN)

KVL_PELX_DEFINE_COPY(CpelxSceneObject)

// Never left out: the element itself is content of the scene, even with
// every value at its default.
bool CpelxSceneObject::isDefault() const
{
    return false;
}

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxSceneObject)
