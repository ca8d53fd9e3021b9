#pragma once

#include "IPhotoSceneData.h"
#include "PhotoData.h"
#include "kvl_app_service_export.h"

#include <QList>
#include <QPair>

#include <memory>

class CpelxDocument;

namespace Kvl::Data {

class MeshData;
class PhotoSceneDataPrivate;

// A photo project read from a scene-description file: the scene document
// with its photos, a second document with its locators, and the mesh made
// from it. Created empty and filled by its loader; afterwards used from the
// main thread (its caches take no lock). The photo and locator views point
// into the documents and must not outlive the scene.
class KVL_APP_SERVICE_EXPORT PhotoSceneData : public IPhotoSceneData {
    Q_OBJECT

public:
    PhotoSceneData();
    ~PhotoSceneData() override;

    // "PELX:" + the project's id; null without a project.
    QString GetId() const override;
    // The scene file path.
    QString GetName() const override;
    // Updates every photo's distance and direction, then emits
    // ImagesDistanceUpdated.
    void UpdateImagesDistance(const QMatrix4x4& camera) override;

    // Writes the document to a temporary file beside the scene file and
    // replaces the scene file with it, so a failed save leaves the old file
    // as it was. False (logged) without a file path or when writing fails.
    bool Save() override;
    uint GetNearestPhotoDataId() const override;
    std::shared_ptr<IMeshData> GetMeshData() const override;
    uint GetPhotoDataCount() const override;
    std::shared_ptr<IPhotoData> GetPhotoData(uint index) const override;
    std::shared_ptr<IPhotoData> GetPhotoDataById(uint id) const override;
    QObject* GetPhotoDataAsObject(uint index) const override;
    uint GetLocatorDataCount() const override;
    std::shared_ptr<ILocatorData> GetLocatorData(uint index) const override;
    std::vector<std::shared_ptr<ILocatorData>> GetLocatorDataOfPhoto(uint photoId) const override;
    uint GetGroupCount() const override;
    PhotoGroup GetGroup(uint id) const override;

    std::shared_ptr<CpelxDocument> GetDocument() const;
    // Created empty on first request.
    std::shared_ptr<CpelxDocument> GetLocatorDocument();
    void SetFilePath(const QString& path);
    std::shared_ptr<MeshData> GetEditableMeshData() const;
    // Replaces the linked photos of the photo with that id; false when no
    // photo has it.
    bool SetLinkedPhotos(uint photoId, const QList<PhotoData::LinkedPhoto>& photos);

private:
    std::unique_ptr<PhotoSceneDataPrivate> d;
};

} // namespace Kvl::Data
