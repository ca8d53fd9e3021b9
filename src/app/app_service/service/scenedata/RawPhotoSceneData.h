#pragma once

#include "IRawPhotoSceneData.h"
#include "kvl_app_service_export.h"

#include <QStringList>

#include <memory>

namespace Kvl::Data {

class RawPhotoSceneDataPrivate;

// Raw photos for a photo-to-mesh job. The file list is fixed at
// construction; photo objects are made on first request and live on the
// application's thread. Tasks mark photos from their workers while the
// interface reads: the marked list and the photo cache are locked.
class KVL_APP_SERVICE_EXPORT RawPhotoSceneData : public IRawPhotoSceneData {
    Q_OBJECT

public:
    explicit RawPhotoSceneData(const QStringList& files);
    ~RawPhotoSceneData() override;

    QString GetId() const override;
    void SetId(const QString& id);
    // The first file; null without files.
    QString GetName() const override;
    // Raw photos have no poses.
    void UpdateImagesDistance(const QMatrix4x4& camera) override;

    uint GetPhotoCount() const override;
    // Made on a miss; kept only while an application object exists.
    PhotoPtr GetPhotoByPath(const QString& path) override;
    PhotoPtr GetPhoto(int index) override;
    QList<PhotoPtr> GetPhotos() override;
    bool MarkPhoto(const QString& path, const QString& key) override;
    QList<int> GetMarkedIndices() const override;
    void GetUnmarkedPhotos(QList<PhotoPtr>& photos, QList<int>& indices) override;

private:
    std::unique_ptr<RawPhotoSceneDataPrivate> d;
};

} // namespace Kvl::Data
