/*
 * Serves the jobs' files from the user's storage and falls back to plain folders for an id the
 * store has no path for; new files go to the store only. PublishPackage builds on the other two
 * writers: it first replaces the content of the job's output file, then adds the same source under
 * the given name in the folder that holds that output.
 */
#include "StorageJobStorage.h"

#include "StorageStore.h"

#include <QFile>

namespace Kvl::DevServer {

StorageJobStorage::StorageJobStorage(StorageStore& store, QString folderRoot)
    : m_store(store), m_folders(std::move(folderRoot))
{}

bool StorageJobStorage::FilePath(const std::string& userId, const std::string& fileId, QString& path,
                                 QString& error) const
{
    path = m_store.filePath(userId, fileId);
    // The folders are asked only when the store's path is empty, and then both path and error are
    // theirs to fill.
    return !path.isEmpty() || m_folders.FilePath(userId, fileId, path, error);
}

bool StorageJobStorage::AddFile(const std::string& userId, const std::string& folderId, const std::string& name,
                                const QString& sourcePath, bool hidden, std::string& fileId, QString& error)
{
    std::string reason;
    // An empty id is the sign of failure; only then is the reason passed on as the error.
    fileId = m_store.addFile(userId, folderId, name, sourcePath, hidden, &reason);
    if (fileId.empty())
        error = QString::fromStdString(reason);
    return !fileId.empty();
}

bool StorageJobStorage::ReplaceFile(const std::string& userId, const std::string& fileId, const QString& sourcePath,
                                    QString& error)
{
    // An id without a path in the store is taken for a folder-storage file, and the whole
    // replacement is handed over.
    if (m_store.filePath(userId, fileId).isEmpty())
        return m_folders.ReplaceFile(userId, fileId, sourcePath, error);
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read %1: %2").arg(sourcePath, source.errorString());
        return false;
    }
    // CommitContent is reached only after the whole source went in; an earlier return drops the
    // upload uncommitted.
    const std::unique_ptr<StorageUpload> upload = m_store.BeginUpload(userId);
    if (!upload) {
        error = QStringLiteral("the storage takes no file now");
        return false;
    }
    while (!source.atEnd()) {
        // Reads 1 MiB at a time, so a large package is not held in memory whole. An empty chunk
        // before the end of the file ends the copy as a failure, just as a refused write does.
        const QByteArray chunk = source.read(1 << 20);
        if (chunk.isEmpty() || !upload->Write(chunk.constData(), static_cast<size_t>(chunk.size()))) {
            error = QStringLiteral("the content did not go in: %1")
                        .arg(QLatin1String(StorageStore::ResultText(upload->Result())));
            return false;
        }
    }
    StorageItem item;
    const EStorageResult result = m_store.CommitContent(*upload, fileId, item);
    if (result != EStorageResult::eOk) {
        error = QStringLiteral("the content was not kept: %1").arg(QLatin1String(StorageStore::ResultText(result)));
        return false;
    }
    return true;
}

bool StorageJobStorage::PublishPackage(const std::string& userId, const std::string& outputFileId,
                                       const std::string& name, const QString& sourcePath, QString& error)
{
    if (!ReplaceFile(userId, outputFileId, sourcePath, error))
        return false;
    // The record is needed for its parentId, the folder to publish into. By now the output file
    // holds the new content, so a false returned further down does not mean that nothing changed.
    StorageItem output;
    if (m_store.Item(userId, outputFileId, output) != EStorageResult::eOk)
        return true; // a folder-storage file: no folder to publish into
    // A later job of the same name replaces the earlier job's mesh: that one
    // goes to the trash and the new one comes under a new id, so a client
    // waiting for its job's mesh never takes the earlier one for it.
    StorageFilter sameName;
    sameName.name = name;
    // Hidden files are listed too, so one of this name is also set aside before the add.
    sameName.visibility = StorageFilter::EVisibility::eAny;
    std::vector<StorageItem> earlier;
    if (m_store.List(userId, output.parentId, sameName, earlier) == EStorageResult::eOk) {
        for (const StorageItem& item : earlier) {
            if (item.blob.empty())
                continue; // a folder of that name stays; the add below says so
            if (const EStorageResult removed = m_store.Remove(userId, item.id, true); removed != EStorageResult::eOk) {
                error = QStringLiteral("cannot set the earlier %1 aside: %2")
                            .arg(QString::fromStdString(name), QLatin1String(StorageStore::ResultText(removed)));
                return false;
            }
        }
    }
    std::string fileId;
    return AddFile(userId, output.parentId, name, sourcePath, false, fileId, error);
}

} // namespace Kvl::DevServer
