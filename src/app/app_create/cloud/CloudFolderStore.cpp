/*
 * Reads the user's cloud drive through a replaceable store and turns raw listings into checked
 * ones. List fetches a folder once and puts the items it wants through RefusalOfCloudItem, so that
 * the entries, sizes and sub-folder names it hands on have usable names and ids. MergeFolderPhotos
 * then sets a photo listing against the local paths and fills the project's bookkeeping. The
 * installed store is shared by the whole process behind one mutex; callers get a shared pointer,
 * so a store that is replaced lives on while somebody still holds it.
 */
#include "CloudFolderStore.h"

#include "CloudFolderPhotoInfo.h"

#include <app_service/service/cloud/CloudPlatformSession.h>
#include <app_service/service/cloud/CloudService.h>
#include <app_service/service/cloud/CloudSessionStorage.h>

#include <QFileInfo>
#include <QMutex>
#include <QSet>

namespace Kvl::AppCreate {

namespace {

using Kvl::Services::FileInfo;
using Kvl::Services::SCloudFile;

Kvl::Services::CloudPlatformSession& Session()
{
    return Kvl::Services::CloudService::GetInstance().CloudSession();
}

class SessionFolderStore : public ICloudFolderStore {
public:
    bool IsLoggedIn() override { return Session().IsLoggedIn(); }
    std::vector<FileInfo> ListFolder(const QString& folderId) override
    {
        return Session().ListFolderContents(
            folderId.isEmpty() ? Kvl::Services::CloudSessionStorage::ROOT_FOLDER_ID : folderId, QString());
    }
    QImage FolderPreview(const QString& folderId, const QStringList& formats) override
    {
        return Session().Thumbnail(folderId, formats, Kvl::Services::CloudPlatformSession::eThumbnailLarge);
    }
    bool CreateFolder(const QString& name, QString& folderId) override
    {
        return Session().CreateFolder(name, folderId, Kvl::Services::CloudSessionStorage::ROOT_FOLDER_ID, false);
    }
};

QMutex& StoreMutex()
{
    static QMutex mutex;
    return mutex;
}

// Call with StoreMutex held: the reference is to the shared pointer itself, which the two
// accessors below read and replace.
std::shared_ptr<ICloudFolderStore>& InstalledStore()
{
    static std::shared_ptr<ICloudFolderStore> store;
    return store;
}

bool HasControlCharacter(const QString& text)
{
    for (const QChar c : text) {
        // Tab (0x09) and line feed (0x0a) are caught, a space (0x20) is not; ids are therefore
        // tested for spaces separately.
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    }
    return false;
}

constexpr int kMaxNameLength = 255;
constexpr int kMaxIdLength = 256;

CloudFolderListing List(ICloudFolderStore& store, const QString& folderId, bool folders, const QStringList& formats)
{
    CloudFolderListing listing;
    const std::vector<FileInfo> items = store.ListFolder(folderId);
    // Exactly 100000 items pass; 100001 give a listing with this one refusal and no entries.
    if (items.size() > size_t(kMaxListedCloudItems)) {
        listing.refused.append(
            QObject::tr("the listing of %1 items is larger than any folder of photos").arg(qulonglong(items.size())));
        return listing;
    }
    QSet<QString> names;
    for (const FileInfo& item : items) {
        // Must come before the kind test below, which skips folders in a photo listing. A
        // sub-folder with an unusable name is left out without an entry in `refused`.
        if (!folders && item.isFolder && RefusalOfCloudItem(item).isEmpty())
            listing.subfolders.insert(item.name.toLower());
        if (item.isFolder != folders)
            continue;
        // Only the part after the last dot counts: "a.b.JPG" has the suffix "JPG" and matches
        // "jpg". Files of other kinds are skipped, not refused.
        if (!folders && !formats.contains(QFileInfo(item.name).suffix(), Qt::CaseInsensitive))
            continue;
        // The textures of models made from the folder lie beside its photos.
        if (!folders && item.name.startsWith(QLatin1String("tex_")))
            continue;
        QString reason = RefusalOfCloudItem(item);
        const QString lower = item.name.toLower();
        // "IMG_1.JPG" and "img_1.jpg" count as one name. The first good item keeps it; a refused
        // item never reserves its name, because the insert comes after this check.
        if (reason.isEmpty() && names.contains(lower))
            reason = QObject::tr("its name is given twice");
        if (!reason.isEmpty()) {
            listing.refused.append(QStringLiteral("%1: %2").arg(item.name.left(kMaxNameLength), reason));
            continue;
        }
        names.insert(lower);
        listing.entries.append(SCloudFile(item.name, item.id));
        if (!folders)
            listing.sizes.insert(lower, item.size);
    }
    return listing;
}

} // namespace

ICloudFolderStore::~ICloudFolderStore() = default;

std::shared_ptr<ICloudFolderStore> GetCloudFolderStore()
{
    QMutexLocker locker(&StoreMutex());
    // Also reached after a null was installed, which is how null brings the session's drive back.
    if (!InstalledStore())
        InstalledStore() = std::make_shared<SessionFolderStore>();
    return InstalledStore();
}

void SetCloudFolderStore(std::shared_ptr<ICloudFolderStore> store)
{
    QMutexLocker locker(&StoreMutex());
    InstalledStore() = std::move(store);
}

// `subfolders` must hold lower-cased names, as List makes them. For "Barn" with "barn" and "barn
// 2" taken, the answer is "Barn 3".
QString FreeModelName(const QString& folderName, const QSet<QString>& subfolders)
{
    if (!subfolders.contains(folderName.toLower()))
        return folderName;
    // Tries 100000 numbers, 2 to 100001. A set within the listing limit, with the bare name among
    // its members, cannot hold them all, so the fallback below needs a larger set.
    for (int n = 2; n < kMaxListedCloudItems + 2; ++n) {
        const QString name = QStringLiteral("%1 %2").arg(folderName).arg(n);
        if (!subfolders.contains(name.toLower()))
            return name;
    }
    return folderName;
}

QString RefusalOfCloudItem(const FileInfo& item)
{
    if (item.name.isEmpty())
        return QObject::tr("it has no name");
    if (item.name.size() > kMaxNameLength)
        return QObject::tr("its name is longer than %1 characters").arg(kMaxNameLength);
    // Only a whole name of one or two dots is refused; "a..b.jpg" passes.
    if (item.name == QLatin1String(".") || item.name == QLatin1String("..") || item.name.contains(QLatin1Char('/'))
        || item.name.contains(QLatin1Char('\\')))
        return QObject::tr("its name is a path");
    if (HasControlCharacter(item.name))
        return QObject::tr("its name holds control characters");
    if (item.id.isEmpty())
        return QObject::tr("it has no cloud id");
    if (item.id.size() > kMaxIdLength || HasControlCharacter(item.id) || item.id.contains(QLatin1Char(' ')))
        return QObject::tr("its cloud id is malformed");
    // A size of zero is accepted.
    if (item.size < 0)
        return QObject::tr("its size is negative");
    return QString();
}

CloudFolderListing ListCloudFolders(ICloudFolderStore& store)
{
    return List(store, QString(), true, {});
}

CloudFolderListing ListFolderPhotos(ICloudFolderStore& store, const QString& folderId, const QStringList& formats)
{
    // List would take an empty id for the top level and return that folder's files as the photos.
    if (folderId.isEmpty())
        return {};
    return List(store, folderId, false, formats);
}

QStringList MergeFolderPhotos(CloudFolderPhotoInfo& photos, const SCloudFile& folder, const CloudFolderListing& cloud,
                              const QStringList& localPaths, QStringList& clashes)
{
    clashes.clear();
    // Runs first so that the folder is recorded even when the cloud has no photos in it.
    photos.AddBatchPhotoInfo(folder, cloud.entries, PhotoInfo::kInCloud);
    QStringList toUpload;
    for (const QString& path : localPaths) {
        const QFileInfo file(path);
        const auto size = cloud.sizes.constFind(file.fileName().toLower());
        // The lower-cased key is the one List stored. With "img_1.jpg" of 500 bytes in the cloud,
        // a local "IMG_1.JPG" of 500 bytes is skipped quietly and one of 600 bytes is a clash;
        // neither is uploaded.
        if (size != cloud.sizes.constEnd()) {
            if (*size != file.size())
                clashes.append(file.absoluteFilePath());
            continue;
        }
        // A local photo is keyed by its absolute path with an empty id. CloudUploadFollower builds
        // the same key to find it again, so the two must change together.
        photos.AddPhotoInfo(folder, SCloudFile(file.absoluteFilePath(), QString()), PhotoInfo::kLocal, true);
        toUpload.append(file.absoluteFilePath());
    }
    return toUpload;
}

} // namespace Kvl::AppCreate
