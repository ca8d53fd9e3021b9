#pragma once

#include "ISceneData.h"
#include "kvl_app_service_export.h"

#include <QList>
#include <QString>

#include <memory>

namespace Kvl::Data {

class IRawPhotoData;

// The photos a photo-to-mesh job starts from, in the order picked, and the
// indices of those the job has marked.
class KVL_APP_SERVICE_EXPORT IRawPhotoSceneData : public ISceneData {
    Q_OBJECT

public:
    using PhotoPtr = std::shared_ptr<IRawPhotoData>;

    IRawPhotoSceneData();
    ~IRawPhotoSceneData() override;

    virtual uint GetPhotoCount() const = 0;
    virtual PhotoPtr GetPhotoByPath(const QString& path) = 0;
    // Empty when index is out of range.
    virtual PhotoPtr GetPhoto(int index) = 0;
    virtual QList<PhotoPtr> GetPhotos() = 0;
    // Marks the photo of that path and gives it the thumbnail key unless the
    // key is empty; false (nothing marked) for a path not in the list.
    virtual bool MarkPhoto(const QString& path, const QString& key) = 0;
    virtual QList<int> GetMarkedIndices() const = 0;
    // Every photo, and in ascending order the indices not marked.
    virtual void GetUnmarkedPhotos(QList<PhotoPtr>& photos, QList<int>& indices) = 0;
};

} // namespace Kvl::Data
