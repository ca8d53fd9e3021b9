#pragma once

#include "kvl_app_service_export.h"

#include <QString>
#include <QUuid>
#include <QtGlobal>

#include <functional>

namespace Kvl::Services {

// What an upload asks of the signed-in session's storage. Every call blocks
// until it has an answer; calls come from several upload threads at once.
// The cloud session implements it.
class KVL_APP_SERVICE_EXPORT ICloudFileSink {
public:
    // Bytes sent so far and the file's size.
    using Progress = std::function<void(quint64 done, quint64 total)>;

    virtual ~ICloudFileSink();

    virtual bool IsLoggedIn() = 0;
    // Signs in again from the stored login when needed, without asking the user.
    virtual bool SilentLogin() = 0;
    // A top-level folder: the one of that name when rename is false and there
    // is one, else a new one (under a free name when the name is taken).
    virtual bool FindOrCreateFolder(const QString& name, bool rename, QString& folderId) = 0;
    // The id and size of the file called name in the folder, when there is one.
    virtual bool FindFile(const QString& name, const QString& folderId, QString& fileId, qint64& size) = 0;
    // Streams the local file from disk into the folder under its file name.
    virtual bool Upload(const QString& localPath, const QString& folderId, const QUuid& transferId,
                        const Progress& progress, QString& fileId) = 0;
    // True when the storage refused the calling thread's last Upload for want
    // of room, so that trying again cannot help; `serverMessage` gets what the
    // storage said to the user (may be empty).
    virtual bool UploadRefusedForRoom(QString& serverMessage)
    {
        serverMessage.clear();
        return false;
    }
    // True when the storage refused the calling thread's last Upload as larger
    // than it takes in one file; no retry helps either.
    virtual bool UploadRefusedAsTooLarge(QString& serverMessage)
    {
        serverMessage.clear();
        return false;
    }
    // Aborts, or lets go on again, the transfer of that id only.
    virtual void CancelUpload(const QUuid& transferId) = 0;
    virtual void RestoreUpload(const QUuid& transferId) = 0;
};

// Where an upload keeps each photo the cloud confirmed, before it goes on,
// so that a restarted upload sends only the others. Called from the upload
// threads; true when the record is durable.
class KVL_APP_SERVICE_EXPORT IUploadJournal {
public:
    virtual ~IUploadJournal();
    virtual bool RecordUploaded(const QString& localPath, const QString& fileId, const QString& folderId) = 0;
};

} // namespace Kvl::Services
