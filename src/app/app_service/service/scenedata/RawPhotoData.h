#pragma once

#include "IRawPhotoData.h"
#include "kvl_app_service_export.h"

#include <memory>

namespace Kvl::Data {

class RawPhotoSceneData;
class RawPhotoDataPrivate;

// A raw photo of a RawPhotoSceneData. Its longer side is reduced (or
// enlarged) to 1024 pixels when the image is first loaded. The key and the
// flags may be set from a task's worker while the interface reads them.
class KVL_APP_SERVICE_EXPORT RawPhotoData : public IRawPhotoData {
    Q_OBJECT

public:
    // The longer side of the stored image.
    static constexpr int kReducedSize = 1024;

    // The path is cleaned and given native separators.
    RawPhotoData(const QString& filePath, const RawPhotoSceneData* scene);
    ~RawPhotoData() override;

    QString GetFilePath() const override;
    void SetThumbnailKey(const QString& key) override;
    QString GetThumbnailKey() const override;
    int GetWidth() const override;
    int GetHeight() const override;
    // From the pixmap cache under the thumbnail key when it holds one, else
    // from the file; tried again on the next call while nothing could be loaded.
    // The pixmap cache makes this a main-thread call.
    QImage GetImage() override;
    // Stores the image reduced as GetImage reduces a loaded one (a preview
    // from elsewhere); a null image clears the stored one.
    void SetImage(const QImage& image);
    bool IsListed() const override;
    void SetListed(bool listed) override;
    bool IsKeyed() const override;
    void SetKeyed(bool keyed) override;

    const RawPhotoSceneData* GetScene() const;

private:
    std::unique_ptr<RawPhotoDataPrivate> d;
};

} // namespace Kvl::Data
