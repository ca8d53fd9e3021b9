#include "CpelxDocument.h"

#include "CpelxProject.h"
#include "PelxVocabulary.h"

#define KVL_PELX_DOCUMENT_INDEXES(INDEX)                  \
  INDEX(CpelxLocator, LocatorIndex)                       \
  INDEX(CpelxCalibrationSystem, CalibrationSystemIndex)   \
  INDEX(CpelxReferenceSystem, ReferenceSystemIndex)       \
  INDEX(CpelxCameraInfo, CameraInfoIndex)                 \
  INDEX(CpelxShot, ShotIndex)                             \
  INDEX(CpelxContourMask, ContourMaskIndex)               \
  INDEX(CpelxPairEqualizationFunc, PairEqualizationFuncIndex) \
  INDEX(CpelxSceneObject, SceneObjectIndex)               \
  INDEX(CpelxMaterial, MaterialIndex)                     \
  INDEX(CpelxAnimationPath, AnimationPathIndex)           \
  INDEX(CpelxChunk, ChunkIndex)                           \
  INDEX(CpelxCluster, ClusterIndex)                       \
  INDEX(CpelxTrack, TrackIndex)

class CpelxDocumentPrivate {
public:
  CpelxProject* project = nullptr;
#define KVL_PELX_INDEX_MEMBER_(Element, Name) CpelxDocument::Index<Element> Name;
  KVL_PELX_DOCUMENT_INDEXES(KVL_PELX_INDEX_MEMBER_)
#undef KVL_PELX_INDEX_MEMBER_
};

CpelxDocument::CpelxDocument()
    : CxmlDocument(PelxVocabulary::DocumentTypeName), d(std::make_unique<CpelxDocumentPrivate>()) {}

// The indexes go first: the base then deletes the tree they point into.
CpelxDocument::~CpelxDocument() = default;

CpelxProject* CpelxDocument::getProject() const { return d->project; }

bool CpelxDocument::setProject(CpelxProject* project) {
  if (project == nullptr || !setRoot(project)) {
    return false;
  }
  d->project = project;
  return true;
}

CpelxProject* CpelxDocument::createProject() {
  if (getRoot() != nullptr) {
    return nullptr;
  }
  auto* project = new CpelxProject();
  setProject(project);
  return project;
}

#define KVL_PELX_INDEX_ACCESSORS_(Element, Name)                                            \
  CpelxDocument::Index<Element>& CpelxDocument::get##Name() { return d->Name; }             \
  const CpelxDocument::Index<Element>& CpelxDocument::get##Name() const { return d->Name; }
KVL_PELX_DOCUMENT_INDEXES(KVL_PELX_INDEX_ACCESSORS_)
#undef KVL_PELX_INDEX_ACCESSORS_
