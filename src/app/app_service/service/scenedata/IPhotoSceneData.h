#pragma once

#include "ISceneData.h"
#include "kvl_app_service_export.h"

#include <memory>
#include <vector>

namespace Kvl::Data {

class ILocatorData;
class IMeshData;
class IPhotoData;

// A reconstruction project: its photos, its locators and its mesh.
class KVL_APP_SERVICE_EXPORT IPhotoSceneData : public ISceneData {
    Q_OBJECT
    Q_PROPERTY(uint photoDataCount READ GetPhotoDataCount)
    Q_PROPERTY(uint locatorDataCount READ GetLocatorDataCount)

public:
    using PhotoGroup = std::vector<std::shared_ptr<IPhotoData>>;

    IPhotoSceneData();
    ~IPhotoSceneData() override;

    // Writes the project back to its file; false (the file unchanged) when
    // that fails.
    virtual bool Save() = 0;
    // The photo closest to the last camera given to UpdateImagesDistance;
    // 0 without photos.
    virtual uint GetNearestPhotoDataId() const = 0;
    virtual std::shared_ptr<IMeshData> GetMeshData() const = 0;
    virtual uint GetPhotoDataCount() const = 0;
    virtual std::shared_ptr<IPhotoData> GetPhotoData(uint index) const = 0;
    virtual std::shared_ptr<IPhotoData> GetPhotoDataById(uint id) const = 0;
    // The scene keeps the photo alive.
    Q_INVOKABLE virtual QObject* GetPhotoDataAsObject(uint index) const = 0;
    virtual uint GetLocatorDataCount() const = 0;
    virtual std::shared_ptr<ILocatorData> GetLocatorData(uint index) const = 0;
    // The locators seen in the photo, once per time the locator lists it.
    virtual std::vector<std::shared_ptr<ILocatorData>> GetLocatorDataOfPhoto(uint photoId) const = 0;
    virtual uint GetGroupCount() const = 0;
    virtual PhotoGroup GetGroup(uint id) const = 0;

signals:
    void ImagesDistanceUpdated(QObject* scene);
};

} // namespace Kvl::Data
