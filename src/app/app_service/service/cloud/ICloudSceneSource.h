#pragma once

#include "FileInfo.h"
#include "kvl_app_service_export.h"

#include <app_service/cloud/LidoraWebApiWrapper.h>
#include <app_service/service/jobs/SceneCacheItem.h>

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <vector>

namespace Kvl::Services {

// What the cloud photo-scene loader asks of the cloud: the signed-in session's
// storage, the photo-to-mesh service's scene properties and the local cache of
// cloud jobs. Every call blocks until it has an answer. The cloud services
// register their implementation with LoaderPhotoScene::SetCloudSceneSource.
class KVL_APP_SERVICE_EXPORT ICloudSceneSource {
public:
    virtual ~ICloudSceneSource() = default;

    virtual bool IsLoggedIn() = 0;
    // True when the service's first "Photoscene" answer was read into `properties`.
    virtual bool QueryProperties(const QString& sceneId, LidoraWebApiWrapper::SceneProperties& properties) = 0;
    // Fills `item` from the cache of cloud jobs; false (item untouched) when the
    // scene is not cached.
    virtual bool LookupCachedScene(const QString& sceneId, SceneCacheItem& item) = 0;
    virtual bool GetFileInfo(const QString& fileId, QString& name, qint64& size, QString& parentId) = 0;
    virtual std::vector<FileInfo> ListFolderContents(const QString& folderId, const QString& filter) = 0;
    // Null when the file has no thumbnail of that size.
    virtual QImage Thumbnail(const QString& fileId, int size) = 0;
    // The hosts of the storage service, the only ones previews are fetched from.
    virtual QStringList StorageHosts() = 0;
    // At most maxBytes of the bytes at the address; empty on failure or when
    // the answer is larger.
    virtual QByteArray Download(const QUrl& address, qint64 maxBytes) = 0;
};

} // namespace Kvl::Services
