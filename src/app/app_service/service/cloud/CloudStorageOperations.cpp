// The session's operations on the user's cloud storage, through the storage
// library's "my" service: one end point per operation, items read from the
// library's callbacks, transfers reported under their transfer ids.
#include "CloudPlatformSession.h"
#include "CloudPlatformSessionPrivate.h"

#include <Tessly/TesslyCloud.h>
#include <app_service/cloud/NetworkHelper.h>
#include <app_service/service/reporting/AppServiceLog.h>

#include <QDir>
#include <QDomDocument>
#include <QFileInfo>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>

#include <memory>
#include <mutex>
#include <optional>

namespace Kvl::Services {

namespace {

// End points are made and ended one at a time in the process.
std::mutex g_endPointMutex;

// Holds its own copies of what one library callback reports, so that nothing refers to the
// library's strings after the call. The links keep the order of the listing, because ThumbnailUrl
// takes a size as an index into them.
struct StorageItem {
    QString id;
    QString name;
    QString parentId;
    qint64 size = 0;
    bool isFolder = false;
    QStringList thumbnailLinks;
};

// Travels through the library as the void pointer of the progress callbacks, so it must live until
// the transfer call returns. A null transferId means that no progress is reported and that the
// upload cannot be cancelled.
struct TransferContext {
    QUuid transferId;
    CloudPlatformSession* session = nullptr;
};

QStringList ThumbnailLinks(const char* linksXml)
{
    QStringList links;
    QDomDocument document;
    // Null, empty or malformed XML gives an empty list, not an error: an item without previews is
    // still a valid item.
    if (!linksXml || !*linksXml || !document.setContent(QByteArray(linksXml)))
        return links;
    const QDomElement root = document.documentElement();
    if (root.tagName() != QLatin1String("File"))
        return links;
    // Goes through every Links element under the root and takes the href of each child whose rel
    // is "thumbnail", whatever the child's tag. Two thumbnail links and one of another rel give a
    // list of two.
    for (QDomElement list = root.firstChildElement(QStringLiteral("Links")); !list.isNull();
         list = list.nextSiblingElement(QStringLiteral("Links"))) {
        for (QDomElement link = list.firstChildElement(); !link.isNull(); link = link.nextSiblingElement()) {
            if (link.attribute(QStringLiteral("rel")) == QLatin1String("thumbnail"))
                links << link.attribute(QStringLiteral("href"));
        }
    }
    return links;
}

void CollectItem(void* context, long long, long long, const char* linksXml, const char* name, const char*,
                 const char* id, const char* parentId, const char*, const char*, const char*, const char*, const char*,
                 const char* type, long long size)
{
    // The context must be a vector of StorageItem, since the cast cannot check it. Null strings
    // become empty ones. An item with a null or empty type is taken for a folder, and the last
    // argument, not the earlier numbers, is the size.
    static_cast<std::vector<StorageItem>*>(context)->push_back(
        StorageItem{QString::fromUtf8(id ? id : ""), QString::fromUtf8(name ? name : ""),
                    QString::fromUtf8(parentId ? parentId : ""), size, !type || !*type, ThumbnailLinks(linksXml)});
}

void CollectId(void* context, const char*, const char*, long long, long long, const char*, const char* id)
{
    // A null context means that the caller has no use for the id, as in Download. Otherwise the
    // context must be a QString that outlives the library call.
    if (context)
        *static_cast<QString*>(context) = QString::fromUtf8(id ? id : "");
}

QString ThumbnailUrl(const StorageItem& item, int size)
{
    if (item.thumbnailLinks.isEmpty())
        return {};
    // A size outside the list falls back to the last link. With three links size 2 gives the
    // third; with a single link the same size gives that one, so an item with any link gets an
    // address.
    return size >= 0 && size < item.thumbnailLinks.size() ? item.thumbnailLinks.at(size) : item.thumbnailLinks.last();
}

FileInfo ToFileInfo(const StorageItem& item)
{
    // Listings carry the address of index 2, or the last link when there are fewer than three.
    // Callers who want another size go through Thumbnail.
    return FileInfo{item.id, item.name, item.size, item.parentId, ThumbnailUrl(item, 2), item.isFolder};
}

} // namespace

TesslyCloudStorageEndPoint::TesslyCloudStorageEndPoint(long long session, int serverIndex, const char* service)
{
    // Serialises creation with every other creation and destruction of end points. The lock is not
    // held while an end point is used, so operations on different end points can overlap.
    std::lock_guard<std::mutex> lock(g_endPointMutex);
    m_handle = TesslyCloud_Storage_createEndPoint(session, TesslyCloud_Storage_getServerAddress(serverIndex), 0,
                                                  service, nullptr, nullptr);
    // A failed creation is only logged and leaves a negative handle. The constructor does not
    // throw, so each operation has to ask IsValid before it passes the handle on.
    if (m_handle < 0)
        AppServiceLog(Mavix::Core::eLogError,
                      QStringLiteral("Could not create storage end-point (service='%1')!").arg(service));
}

TesslyCloudStorageEndPoint::~TesslyCloudStorageEndPoint()
{
    std::lock_guard<std::mutex> lock(g_endPointMutex);
    TesslyCloud_Storage_destroyEndPoint(m_handle);
    m_handle = -1;
}

// The upload's progress: a cancelled transfer is stopped here.
int CloudUploadProgress(void* context, const char*, const char*, long long done, long long total)
{
    auto* transfer = static_cast<TransferContext*>(context);
    // Without a session or a transfer id there is nothing to look up or report, and the upload
    // simply goes on.
    if (transfer && transfer->session && !transfer->transferId.isNull()) {
        CloudPlatformSessionPrivate& d = *transfer->session->d;
        {
            QReadLocker reading(&d.canceledUploadsLock);
            if (d.canceledUploads.contains(transfer->transferId)) {
                // The read lock is given up first because a QReadWriteLock cannot be upgraded:
                // asking for the write lock while still holding the read lock would block this
                // thread for good. Should another thread remove the id in between, removeAll finds
                // nothing and the upload is still stopped.
                reading.unlock();
                QWriteLocker writing(&d.canceledUploadsLock);
                // The cancellation is used up here, so that a later upload under the same id is
                // not stopped by it.
                d.canceledUploads.removeAll(transfer->transferId);
                return 1;
            }
        }
        // Emitted after the lock's scope has ended: a directly connected slot may call
        // CancelUpload, which takes the same lock for writing.
        emit transfer->session->FileUploadProgress(static_cast<quint64>(done), static_cast<quint64>(total),
                                                   transfer->transferId.toString());
    }
    if (done == total)
        AppServiceLog(Mavix::Core::eLogDebug, QStringLiteral("Uploaded: %1 bytes").arg(done));
    return 0;
}

static int OnDownloadProgress(void* context, const char*, const char*, long long done, long long total)
{
    auto* transfer = static_cast<TransferContext*>(context);
    // Only reports. The list of cancelled uploads is not looked at, and the result is 0 each time,
    // so CancelUpload has no effect on a download.
    if (transfer && transfer->session && !transfer->transferId.isNull())
        emit transfer->session->FileDownloadProgress(static_cast<quint64>(done), static_cast<quint64>(total),
                                                     transfer->transferId.toString());
    if (done == total)
        AppServiceLog(Mavix::Core::eLogDebug, QStringLiteral("Downloaded: %1 bytes").arg(done));
    return 0;
}

namespace {

// The items of a folder, or nothing when the end point or the listing failed.
std::optional<std::vector<StorageItem>> ListItems(const TesslyCloudStorageEndPoint& endPoint, const QString& folder,
                                                  const QString& filter)
{
    if (!endPoint.IsValid())
        return std::nullopt;
    // The callback fills this vector during the library call. An empty vector is a folder that was
    // listed and has nothing in it, which GetAvailableName must tell apart from the nullopt of a
    // failure.
    std::vector<StorageItem> items;
    // Named arrays keep the UTF-8 text alive for the whole call, as constData only points into
    // them.
    const QByteArray folderText = folder.toUtf8();
    const QByteArray filterText = filter.toUtf8();
    const long long result =
        filter.isEmpty()
            ? TesslyCloud_Storage_listContents(endPoint.Handle(), folderText.constData(), &CollectItem, &items)
            : TesslyCloud_Storage_listFilteredContents(endPoint.Handle(), folderText.constData(), &CollectItem, &items,
                                                       filterText.constData());
    if (result < 0) {
        AppServiceLog(Mavix::Core::eLogDebug,
                      QStringLiteral("Failed to list folder '%1' (filter=%2)").arg(folder, filter));
        return std::nullopt;
    }
    return items;
}

} // namespace

std::vector<FileInfo> CloudPlatformSession::ListFolderContents(const QString& folder, const QString& filter)
{
    const TesslyCloudStorageEndPoint endPoint(d->StorageSession(), d->StorageServerIndex(), "my");
    std::vector<FileInfo> infos;
    // A failed listing and an empty folder both come back as an empty list here. Code that has to
    // tell them apart uses ListItems directly.
    if (const std::optional<std::vector<StorageItem>> items = ListItems(endPoint, folder, filter)) {
        for (const StorageItem& item : *items)
            infos.push_back(ToFileInfo(item));
    }
    return infos;
}

bool CloudPlatformSession::FindFilesInFolder(const QString& folder, const QStringList& extensions,
                                             QList<FileInfo>& found, bool recursive)
{
    found.clear();
    // Breadth first over the folders, so that what one folder gives is kept when the next is searched.
    QStringList folders{folder};
    // Goes by index and reads the size anew each round, because the body appends subfolders to the
    // list and would invalidate iterators.
    for (int next = 0; next < folders.size(); ++next) {
        const TesslyCloudStorageEndPoint endPoint(d->StorageSession(), d->StorageServerIndex(), "my");
        const std::optional<std::vector<StorageItem>> items = ListItems(endPoint, folders[next], QString());
        // One folder that cannot be listed ends the whole search with false, though matches from
        // the folders before it stay in found.
        if (!items)
            return false;
        for (const StorageItem& item : *items) {
            if (item.isFolder && recursive) {
                // Bounds the search: once 10000 folders are queued, further ones are left out
                // without an error, and the result can still be true.
                if (folders.size() < 10000)
                    folders << item.id;
                continue;
            }
            for (const QString& extension : extensions) {
                // Extensions are given without the dot, and case does not matter: "jpg" matches
                // "photo.JPG" but not "photojpg". The break keeps an item that matches two
                // extensions from being added twice.
                if (item.name.endsWith(QLatin1Char('.') + extension, Qt::CaseInsensitive)) {
                    found.append(ToFileInfo(item));
                    break;
                }
            }
        }
    }
    return true;
}

bool CloudPlatformSession::FindFilesInFolder(const QString& folder, const QStringList& extensions, QStringList& names,
                                             bool recursive)
{
    QList<FileInfo> found;
    if (!FindFilesInFolder(folder, extensions, found, recursive))
        return false;
    // Cleared only after the search succeeded, so a failure leaves the caller's list as it was.
    names.clear();
    for (const FileInfo& info : found)
        names << info.name;
    return true;
}

bool CloudPlatformSession::GetFileId(const QString& name, const QString& folder, QString& id)
{
    AppServiceLog(Mavix::Core::eLogDebug, QStringLiteral("Get file id: '%1'").arg(name));
    id.clear();
    if (name.isEmpty()) {
        AppServiceLog(Mavix::Core::eLogError, QStringLiteral("Remote file name not specified."));
        return false;
    }
    const TesslyCloudStorageEndPoint endPoint(d->StorageSession(), d->StorageServerIndex(), "my");
    // The name is looked up by listing the whole folder, so the cost grows with the folder.
    const std::optional<std::vector<StorageItem>> items = ListItems(endPoint, folder, QString());
    if (!items)
        return false;
    for (const StorageItem& item : *items) {
        // The match is exact in case and takes the first item of that name, folder or file. A
        // false result with an empty id covers both a missing name and a failed listing.
        if (item.name == name) {
            id = item.id;
            return true;
        }
    }
    return false;
}

bool CloudPlatformSession::GetFileInfo(const QString& fileId, QString& name, qint64& size, QString& folderId)
{
    AppServiceLog(Mavix::Core::eLogTrace, QStringLiteral("Get file info: '%1'").arg(fileId));
    // The outputs are reset before any check, so that no early return leaves values from a
    // previous call in them.
    name.clear();
    folderId.clear();
    size = 0;
    if (fileId.isEmpty()) {
        AppServiceLog(Mavix::Core::eLogError, QStringLiteral("Remote file id not specified."));
        return false;
    }
    const TesslyCloudStorageEndPoint endPoint(d->StorageSession(), d->StorageServerIndex(), "my");
    if (!endPoint.IsValid())
        return false;
    std::vector<StorageItem> items;
    // The details arrive through the listing callback. A result of 1 alone is not enough: without
    // a collected item, front() on the empty vector would be undefined.
    if (TesslyCloud_Storage_getFileInfo(endPoint.Handle(), fileId.toUtf8().constData(), &CollectItem, &items) != 1
        || items.empty())
        return false;
    name = items.front().name;
    size = items.front().size;
    folderId = items.front().parentId;
    return true;
}

QString CloudPlatformSession::GetAvailableName(const QString& name, const QString& folder, const QString& delimiter)
{
    if (name.isEmpty()) {
        AppServiceLog(Mavix::Core::eLogError, QStringLiteral("Remote folder name not specified."));
        return {};
    }
    if (delimiter.isEmpty()) {
        AppServiceLog(Mavix::Core::eLogError, QStringLiteral("Sequence delimeter not specified."));
        return {};
    }
    const TesslyCloudStorageEndPoint endPoint(d->StorageSession(), d->StorageServerIndex(), "my");
    const std::optional<std::vector<StorageItem>> items = ListItems(endPoint, folder, QString());
    // A failed listing gives an empty name, not the wanted one, since nothing is known about which
    // names are taken.
    if (!items)
        return {};
    if (items->empty())
        return name;
    // Splits at the last dot so that the number goes before the extension: "scan.tar.gz" gives the
    // base "scan.tar" and the extension ".gz".
    QString base = QFileInfo(name).completeBaseName();
    const QString extension = name.mid(base.size());
    int counter = 1;
    // The search starts one before the last character, so that a one-character delimiter at the
    // very end, with no number after it, is not found. Bases shorter than two are left out because
    // lastIndexOf reads a negative start as counted from the end.
    const int delimiterAt = base.size() >= 2 ? base.lastIndexOf(delimiter, base.size() - 2) : -1;
    if (delimiterAt >= 0) {
        bool ok = false;
        const uint number = base.mid(delimiterAt + delimiter.size()).toUInt(&ok);
        // Continues an existing number instead of adding a second one: "Mesh 3.obj" gives the base
        // "Mesh" and the counter 4, so the next candidate is "Mesh 4.obj". A number out of range
        // stays part of the name: "Scan 2024" goes on as "Scan 2024 1".
        if (ok && number >= 1 && number <= 511) {
            base = base.left(delimiterAt);
            counter = static_cast<int>(number) + 1;
        }
    }
    const auto taken = [&items](const QString& candidate) {
        for (const StorageItem& item : *items) {
            // Ignores case, unlike GetFileId: "mesh" counts as taken when "Mesh" exists.
            if (item.name.compare(candidate, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    };
    QString candidate = name;
    // The wanted name itself is tried first, and a number is added only when it is taken. The
    // counter's limit ends the search with an empty name, which callers must treat as failure.
    while (counter <= 512) {
        if (!taken(candidate))
            return candidate;
        candidate = QStringLiteral("%1%2%3%4").arg(base, delimiter).arg(counter).arg(extension);
        ++counter;
    }
    return {};
}

bool CloudPlatformSession::CreateFolder(const QString& name, QString& id, const QString& parentId,
                                        bool retryWithFreeName)
{
    AppServiceLog(Mavix::Core::eLogDebug, QStringLiteral("Create folder: '%1'").arg(name));
    id.clear();
    if (name.isEmpty()) {
        AppServiceLog(Mavix::Core::eLogError, QStringLiteral("Remote folder name not specified."));
        return false;
    }
    long long result = -1;
    {
        const TesslyCloudStorageEndPoint endPoint(d->StorageSession(), d->StorageServerIndex(), "my");
        if (!endPoint.IsValid())
            return false;
        // CollectId writes the new folder's id straight into the caller's string during the call.
        result = TesslyCloud_Storage_createFolder(endPoint.Handle(), parentId.toUtf8().constData(),
                                                  name.toUtf8().constData(), &CollectId, &id);
    }
    // Any failure leads here, not only a taken name. If "Mesh" is taken, the second try uses "Mesh
    // 1"; if the listing shows it free, the same name is simply tried again. The name can be free
    // in the listing and taken a moment later, so this result is checked like the first.
    if (retryWithFreeName && result != 1) {
        const QString freeName = GetAvailableName(name, parentId, QStringLiteral(" "));
        const TesslyCloudStorageEndPoint endPoint(d->StorageSession(), d->StorageServerIndex(), "my");
        if (!freeName.isEmpty() && endPoint.IsValid())
            result = TesslyCloud_Storage_createFolder(endPoint.Handle(), parentId.toUtf8().constData(),
                                                      freeName.toUtf8().constData(), &CollectId, &id);
        AppServiceLog(Mavix::Core::eLogDebug, QStringLiteral("Retrying create folder: '%1'").arg(freeName));
    }
    if (result != 1)
        AppServiceLog(Mavix::Core::eLogDebug, QStringLiteral("Create folder failed!"));
    else
        AppServiceLog(Mavix::Core::eLogDebug, QStringLiteral("Created folder (id='%1').").arg(id));
    return result == 1;
}

bool CloudPlatformSession::RemoveFolder(const QString& folderId, const QString& fileId, bool flag)
{
    if (folderId.isEmpty() && fileId.isEmpty()) {
        AppServiceLog(Mavix::Core::eLogError, QStringLiteral("Remote folder id and file id not specified."));
        return false;
    }
    // A file id decides that a file is meant, even when a folder id comes with it. A folder id
    // alone removes the folder.
    const bool isFile = !fileId.isEmpty();
    AppServiceLog(Mavix::Core::eLogDebug, isFile ? QStringLiteral("Remove file: '%1'").arg(fileId)
                                                 : QStringLiteral("Remove folder: '%1'").arg(folderId));
    const TesslyCloudStorageEndPoint endPoint(d->StorageSession(), d->StorageServerIndex(), "my");
    // The library is called only with a valid end point. The flag arrives there inverted: true is
    // passed as 0 and false as 1.
    const bool removed = endPoint.IsValid()
                         && TesslyCloud_Storage_remove(endPoint.Handle(), folderId.toUtf8().constData(),
                                                       fileId.toUtf8().constData(), flag ? 0 : 1)
                                == 1;
    if (removed)
        AppServiceLog(Mavix::Core::eLogDebug, isFile ? QStringLiteral("Removed file (id='%1').").arg(fileId)
                                                     : QStringLiteral("Removed folder (id='%1').").arg(folderId));
    else
        AppServiceLog(Mavix::Core::eLogDebug,
                      isFile ? QStringLiteral("Remove file failed!") : QStringLiteral("Remove folder failed!"));
    return removed;
}

bool CloudPlatformSession::Rename(const QString& fileId, const QString& newName)
{
    AppServiceLog(Mavix::Core::eLogDebug, QStringLiteral("Renaming: '%1' -> '%2'").arg(fileId, newName));
    const TesslyCloudStorageEndPoint endPoint(d->StorageSession(), d->StorageServerIndex(), "my");
    // Shares the library call with Update, but passes null for the folder and for the local path,
    // so only the id and the new name are given.
    return endPoint.IsValid()
           && TesslyCloud_Storage_updateFile(endPoint.Handle(), nullptr, fileId.toUtf8().constData(),
                                             newName.toUtf8().constData(), 0, 0, 0, 2, nullptr, 0, 0, 0, 0)
                  == 1;
}

bool CloudPlatformSession::Update(const QString& localPath, const QString& fileId, const QString& folderId,
                                  const QString& name)
{
    AppServiceLog(Mavix::Core::eLogDebug, QStringLiteral("Updating: '%1'").arg(fileId));
    if (localPath.isEmpty()) {
        AppServiceLog(Mavix::Core::eLogError, QStringLiteral("Local file path not specified."));
        return false;
    }
    // Both ids are required here, while Rename manages with the file id alone.
    if (folderId.isEmpty() || fileId.isEmpty()) {
        AppServiceLog(Mavix::Core::eLogError, QStringLiteral("Remote folder id or file id not specified."));
        return false;
    }
    const TesslyCloudStorageEndPoint endPoint(d->StorageSession(), d->StorageServerIndex(), "my");
    // Local paths go in the encoding of the local file system, remote names and ids in UTF-8.
    const QByteArray path = QFile::encodeName(localPath);
    // An empty name is passed as null, so no new name is given along with the content. The
    // temporary UTF-8 arrays live until the end of this full expression, which covers the call.
    const bool updated =
        endPoint.IsValid()
        && TesslyCloud_Storage_updateFile(endPoint.Handle(), folderId.toUtf8().constData(), fileId.toUtf8().constData(),
                                          name.isEmpty() ? nullptr : name.toUtf8().constData(), 0, 0, 0, 2,
                                          path.constData(), 0, 0, 0, 0)
               == 1;
    AppServiceLog(Mavix::Core::eLogDebug,
                  updated ? QStringLiteral("Updated file (id='%1').").arg(fileId) : QStringLiteral("Update failed!"));
    return updated;
}

namespace {

// Says why the storage refused an upload. At most one of the two flags is set, as both come from
// comparing the same result, and the message is filled only when one is.
struct UploadRefusal {
    bool forRoom = false;
    bool tooLarge = false;
    QString serverMessage;
};

// Uploads run on several threads at once; each asks about its own.
UploadRefusal& ThreadUploadRefusal()
{
    // One instance per thread, so it needs no lock, and an upload on another thread cannot
    // overwrite the answer. Reading it from a thread other than the uploading one gives that
    // thread's own values.
    thread_local UploadRefusal refusal;
    return refusal;
}

} // namespace

bool CloudPlatformSession::LastUploadRefusedForRoom(QString& serverMessage) const
{
    serverMessage = ThreadUploadRefusal().serverMessage;
    return ThreadUploadRefusal().forRoom;
}

bool CloudPlatformSession::LastUploadRefusedAsTooLarge(QString& serverMessage) const
{
    serverMessage = ThreadUploadRefusal().serverMessage;
    return ThreadUploadRefusal().tooLarge;
}

bool CloudPlatformSession::Upload(const QString& name, const QString& localPath, QString& id, const QString& folderId,
                                  const QUuid& transferId, bool hidden)
{
    AppServiceLog(Mavix::Core::eLogDebug, QStringLiteral("Uploading: '%1' -> '%2'").arg(localPath, name));
    id.clear();
    if (localPath.isEmpty()) {
        AppServiceLog(Mavix::Core::eLogError, QStringLiteral("Local file path not specified."));
        return false;
    }
    const TesslyCloudStorageEndPoint endPoint(d->StorageSession(), d->StorageServerIndex(), "my");
    if (!endPoint.IsValid())
        return false;
    // Stays in scope past the library call, since the progress callback gets the bare pointer.
    const auto transfer = std::make_shared<TransferContext>(TransferContext{transferId, this});
    const QByteArray path = QFile::encodeName(localPath);
    const QByteArray nameText = name.toUtf8();
    // The library takes arrays of files; the count of 1 passed below must match their length. The
    // byte arrays above own the text these pointers refer to.
    const char* paths[] = {path.constData()};
    const char* names[] = {nameText.constData()};
    const char* headers[] = {"x-ujx-visibility:hide"};
    const long long result = TesslyCloud_Storage_uploadFiles(
        endPoint.Handle(), folderId.toUtf8().constData(), paths, name.isEmpty() ? nullptr : names,
        hidden ? headers : nullptr, 1, transfer.get(), &CloudUploadProgress, &id, &CollectId);
    UploadRefusal& refusal = ThreadUploadRefusal();
    // Taken from the result right after the call, on success too, so that a good upload wipes the
    // refusal of an earlier one on this thread.
    refusal.forRoom = result == TESSLY_E_QUOTA_EXCEEDED;
    refusal.tooLarge = result == TESSLY_E_TOO_LARGE;
    // Only these two results bring a message from the server and are logged as errors. Other
    // failures, a cancelled upload among them, are logged at debug level with an empty message.
    const bool final = refusal.forRoom || refusal.tooLarge;
    refusal.serverMessage = final ? QString::fromUtf8(TesslyCloud_Storage_getLastServerMessage()) : QString();
    if (result != 1) {
        AppServiceLog(final ? Mavix::Core::eLogError : Mavix::Core::eLogDebug,
                      refusal.forRoom    ? QStringLiteral("Upload refused, no room left: %1").arg(refusal.serverMessage)
                      : refusal.tooLarge ? QStringLiteral("Upload refused as too large: %1").arg(refusal.serverMessage)
                                         : QStringLiteral("Upload failed!"));
        // The callback may already have written an id, so it is cleared again: a failed upload
        // gives no id.
        id.clear();
        return false;
    }
    AppServiceLog(Mavix::Core::eLogDebug, QStringLiteral("Uploaded file (id='%1').").arg(id));
    return true;
}

void CloudPlatformSession::CancelUpload(const QUuid& transferId)
{
    QWriteLocker lock(&d->canceledUploadsLock);
    // Only marks the id, once at most. The upload stops at its next progress callback, and a mark
    // set when no such upload is running waits for a later one with the same id until
    // RestoreUpload removes it.
    if (!d->canceledUploads.contains(transferId))
        d->canceledUploads.append(transferId);
}

void CloudPlatformSession::RestoreUpload()
{
    QWriteLocker lock(&d->canceledUploadsLock);
    // Forgets the marks of all transfers, including those that others have just cancelled; the
    // overload with an id touches one only.
    d->canceledUploads.clear();
}

void CloudPlatformSession::RestoreUpload(const QUuid& transferId)
{
    QWriteLocker lock(&d->canceledUploadsLock);
    d->canceledUploads.removeAll(transferId);
}

QByteArray CloudPlatformSession::Download(const QUrl& url)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    // Uses the session's own network manager, which Qt allows only in the thread that manager
    // lives in. Worker threads need a manager of their own, as in FetchThumbnail.
    QNetworkReply* reply = d->networkAccessManager->get(request);
    QByteArray body;
    if (NetworkHelper::WaitForFinished(reply))
        body = reply->readAll();
    else
        AppServiceLog(Mavix::Core::eLogError,
                      QStringLiteral("Failed to download: '%1'").arg(url.toString(QUrl::RemoveQuery)));
    reply->deleteLater();
    return body;
}

bool CloudPlatformSession::Download(const QString& localPath, const QUrl& url, bool)
{
    // Fetched first and written through a temporary file, so that a failure leaves the old file whole.
    const QByteArray body = Download(url);
    // The other overload returns an empty body on failure, so an empty answer cannot be told from
    // an error and nothing is written.
    if (body.isEmpty())
        return false;
    QSaveFile file(localPath);
    // QSaveFile replaces the target only in commit. If opening or writing fails, the temporary
    // file is dropped and the old content stays.
    return file.open(QIODevice::WriteOnly) && file.write(body) == body.size() && file.commit();
}

bool CloudPlatformSession::Download(const QString& localPath, const QString& fileId, const QUuid& transferId,
                                    bool overwrite)
{
    AppServiceLog(Mavix::Core::eLogDebug, QStringLiteral("Downloading: '%1' -> '%2'").arg(fileId, localPath));
    if (fileId.isEmpty()) {
        AppServiceLog(Mavix::Core::eLogError, QStringLiteral("Remote file-id not specified."));
        return false;
    }
    if (localPath.isEmpty()) {
        AppServiceLog(Mavix::Core::eLogError, QStringLiteral("Local file path not specified."));
        return false;
    }
    const QFileInfo target(localPath);
    // An existing file is replaced only by a download that completed.
    if (target.exists() && !overwrite) {
        AppServiceLog(Mavix::Core::eLogError, QStringLiteral("File exists at local file path."));
        return false;
    }
    // mkpath makes missing parent folders and also succeeds when the path already exists.
    if (!QDir().mkpath(target.absolutePath())) {
        AppServiceLog(Mavix::Core::eLogError, QStringLiteral("Failed to create output directory."));
        return false;
    }
    const TesslyCloudStorageEndPoint endPoint(d->StorageSession(), d->StorageServerIndex(), "my");
    if (!endPoint.IsValid())
        return false;
    const auto transfer = std::make_shared<TransferContext>(TransferContext{transferId, this});
    // The library wants folder and file name apart: /data/in/a.jpg goes as "/data/in" and "a.jpg".
    // The null context tells CollectId to drop the id, which the caller already has.
    const long long result = TesslyCloud_Storage_downloadFileById(
        endPoint.Handle(), fileId.toUtf8().constData(), QFile::encodeName(target.absolutePath()).constData(),
        QFile::encodeName(target.fileName()).constData(), transfer.get(), &OnDownloadProgress, nullptr, &CollectId);
    if (result != 1)
        AppServiceLog(Mavix::Core::eLogDebug, QStringLiteral("Download failed!"));
    return result == 1;
}

namespace {

// More than any thumbnail of the storage's three sizes; a larger answer is not read.
constexpr qint64 kMaxThumbnailBytes = 4 * 1024 * 1024;

// A thumbnail link names one of the user's files: it is fetched signed, and
// only from the storage's own host, so that no listing can send the user's
// signature elsewhere. Null with the reason logged.
QImage FetchThumbnail(const QUrl& address, const QUrl& storage)
{
    // An empty storage host refuses every address, which matters because an address without a host
    // would otherwise compare equal to it. The scheme must match as well, so an http link is
    // refused when the storage is reached by https.
    if (storage.host().isEmpty() || address.host().compare(storage.host(), Qt::CaseInsensitive) != 0
        || address.scheme() != storage.scheme()) {
        AppServiceLog(Mavix::Core::eLogWarning,
                      QStringLiteral("Thumbnail not fetched: '%1' is not on the storage's host '%2'.")
                          .arg(address.toString(QUrl::RemoveQuery), storage.toString()));
        return {};
    }
    QNetworkRequest request;
    // The signature is made over the encoded address, and a request that could not be signed is
    // never sent.
    if (!NetworkHelper::InitializeHttpRequest(request, Ostrel::WebServices::HttpGet,
                                              QString::fromUtf8(address.toEncoded()), {}, QString())) {
        AppServiceLog(Mavix::Core::eLogWarning, QStringLiteral("Thumbnail not fetched: the request was not signed."));
        return {};
    }
    // Its own manager: the storage operations run on worker threads.
    QNetworkAccessManager manager;
    // Declared after the manager so that it is destroyed first: the manager is the reply's parent
    // and would otherwise delete it a second time.
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(),
                     [&reply](qint64 received, qint64 total) {
                         // The total is -1 while the length is unknown, so the bytes received are
                         // checked as well. Either one over the limit aborts the reply.
                         if (received > kMaxThumbnailBytes || total > kMaxThumbnailBytes)
                             reply->abort();
                     });
    if (!NetworkHelper::WaitForFinished(reply.get()))
        return {};
    const QImage image = QImage::fromData(reply->read(kMaxThumbnailBytes));
    if (image.isNull())
        AppServiceLog(
            Mavix::Core::eLogWarning,
            QStringLiteral("The thumbnail from '%1' is not an image.").arg(address.toString(QUrl::RemoveQuery)));
    return image;
}

} // namespace

QImage CloudPlatformSession::Thumbnail(const QString& fileId, ThumbnailSize size)
{
    AppServiceLog(Mavix::Core::eLogDebug, QStringLiteral("Downloading thumbnail: '%1'").arg(fileId));
    if (fileId.isEmpty()) {
        AppServiceLog(Mavix::Core::eLogError, QStringLiteral("Remote file id not specified."));
        return {};
    }
    std::vector<StorageItem> items;
    {
        const TesslyCloudStorageEndPoint endPoint(d->StorageSession(), d->StorageServerIndex(), "my");
        // The result is not looked at: on a failure no item is expected, and an empty list gives
        // an empty address that is refused below.
        if (endPoint.IsValid())
            TesslyCloud_Storage_getFileInfo(endPoint.Handle(), fileId.toUtf8().constData(), &CollectItem, &items);
    }
    const QUrl address = items.empty() ? QUrl() : QUrl::fromEncoded(ThumbnailUrl(items.front(), size).toUtf8());
    if (!address.isValid() || address.isEmpty()) {
        AppServiceLog(Mavix::Core::eLogWarning,
                      QStringLiteral("Invalid thumbnail URL '%1' for: '%2'.").arg(address.toString(), fileId));
        return {};
    }
    // The end point's scope has ended by now, so none is kept open during the network request.
    return FetchThumbnail(address, QUrl(GetStorageServerAddr()));
}

QImage CloudPlatformSession::Thumbnail(const QString& folder, const QStringList& suffixes, ThumbnailSize size)
{
    std::optional<StorageItem> chosen;
    {
        const TesslyCloudStorageEndPoint endPoint(d->StorageSession(), d->StorageServerIndex(), "my");
        const std::optional<std::vector<StorageItem>> items = ListItems(endPoint, folder, QString());
        // A failed listing is treated like an empty folder, and both end in a null image.
        for (const StorageItem& item : items.value_or(std::vector<StorageItem>())) {
            // Texture images of a mesh are no picture of the model.
            if (!item.isFolder && !item.name.startsWith(QLatin1String("tex_"))
                && suffixes.contains(QFileInfo(item.name).suffix(), Qt::CaseInsensitive)) {
                // Copied, because the list it comes from ends with this scope. The first match is
                // final: if it has no thumbnail links, later images of the folder are not tried.
                chosen = item;
                break;
            }
        }
    }
    if (!chosen || chosen->thumbnailLinks.isEmpty())
        return {};
    const QUrl address = QUrl::fromEncoded(ThumbnailUrl(*chosen, size).toUtf8());
    if (!address.isValid() || address.isEmpty()) {
        AppServiceLog(Mavix::Core::eLogDebug,
                      QStringLiteral("Invalid thumbnail URL '%1' for: '%2'.").arg(address.toString(), chosen->id));
        return {};
    }
    return FetchThumbnail(address, QUrl(GetStorageServerAddr()));
}

} // namespace Kvl::Services
