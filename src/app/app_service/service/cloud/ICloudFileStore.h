#pragma once

#include "kvl_app_service_export.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace Kvl::Services {

// What a cloud mesh job asks of the signed-in session's storage. Every call
// blocks until it has an answer. The cloud session implements it.
class KVL_APP_SERVICE_EXPORT ICloudFileStore {
public:
    virtual ~ICloudFileStore();

    virtual bool IsLoggedIn() = 0;
    // Signs in again from the stored login when needed, without asking the user.
    virtual bool SilentLogin() = 0;
    // The id of the item called name in the folder.
    virtual bool GetFileId(const QString& name, const QString& folderId, QString& fileId) = 0;
    virtual bool CreateFolder(const QString& name, const QString& parentId, QString& folderId) = 0;
    // Stores content as a hidden file called name in the folder.
    virtual bool UploadHidden(const QString& name, const QByteArray& content, const QString& folderId,
                              QString& fileId) = 0;
    virtual bool GetFileSize(const QString& fileId, qint64& size) = 0;
};

} // namespace Kvl::Services
