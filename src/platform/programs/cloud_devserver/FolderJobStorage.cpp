/*
 * Keeps each user's files in one folder under the root and hands out a file's own name there as
 * its id. Adding and replacing both copy into a QSaveFile, which takes the target's place only on
 * commit, so a failed copy leaves an earlier file whole. User ids, names and file ids must pass
 * IsSafeStorageName before they become part of a path. One mutex makes the writers take turns,
 * while lookups run without it.
 */
#include "FolderJobStorage.h"

#include "AccountStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUuid>

namespace Kvl::DevServer {

namespace {

// Copies in slices, so that a package of any size never sits in memory whole.
bool CopyInto(const QString& sourcePath, QSaveFile& target, QString& error)
{
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read %1").arg(sourcePath);
        return false;
    }
    QByteArray slice;
    while (!(slice = source.read(1 << 20)).isEmpty()) {
        if (target.write(slice) != slice.size()) {
            error = QStringLiteral("cannot write %1: %2").arg(target.fileName(), target.errorString());
            return false;
        }
    }
    // An empty slice means either the end or a read error. Without this test a half-read source
    // would be committed as if it were complete.
    if (source.error() != QFileDevice::NoError) {
        error = QStringLiteral("cannot read %1").arg(sourcePath);
        return false;
    }
    if (!target.commit()) {
        error = QStringLiteral("cannot write %1: %2").arg(target.fileName(), target.errorString());
        return false;
    }
    return true;
}

} // namespace

FolderJobStorage::FolderJobStorage(QString root) : m_root(std::move(root)) {}

QString FolderJobStorage::UserFolder(const std::string& userId) const
{
    return QDir(m_root).filePath(QString::fromStdString(userId));
}

// Takes no lock, because ReplaceFile calls it while holding the mutex, which one thread cannot
// lock twice. An unsafe name and a missing file give the same error, and `path` is set only on
// success.
bool FolderJobStorage::FilePath(const std::string& userId, const std::string& fileId, QString& path,
                                QString& error) const
{
    if (!IsSafeStorageName(userId) || !IsSafeStorageName(fileId)) {
        error = QStringLiteral("no such file");
        return false;
    }
    const QString candidate = QDir(UserFolder(userId)).filePath(QString::fromStdString(fileId));
    if (!QFileInfo(candidate).isFile()) {
        error = QStringLiteral("no such file");
        return false;
    }
    path = candidate;
    return true;
}

bool FolderJobStorage::AddFile(const std::string& userId, const std::string& /*folderId*/, const std::string& name,
                               const QString& sourcePath, bool /*hidden*/, std::string& fileId, QString& error)
{
    if (!IsSafeStorageName(userId) || !IsSafeStorageName(name)) {
        error = QStringLiteral("the name cannot be stored");
        return false;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!QDir().mkpath(UserFolder(userId))) {
        error = QStringLiteral("cannot create the user's folder");
        return false;
    }
    // Twelve random hex digits and a hyphen go in front, so that two files called model.obj get
    // ids of their own, such as 0123456789ab-model.obj.
    const std::string id = QUuid::createUuid().toString(QUuid::Id128).left(12).toStdString() + "-" + name;
    // Tested again because the prefix adds 13 characters to a name that passed without it.
    if (!IsSafeStorageName(id)) {
        error = QStringLiteral("the name is too long");
        return false;
    }
    QSaveFile target(QDir(UserFolder(userId)).filePath(QString::fromStdString(id)));
    if (!target.open(QIODevice::WriteOnly)) {
        error = QStringLiteral("cannot write %1: %2").arg(target.fileName(), target.errorString());
        return false;
    }
    if (!CopyInto(sourcePath, target, error))
        return false;
    // Set last, so that the caller gets an id only for a file that was committed.
    fileId = id;
    return true;
}

bool FolderJobStorage::ReplaceFile(const std::string& userId, const std::string& fileId, const QString& sourcePath,
                                   QString& error)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    QString path;
    // Only a file that already exists can be replaced; it keeps its id.
    if (!FilePath(userId, fileId, path, error))
        return false;
    QSaveFile target(path);
    if (!target.open(QIODevice::WriteOnly)) {
        error = QStringLiteral("cannot write %1: %2").arg(path, target.errorString());
        return false;
    }
    return CopyInto(sourcePath, target, error);
}

} // namespace Kvl::DevServer
