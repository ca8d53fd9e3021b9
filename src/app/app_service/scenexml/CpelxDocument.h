#pragma once

#include "CxmlDocument.h"
#include <kvl_app_service_export.h>

#include <map>
#include <memory>

class CpelxAnimationPath;
class CpelxCalibrationSystem;
class CpelxCameraInfo;
class CpelxChunk;
class CpelxCluster;
class CpelxContourMask;
class CpelxLocator;
class CpelxMaterial;
class CpelxPairEqualizationFunc;
class CpelxProject;
class CpelxReferenceSystem;
class CpelxSceneObject;
class CpelxShot;
class CpelxTrack;
class CpelxDocumentPrivate;

// A scene-description document: written standalone without a DOCTYPE. Its
// root is the project, and the reader registers the numbered elements in
// per-kind indexes (attribute "i" to element) so that references by number
// resolve without walking the tree. The indexes own nothing; the tree does.
class KVL_APP_SERVICE_EXPORT CpelxDocument : public CxmlDocument {
public:
    template<class Element>
    using Index = std::map<int, Element*>;

    CpelxDocument();
    ~CpelxDocument() override;

    // The root project; null until one is set.
    CpelxProject* getProject() const;
    // Makes project the root and the project together and takes ownership;
    // false (nothing taken) for null or when the document has a root.
    bool setProject(CpelxProject* project);
    // A new empty project as root; null (nothing changes) when a root exists.
    CpelxProject* createProject();

    Index<CpelxLocator>& getLocatorIndex();
    Index<CpelxCalibrationSystem>& getCalibrationSystemIndex();
    Index<CpelxReferenceSystem>& getReferenceSystemIndex();
    Index<CpelxCameraInfo>& getCameraInfoIndex();
    Index<CpelxShot>& getShotIndex();
    Index<CpelxContourMask>& getContourMaskIndex();
    Index<CpelxPairEqualizationFunc>& getPairEqualizationFuncIndex();
    Index<CpelxSceneObject>& getSceneObjectIndex();
    Index<CpelxMaterial>& getMaterialIndex();
    Index<CpelxAnimationPath>& getAnimationPathIndex();
    Index<CpelxChunk>& getChunkIndex();
    Index<CpelxCluster>& getClusterIndex();
    Index<CpelxTrack>& getTrackIndex();

    const Index<CpelxLocator>& getLocatorIndex() const;
    const Index<CpelxCalibrationSystem>& getCalibrationSystemIndex() const;
    const Index<CpelxReferenceSystem>& getReferenceSystemIndex() const;
    const Index<CpelxCameraInfo>& getCameraInfoIndex() const;
    const Index<CpelxShot>& getShotIndex() const;
    const Index<CpelxContourMask>& getContourMaskIndex() const;
    const Index<CpelxPairEqualizationFunc>& getPairEqualizationFuncIndex() const;
    const Index<CpelxSceneObject>& getSceneObjectIndex() const;
    const Index<CpelxMaterial>& getMaterialIndex() const;
    const Index<CpelxAnimationPath>& getAnimationPathIndex() const;
    const Index<CpelxChunk>& getChunkIndex() const;
    const Index<CpelxCluster>& getClusterIndex() const;
    const Index<CpelxTrack>& getTrackIndex() const;

private:
    CpelxDocumentPrivate* d_func();
    const CpelxDocumentPrivate* d_func() const;
};
