/*
 * Implements a document whose root is a project and which keeps lookup maps from number to
 * element. The state lives in a private class handed to the base constructor, and d_func casts the
 * base's pointer back to it. One macro list generates both the map members and their accessors. A
 * project enters through setProject, directly or by way of createProject, which keeps the base's
 * root and the typed project pointer in step. This class does not fill the maps itself; callers do
 * so through the non-const accessors.
 */
#include "CpelxDocument.h"

#include "CpelxProject.h"
#include "CxmlDocumentPrivate.h"
#include "PelxVocabulary.h"

// Each row becomes one map member and a const and non-const getter. A new row also needs a forward
// declaration and both getter declarations in the header, which are written out by hand, or the
// generated definitions do not compile. The maps hold only pointers, so the element headers are
// not needed here.
#define KVL_PELX_DOCUMENT_INDEXES(INDEX)                                                                               \
    INDEX(CpelxLocator, LocatorIndex)                                                                                  \
    INDEX(CpelxCalibrationSystem, CalibrationSystemIndex)                                                              \
    INDEX(CpelxReferenceSystem, ReferenceSystemIndex)                                                                  \
    INDEX(CpelxCameraInfo, CameraInfoIndex)                                                                            \
    INDEX(CpelxShot, ShotIndex)                                                                                        \
    INDEX(CpelxContourMask, ContourMaskIndex)                                                                          \
    INDEX(CpelxPairEqualizationFunc, PairEqualizationFuncIndex)                                                        \
    INDEX(CpelxSceneObject, SceneObjectIndex)                                                                          \
    INDEX(CpelxMaterial, MaterialIndex)                                                                                \
    INDEX(CpelxAnimationPath, AnimationPathIndex)                                                                      \
    INDEX(CpelxChunk, ChunkIndex)                                                                                      \
    INDEX(CpelxCluster, ClusterIndex)                                                                                  \
    INDEX(CpelxTrack, TrackIndex)

class CpelxDocumentPrivate : public CxmlDocumentPrivate {
public:
    CpelxDocumentPrivate() : CxmlDocumentPrivate(PelxVocabulary::DocumentTypeName) {}

    // Typed copy of the root pointer, without ownership: the base deletes the tree. It is set only
    // in setProject, after the root was accepted.
    CpelxProject* project = nullptr;
#define KVL_PELX_INDEX_MEMBER_(Element, Name) CpelxDocument::Index<Element> Name;
    KVL_PELX_DOCUMENT_INDEXES(KVL_PELX_INDEX_MEMBER_)
#undef KVL_PELX_INDEX_MEMBER_
};

CpelxDocument::CpelxDocument() : CxmlDocument(std::make_unique<CpelxDocumentPrivate>()) {}

// The indexes go first: the base part then deletes the tree they point into.
CpelxDocument::~CpelxDocument() = default;

CpelxDocumentPrivate* CpelxDocument::d_func()
{
    // The static cast is valid only because the constructor gives the base a CpelxDocumentPrivate;
    // it is not checked at run time.
    return static_cast<CpelxDocumentPrivate*>(d_ptr.get());
}

const CpelxDocumentPrivate* CpelxDocument::d_func() const
{
    return static_cast<const CpelxDocumentPrivate*>(d_ptr.get());
}

CpelxProject* CpelxDocument::getProject() const
{
    return d_func()->project;
}

bool CpelxDocument::setProject(CpelxProject* project)
{
    // Null is tested first, so setRoot is never called with it. When setRoot refuses, the stored
    // project stays as it was and the caller still owns the argument.
    if (project == nullptr || !setRoot(project)) {
        return false;
    }
    d_func()->project = project;
    return true;
}

CpelxProject* CpelxDocument::createProject()
{
    // The root is checked before anything is allocated: if setProject refused a new project,
    // nobody would own it.
    if (getRoot() != nullptr) {
        return nullptr;
    }
    auto* project = new CpelxProject();
    // The result can be ignored, since the project is not null and the check above found no root;
    // from here on the document owns it.
    setProject(project);
    return project;
}

#define KVL_PELX_INDEX_ACCESSORS_(Element, Name)                                                                       \
    CpelxDocument::Index<Element>& CpelxDocument::get##Name()                                                          \
    {                                                                                                                  \
        return d_func()->Name;                                                                                         \
    }                                                                                                                  \
    const CpelxDocument::Index<Element>& CpelxDocument::get##Name() const                                              \
    {                                                                                                                  \
        return d_func()->Name;                                                                                         \
    }
// The getters return references to the maps themselves, so an insertion through one is seen by
// later lookups. An element deleted from the tree has to be erased from its map too, as the map
// would keep the old pointer.
KVL_PELX_DOCUMENT_INDEXES(KVL_PELX_INDEX_ACCESSORS_)
#undef KVL_PELX_INDEX_ACCESSORS_
