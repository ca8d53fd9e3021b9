#pragma once

#include "Loader.h"

#include <app_service/cloud/LidoraWebApiWrapper.h>
#include <app_service/service/cloud/FileInfo.h>

#include <memory>
#include <vector>

namespace Kvl::Data {
class RawPhotoSceneData;
}

namespace Kvl::Services {

class ICloudSceneSource;

// Rebuilds the raw photo scene of a photo scene that exists in the cloud: its
// photos, cloud id, the creation parameters of its mesh job and a preview. The
// "file" it loads is the cloud scene id. Every failure is reported as
// LoadCompleted(eLoadFailed), except a load that ends because the application closes,
// which reports nothing: its listeners are going away.
class KVL_APP_SERVICE_EXPORT LoaderPhotoScene : public Loader {
    Q_OBJECT
public:
    LoaderPhotoScene();

    std::shared_ptr<Kvl::Data::ISceneData> LoadFile(const QString& sceneId) override;
    std::shared_ptr<Kvl::Data::ISceneData> LoadFromProperties(const LidoraWebApiWrapper::SceneProperties& properties);

    // The cloud the loaders of every instance talk to; none until the cloud
    // services register theirs (loads then fail with eLoadFailed).
    static void SetCloudSceneSource(std::shared_ptr<ICloudSceneSource> source);
    static std::shared_ptr<ICloudSceneSource> GetCloudSceneSource();

    // Previews larger than this are not downloaded.
    static constexpr qint64 kMaximumPreviewBytes = 16 * 1024 * 1024;

private:
    std::shared_ptr<Kvl::Data::ISceneData> Fail(const QString& sceneId, const QString& reason);
    bool FindMeshFolder(ICloudSceneSource& cloud, const QString& outputFileId, QString& meshFolderId);
    void SetPreview(ICloudSceneSource& cloud, Kvl::Data::RawPhotoSceneData& scene, const QImage& cached,
                    const QString& folderId, const QString& meshFolderId, const QString& key,
                    const std::vector<FileInfo>& meshFolderFiles);
};

} // namespace Kvl::Services
