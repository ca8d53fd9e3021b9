#pragma once

#include "CloudFile.h"
#include <kvl_app_create_export.h>

#include <app_service/service/cloud/FileInfo.h>

#include <QImage>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace Kvl::AppCreate {

class CloudFolderPhotoInfo;

// What the creation page asks of the user's cloud drive. Every call blocks
// on the network: workers make them, never the GUI thread.
class KVL_APP_CREATE_EXPORT ICloudFolderStore {
public:
    virtual ~ICloudFolderStore();
    virtual bool IsLoggedIn() = 0;
    // The items of the folder; an empty id is the top level. Empty also when
    // the listing failed.
    virtual std::vector<Kvl::Services::FileInfo> ListFolder(const QString& folderId) = 0;
    // The preview of the folder's first photo of one of the formats; null when
    // there is none.
    virtual QImage FolderPreview(const QString& folderId, const QStringList& formats) = 0;
    // A new top-level folder; false when the drive refused it.
    virtual bool CreateFolder(const QString& name, QString& folderId) = 0;
};

// The drive of the signed-in session.
KVL_APP_CREATE_EXPORT std::shared_ptr<ICloudFolderStore> GetCloudFolderStore();
// Another drive for new pages and flyouts; null restores the session's.
KVL_APP_CREATE_EXPORT void SetCloudFolderStore(std::shared_ptr<ICloudFolderStore> store);

// What a listing gave, in the server's order. Entries a well-behaved server
// never sends (no name or id, a name that is a path, a name given twice, a
// negative size) are refused and named, so that a hostile or broken reply
// can neither write outside the photo folder nor make two photos one.
struct KVL_APP_CREATE_EXPORT CloudFolderListing {
    QList<Kvl::Services::SCloudFile> entries;
    // Of photos: lower-cased name to bytes.
    QMap<QString, qint64> sizes;
    // One "name: reason" per refused entry.
    QStringList refused;
    // Of a photo listing: the lower-cased names of the folder's sub-folders
    // (earlier models' mesh folders among them).
    QSet<QString> subfolders;
};

// A reply with more items than this is refused whole.
constexpr int kMaxListedCloudItems = 100000;

// The top-level folders of the drive.
KVL_APP_CREATE_EXPORT CloudFolderListing ListCloudFolders(ICloudFolderStore& store);
// The photos of a folder: its files with one of the suffixes (ignoring case).
KVL_APP_CREATE_EXPORT CloudFolderListing ListFolderPhotos(ICloudFolderStore& store, const QString& folderId,
                                                          const QStringList& formats);
// The job name of a new model from the folder: its own name, or the first
// "<name> <n>" from 2 on that no sub-folder has, so that the model does not
// meet an earlier one's mesh folder.
KVL_APP_CREATE_EXPORT QString FreeModelName(const QString& folderName, const QSet<QString>& subfolders);
// Why the server's item cannot be taken; empty when it can.
KVL_APP_CREATE_EXPORT QString RefusalOfCloudItem(const Kvl::Services::FileInfo& item);

// Puts the folder's cloud photos into the bookkeeping as uploaded, then the
// local photos as still to upload. A local photo whose file name and size
// match a cloud photo was sent by an earlier run (one the program did not
// finish): it is not sent again. One whose name is in the folder with
// another size would meet a different photo there: it is left out and named
// in `clashes`. Returns the local paths still to upload.
KVL_APP_CREATE_EXPORT QStringList MergeFolderPhotos(CloudFolderPhotoInfo& photos,
                                                    const Kvl::Services::SCloudFile& folder,
                                                    const CloudFolderListing& cloud, const QStringList& localPaths,
                                                    QStringList& clashes);

} // namespace Kvl::AppCreate
