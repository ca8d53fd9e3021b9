#pragma once

#include "IPhotoData.h"
#include "kvl_app_service_export.h"

#include <QList>
#include <QPair>

#include <memory>

class CpelxShot;
class QMatrix4x4;

namespace Kvl::Data {

class PhotoSceneData;
class PhotoDataPrivate;

// The photo of one "SHOT" element of a photo scene. The shot belongs to the
// scene's document and the scene outlives the photo's use: the scene caches
// its photos and hands them out. Without a shot every getter gives its
// fallback and the setters do nothing.
class KVL_APP_SERVICE_EXPORT PhotoData : public IPhotoData {
    Q_OBJECT

public:
    // A photo id with its link strength.
    using LinkedPhoto = QPair<uint, double>;

    PhotoData(CpelxShot* shot, const PhotoSceneData* scene);
    ~PhotoData() override;

    uint GetId() const override;
    QString GetName() const override;
    QString GetImageUrl() const override;
    QString GetMaskImage() const override;
    void SetMaskImage(const QString& image) override;
    QString GetMaskUrl() const override;
    void SetMaskUrl(const QString& url) override;
    QString GetMaskHash() const override;
    void SetMaskHash(const QString& hash) override;
    uint GetWidth() const override;
    uint GetHeight() const override;
    EViewUpCorrection GetViewUpCorrection() const override;
    uint GetCameraFrameCount() const override;
    std::shared_ptr<ICameraFrameData> GetCameraFrame(uint index) const override;
    uint GetLinkedPhotoDataCount() const override;
    uint GetLinkedPhotoDataId(uint index) const override;
    qreal GetLinkedPhotoDataStrength(uint index) const override;
    qreal GetDistanceFromCamera() const override;
    int GetRelativeDirectionFromCamera() const override;
    // Null without camera frames or with a zero width or height, where no
    // field of view and no placement exist; the plane is computed once.
    const ImagePlane* GetImagePlane() const override;

    void SetLinkedPhotos(const QList<LinkedPhoto>& photos);
    // How far the photo's viewing direction is from the camera's (0 to 0.5)
    // and where it points in the camera's axes; emits DistanceFromCameraChanged.
    void UpdateDistanceFromCamera(const QMatrix4x4& camera);

private:
    std::unique_ptr<PhotoDataPrivate> d;
};

} // namespace Kvl::Data
