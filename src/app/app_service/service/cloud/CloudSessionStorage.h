#pragma once

#include "ICloudFileSink.h"
#include "ICloudFileSource.h"
#include "ICloudFileStore.h"
#include "kvl_app_service_export.h"

namespace Kvl::Services {

class CloudPlatformSession;

// The signed-in session's storage as the cloud jobs see it: mesh folders and
// placeholders, photo uploads streamed from disk, and downloads streamed to
// disk. Callable from several worker threads at once; the session serialises
// what needs it.
class KVL_APP_SERVICE_EXPORT CloudSessionStorage : public ICloudFileStore,
                                                   public ICloudFileSink,
                                                   public ICloudFileSource {
public:
    // The top folder of the user's storage.
    static const QString ROOT_FOLDER_ID;

    // The session must outlive the storage (the cloud service's one does).
    explicit CloudSessionStorage(CloudPlatformSession& session);
    ~CloudSessionStorage() override;

    bool IsLoggedIn() override;
    bool SilentLogin() override;

    bool GetFileId(const QString& name, const QString& folderId, QString& fileId) override;
    bool CreateFolder(const QString& name, const QString& parentId, QString& folderId) override;
    bool UploadHidden(const QString& name, const QByteArray& content, const QString& folderId,
                      QString& fileId) override;
    bool GetFileSize(const QString& fileId, qint64& size) override;

    bool FindOrCreateFolder(const QString& name, bool rename, QString& folderId) override;
    bool FindFile(const QString& name, const QString& folderId, QString& fileId, qint64& size) override;
    bool Upload(const QString& localPath, const QString& folderId, const QUuid& transferId,
                const ICloudFileSink::Progress& progress, QString& fileId) override;
    bool UploadRefusedForRoom(QString& serverMessage) override;
    bool UploadRefusedAsTooLarge(QString& serverMessage) override;
    void CancelUpload(const QUuid& transferId) override;
    void RestoreUpload(const QUuid& transferId) override;

    bool Download(const QString& fileId, QIODevice& target, const QUuid& transferId,
                  const ICloudFileSource::Progress& progress) override;

private:
    CloudPlatformSession& session;
};

} // namespace Kvl::Services
