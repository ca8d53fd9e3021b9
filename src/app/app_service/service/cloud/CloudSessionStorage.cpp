/*
 * Adapts the cloud session to the store, sink and source interfaces of the cloud jobs. Most calls
 * go straight to the session, with an empty folder id turned into the root folder where the
 * interface allows it. The session transfers files by path, so content held in memory or bound for
 * an open device passes through a temporary folder that is removed on return. Progress reaches the
 * caller through a signal connection that lasts for one transfer.
 */
#include "CloudSessionStorage.h"

#include "CloudPlatformSession.h"
#include "FileInfo.h"

#include <app_service/service/reporting/AppServiceLog.h>

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QTemporaryDir>

#include <vector>

namespace Kvl::Services {

namespace {

// 1 << 20 is 1048576 bytes, the most that CopyInto holds at once.
constexpr qint64 kCopyChunkBytes = 1 << 20;

// Forwards the session's progress signals of one transfer while it lives.
class ProgressForwarding {
public:
    template<typename Signal, typename Progress>
    ProgressForwarding(CloudPlatformSession& session, Signal signal, const QUuid& transferId, const Progress& progress)
    {
        // Without a callback or an id nothing is connected, and the destructor then disconnects an
        // empty connection, which does nothing.
        if (!progress || transferId.isNull())
            return;
        const QString id = transferId.toString();
        // A direct connection runs the callback in the thread that emits, during the transfer. A
        // queued one would wait for the event loop of the session's thread and could arrive after
        // the transfer ended. The callback must therefore cope with being called on a worker
        // thread.
        connection = QObject::connect(
            &session, signal, &session,
            [id, progress](quint64 done, quint64 total, const QString& transfer) {
                // Transfers running at the same time share the one signal, so each forwarding
                // picks out its own by the id's text.
                if (transfer == id)
                    progress(done, total);
            },
            Qt::DirectConnection);
    }
    ~ProgressForwarding() { QObject::disconnect(connection); }
    ProgressForwarding(const ProgressForwarding&) = delete;
    ProgressForwarding& operator=(const ProgressForwarding&) = delete;

private:
    QMetaObject::Connection connection;
};

// A scratch folder next to `target` when it is a file (same disk), else in the temporary location.
QString ScratchParent(const QIODevice& target)
{
    // A target that is not a file, such as a QBuffer, has no folder of its own and gets the
    // temporary location, as does a file without a name or in a folder that cannot be written.
    if (const auto* file = qobject_cast<const QFileDevice*>(&target)) {
        const QString folder = QFileInfo(file->fileName()).absolutePath();
        if (!file->fileName().isEmpty() && QFileInfo(folder).isWritable())
            return folder;
    }
    return QDir::tempPath();
}

bool CopyInto(QFile& source, QIODevice& target)
{
    QByteArray chunk;
    while (!source.atEnd()) {
        chunk = source.read(kCopyChunkBytes);
        // An empty read before the end is a read error, and a short write counts as failure too.
        // The target may by then hold the earlier chunks.
        if (chunk.isEmpty() || target.write(chunk) != chunk.size())
            return false;
    }
    return true;
}

} // namespace

const QString CloudSessionStorage::ROOT_FOLDER_ID = QStringLiteral("root");

CloudSessionStorage::CloudSessionStorage(CloudPlatformSession& session) : session(session) {}

CloudSessionStorage::~CloudSessionStorage() = default;

bool CloudSessionStorage::IsLoggedIn()
{
    return session.IsLoggedIn();
}

bool CloudSessionStorage::SilentLogin()
{
    return session.IsLoggedIn() || session.Login(false);
}

bool CloudSessionStorage::GetFileId(const QString& name, const QString& folderId, QString& fileId)
{
    return session.GetFileId(name, folderId.isEmpty() ? ROOT_FOLDER_ID : folderId, fileId);
}

bool CloudSessionStorage::CreateFolder(const QString& name, const QString& parentId, QString& folderId)
{
    // The last argument turns off the retry under a free name: a refused name is a failure here,
    // while FindOrCreateFolder accepts a numbered one.
    return session.CreateFolder(name, folderId, parentId.isEmpty() ? ROOT_FOLDER_ID : parentId, false);
}

bool CloudSessionStorage::UploadHidden(const QString& name, const QByteArray& content, const QString& folderId,
                                       QString& fileId)
{
    QTemporaryDir scratch;
    QFile file(scratch.filePath(QStringLiteral("content")));
    if (!scratch.isValid() || !file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
        AppServiceLog(Mavix::Core::eLogError,
                      QStringLiteral("Cannot write the content of '%1' to upload: %2").arg(name, file.errorString()));
        return false;
    }
    // Closing flushes the buffered bytes to disk before the session opens the file by its path.
    // The scratch folder has to live until Upload returns.
    file.close();
    return session.Upload(name, file.fileName(), fileId, folderId.isEmpty() ? ROOT_FOLDER_ID : folderId, QUuid(), true);
}

bool CloudSessionStorage::GetFileSize(const QString& fileId, qint64& size)
{
    QString name;
    QString folderId;
    return session.GetFileInfo(fileId, name, size, folderId);
}

bool CloudSessionStorage::FindOrCreateFolder(const QString& name, bool rename, QString& folderId)
{
    folderId.clear();
    // Without rename the first folder of exactly this name in the root is reused. With rename, or
    // when none is found, one is created, and a refused "Mesh" may become "Mesh 1"; the caller
    // should go by the returned id, not the name.
    if (!rename) {
        for (const FileInfo& item : session.ListFolderContents(ROOT_FOLDER_ID, QString())) {
            if (item.isFolder && item.name == name) {
                folderId = item.id;
                return true;
            }
        }
    }
    return session.CreateFolder(name, folderId, ROOT_FOLDER_ID, true);
}

bool CloudSessionStorage::FindFile(const QString& name, const QString& folderId, QString& fileId, qint64& size)
{
    fileId.clear();
    size = 0;
    QString id;
    if (!session.GetFileId(name, folderId, id) || id.isEmpty())
        return false;
    QString foundName;
    QString parent;
    if (!session.GetFileInfo(id, foundName, size, parent))
        return false;
    // The id is handed out only once the size is known too, so a failure leaves the id empty.
    fileId = id;
    return true;
}

bool CloudSessionStorage::Upload(const QString& localPath, const QString& folderId, const QUuid& transferId,
                                 const ICloudFileSink::Progress& progress, QString& fileId)
{
    // It has to be a named local: a temporary would disconnect at the end of this statement,
    // before the upload starts.
    const ProgressForwarding forwarding(session, &CloudPlatformSession::FileUploadProgress, transferId, progress);
    return session.Upload(QFileInfo(localPath).fileName(), localPath, fileId, folderId, transferId, false);
}

bool CloudSessionStorage::UploadRefusedForRoom(QString& serverMessage)
{
    // The session keeps the refusal per thread, so ask on the thread that ran the upload, before
    // it uploads again.
    return session.LastUploadRefusedForRoom(serverMessage);
}

bool CloudSessionStorage::UploadRefusedAsTooLarge(QString& serverMessage)
{
    return session.LastUploadRefusedAsTooLarge(serverMessage);
}

void CloudSessionStorage::CancelUpload(const QUuid& transferId)
{
    session.CancelUpload(transferId);
}

void CloudSessionStorage::RestoreUpload(const QUuid& transferId)
{
    session.RestoreUpload(transferId);
}

bool CloudSessionStorage::Download(const QString& fileId, QIODevice& target, const QUuid& transferId,
                                   const ICloudFileSource::Progress& progress)
{
    // The storage writes whole files only; it is copied into the target in chunks, never held in memory.
    QTemporaryDir scratch(QDir(ScratchParent(target)).filePath(QStringLiteral(".download-XXXXXX")));
    if (!scratch.isValid()) {
        AppServiceLog(
            Mavix::Core::eLogError,
            QStringLiteral("Cannot make a folder to download '%1' into: %2").arg(fileId, scratch.errorString()));
        return false;
    }
    const QString path = scratch.filePath(QStringLiteral("content"));
    {
        // The inner scope ends the forwarding before the copy begins. For a target /data/a.jpg the
        // storage writes to a file named content in a /data/.download-XXXXXX folder, the X's
        // replaced by random characters.
        const ProgressForwarding forwarding(session, &CloudPlatformSession::FileDownloadProgress, transferId, progress);
        if (!session.Download(path, fileId, transferId, true))
            return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !CopyInto(file, target)) {
        AppServiceLog(
            Mavix::Core::eLogError,
            QStringLiteral("Cannot copy the download of '%1' into place: %2").arg(fileId, target.errorString()));
        return false;
    }
    return true;
}

} // namespace Kvl::Services
