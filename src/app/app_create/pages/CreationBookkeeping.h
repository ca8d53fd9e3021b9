#pragma once

#include <kvl_app_create_export.h>

#include <app_create/cloud/CloudFile.h>
#include <app_create/cloud/CloudFolderStore.h>

#include <QList>
#include <QMap>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

#include <memory>

namespace Kvl::Services {
class ITask;
class SequentialTaskGroup;
} // namespace Kvl::Services

namespace Kvl::AppCreate {

class CloudFolderPhotoInfo;
class CloudUploadFollower;
class CreationBookkeepingPrivate;

// The creation page's record of its jobs and of the cloud they work in: the
// project's cloud folder and its photos as the drive listed them, the drive's
// top-level folders, the uploads followed, the folder's photos that new local
// ones are to overwrite, what the last hand-over gave the task manager (a
// cloud group or a local run) and the last validation's stitch groups. The
// drive is listed on a worker; a listing reaches the GUI thread while the
// record lives and, for a folder's photos, while that folder is still the
// project's. Everything but the listings' work runs on the GUI thread.
class KVL_APP_CREATE_EXPORT CreationBookkeeping : public QObject {
    Q_OBJECT

public:
    using SCloudFile = Kvl::Services::SCloudFile;
    // The photos of each stitch group by group number.
    using StitchGroupMap = QMap<int, QList<SCloudFile>>;

    explicit CreationBookkeeping(QObject* parent = nullptr);
    // Waits for the listings' workers, none of whose results is taken then.
    ~CreationBookkeeping() override;

    // Which photos of each folder are selected and which are in the cloud.
    CloudFolderPhotoInfo& Photos();
    const CloudFolderPhotoInfo& Photos() const;
    CloudUploadFollower& Uploads();

    // The project's cloud folder; the uploads follow it. A new folder is not
    // in the cloud yet and has no id until its first upload made it.
    SCloudFile CurrentFolder() const;
    void SetCurrentFolder(const SCloudFile& folder, bool isNew);
    bool IsNewFolder() const;
    // A current folder without an id takes the one its uploads learnt for
    // its name; true when it did.
    bool TakeFolderIdFromUploads();

    // The current folder's photos as last listed; empty before a listing.
    const CloudFolderListing& FolderListing() const;
    void ForgetFolderListing();
    // Lists the current folder's photos in `formats` from `store` on a
    // worker, after any listing still running; FolderListed follows. Nothing
    // for a folder without an id.
    void ListFolderPhotos(std::shared_ptr<ICloudFolderStore> store, const QStringList& formats);
    bool IsListingFolderPhotos() const;
    // Waits for the folder's listing and hands it over now (FolderListed,
    // when that folder is still current).
    void WaitForFolderPhotos();
    // Lists the drive's top-level folders on a worker, for the uploads to
    // tell their folders by id; the uploads take the list.
    void ListCloudFolders(std::shared_ptr<ICloudFolderStore> store);
    void WaitForCloudFolderList();

    // Lower-case names of the current folder's photos that new local photos
    // of those names are to overwrite.
    bool IsToBeOverwritten(const QString& name) const;
    // Marks start afresh when the folder changed since the last mark.
    void MarkToBeOverwritten(const QString& name);
    void UnmarkToBeOverwritten(const QString& name);
    // The selected local photos of the current folder still to upload (not
    // those that overwrite the folder's photos of their names), those that
    // do, and the folder's selected photos in the cloud that none overwrites.
    QStringList PhotosToUpload() const;
    QStringList PhotosToReplace() const;
    QList<SCloudFile> SelectedCloudPhotos() const;
    // Photos that overwrite the folder's ones are being written.
    bool IsReplacing() const;
    void SetReplacing(bool replacing);

    // The group the last cloud hand-over gave the task manager; null for none.
    QSharedPointer<Kvl::Services::SequentialTaskGroup> SubmittedGroup() const;
    void SetSubmittedGroup(QSharedPointer<Kvl::Services::SequentialTaskGroup> group);
    // The local run of the last hand-over, until its end.
    void SetLocalJob(const QSharedPointer<Kvl::Services::ITask>& task);
    // True, forgetting the run, when `task` is that run.
    bool EndLocalJob(const QSharedPointer<Kvl::Services::ITask>& task);

    // The last validation's verdict, until the page has shown it.
    void SetStitchResults(const StitchGroupMap& groups, const QList<SCloudFile>& unstitched);
    const StitchGroupMap& StitchGroups() const;
    const QList<SCloudFile>& UnstitchedPhotos() const;
    void ClearStitchResults();

signals:
    // The current folder's photos as the drive listed them.
    void FolderListed(const Kvl::AppCreate::CloudFolderListing& listing);

private:
    std::unique_ptr<CreationBookkeepingPrivate> d;
};

} // namespace Kvl::AppCreate
