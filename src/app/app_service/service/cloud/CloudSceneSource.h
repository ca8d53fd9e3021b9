#pragma once

#include "ICloudSceneSource.h"
#include "kvl_app_service_export.h"

namespace Kvl::Services {

class CloudPlatformSession;
class SceneCache;

// The cloud as the photo-scene loader sees it: the signed-in session's
// storage, the photo-to-mesh service's scene properties (a web client per
// call, on the calling thread) and the scene cache's jobs.
class KVL_APP_SERVICE_EXPORT CloudSceneSource : public ICloudSceneSource {
public:
    // Both must outlive the source (the services' own do).
    CloudSceneSource(CloudPlatformSession& session, SceneCache& cache);
    ~CloudSceneSource() override;

    bool IsLoggedIn() override;
    bool QueryProperties(const QString& sceneId, LidoraWebApiWrapper::SceneProperties& properties) override;
    bool LookupCachedScene(const QString& sceneId, SceneCacheItem& item) override;
    bool GetFileInfo(const QString& fileId, QString& name, qint64& size, QString& parentId) override;
    std::vector<FileInfo> ListFolderContents(const QString& folderId, const QString& filter) override;
    QImage Thumbnail(const QString& fileId, int size) override;
    QStringList StorageHosts() override;
    QByteArray Download(const QUrl& address, qint64 maxBytes) override;

    // Previews are small pictures; a larger answer is not one.
    static constexpr qint64 MAX_THUMBNAIL_BYTES = 4 * 1024 * 1024;

private:
    CloudPlatformSession& session;
    SceneCache& cache;
};

} // namespace Kvl::Services
