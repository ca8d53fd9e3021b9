#include "CreationBookkeeping.h"

#include <Mavix/Core/WorkThenMain.h>
#include <app_create/cloud/CloudFolderPhotoInfo.h>
#include <app_create/cloud/CloudUploadFollower.h>
#include <app_service/service/tasks/ITask.h>
#include <app_service/service/tasks/SequentialTaskGroup.h>

#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QSet>
#include <QWaitCondition>

#include <utility>

namespace Kvl::AppCreate {

namespace {

// One listing on a worker. What it found waits here for the GUI thread, which
// takes it once: from the hop's delivery or from a wait, whichever comes
// first.
class Listing {
public:
    explicit Listing(Kvl::Services::SCloudFile folder = {}) : m_folder(std::move(folder)) {}

    const Kvl::Services::SCloudFile& Folder() const { return m_folder; }

    void Put(CloudFolderListing found)
    {
        QMutexLocker locker(&m_lock);
        m_found = std::move(found);
        m_done = true;
        m_ended.wakeAll();
    }
    // A listing that never ran: nothing to take.
    void Abandon()
    {
        QMutexLocker locker(&m_lock);
        m_done = true;
        m_taken = true;
        m_ended.wakeAll();
    }
    void WaitUntilDone()
    {
        QMutexLocker locker(&m_lock);
        while (!m_done)
            m_ended.wait(&m_lock);
    }
    // Waits for the worker; false when the listing was taken already.
    bool Take(CloudFolderListing& found)
    {
        QMutexLocker locker(&m_lock);
        while (!m_done)
            m_ended.wait(&m_lock);
        if (m_taken)
            return false;
        m_taken = true;
        found = std::move(m_found);
        return true;
    }

private:
    const Kvl::Services::SCloudFile m_folder;
    QMutex m_lock;
    QWaitCondition m_ended;
    CloudFolderListing m_found;
    bool m_done = false;
    bool m_taken = false;
};

using SListing = std::shared_ptr<Listing>;

} // namespace

class CreationBookkeepingPrivate {
public:
    explicit CreationBookkeepingPrivate(CreationBookkeeping& owner) : q(owner) {}

    // Runs `list` on a worker into a new listing of `folder`; the delivery
    // hands it to `take` on the GUI thread while the record lives.
    template<typename List, typename Take>
    SListing Start(const Kvl::Services::SCloudFile& folder, List list, Take take)
    {
        auto listing = std::make_shared<Listing>(folder);
        const QPointer<CreationBookkeeping> owner(&q);
        const bool queued = Mavix::Core::workThenMain(
            Mavix::Core::eQoSUserInitiated, [listing, list]() { listing->Put(list()); },
            [owner] { return !owner.isNull(); }, [owner, listing, take]() { take(*owner, listing); });
        if (!queued)
            listing->Abandon();
        return listing;
    }

    void TakeFolderListing(const SListing& listing)
    {
        CloudFolderListing found;
        if (!listing || !listing->Take(found))
            return;
        if (listing == folderRun)
            listingFolder = false;
        // A listing of a folder the project left is dropped.
        if (listing->Folder() != currentFolder)
            return;
        folderListing = found;
        emit q.FolderListed(found);
    }

    void TakeCloudFolderList(const SListing& listing)
    {
        CloudFolderListing found;
        if (listing && listing->Take(found))
            uploads.SetCloudFolders(found.entries);
    }

    CreationBookkeeping& q;
    CloudFolderPhotoInfo photos;
    CloudUploadFollower uploads{photos};
    Kvl::Services::SCloudFile currentFolder;
    bool newFolder = false;
    CloudFolderListing folderListing;
    SListing folderRun;
    SListing folderListRun;
    bool listingFolder = false;
    QSet<QString> overwritten;
    // The lower-case name of the folder the marks belong to.
    QString overwrittenFolder;
    bool replacing = false;
    QSharedPointer<Kvl::Services::SequentialTaskGroup> submittedGroup;
    QWeakPointer<Kvl::Services::ITask> localJob;
    CreationBookkeeping::StitchGroupMap stitchGroups;
    QList<Kvl::Services::SCloudFile> unstitched;
};

CreationBookkeeping::CreationBookkeeping(QObject* parent)
    : QObject(parent), d(std::make_unique<CreationBookkeepingPrivate>(*this))
{}

CreationBookkeeping::~CreationBookkeeping()
{
    // No worker of the record outlives it.
    if (d->folderRun)
        d->folderRun->WaitUntilDone();
    if (d->folderListRun)
        d->folderListRun->WaitUntilDone();
}

CloudFolderPhotoInfo& CreationBookkeeping::Photos()
{
    return d->photos;
}

const CloudFolderPhotoInfo& CreationBookkeeping::Photos() const
{
    return d->photos;
}

CloudUploadFollower& CreationBookkeeping::Uploads()
{
    return d->uploads;
}

Kvl::Services::SCloudFile CreationBookkeeping::CurrentFolder() const
{
    return d->currentFolder;
}

void CreationBookkeeping::SetCurrentFolder(const SCloudFile& folder, bool isNew)
{
    d->currentFolder = folder;
    d->newFolder = isNew;
    d->uploads.SetCurrentFolder(folder);
}

bool CreationBookkeeping::IsNewFolder() const
{
    return d->newFolder;
}

bool CreationBookkeeping::TakeFolderIdFromUploads()
{
    if (!d->currentFolder.id.isEmpty())
        return false;
    bool taken = false;
    for (const SCloudFile& listed : d->uploads.CloudFolders()) {
        if (listed.name == d->currentFolder.name && !listed.id.isEmpty()) {
            d->currentFolder.id = listed.id;
            taken = true;
        }
    }
    return taken;
}

const CloudFolderListing& CreationBookkeeping::FolderListing() const
{
    return d->folderListing;
}

void CreationBookkeeping::ForgetFolderListing()
{
    d->folderListing = CloudFolderListing();
}

void CreationBookkeeping::ListFolderPhotos(std::shared_ptr<ICloudFolderStore> store, const QStringList& formats)
{
    const SCloudFile folder = d->currentFolder;
    if (folder.id.isEmpty() || !store)
        return;
    WaitForFolderPhotos();
    d->listingFolder = true;
    d->folderRun = d->Start(
        folder, [store, id = folder.id, formats]() { return Kvl::AppCreate::ListFolderPhotos(*store, id, formats); },
        [](CreationBookkeeping& owner, const SListing& listing) { owner.d->TakeFolderListing(listing); });
}

bool CreationBookkeeping::IsListingFolderPhotos() const
{
    return d->listingFolder;
}

void CreationBookkeeping::WaitForFolderPhotos()
{
    const SListing listing = d->folderRun;
    d->TakeFolderListing(listing);
    d->listingFolder = false;
}

void CreationBookkeeping::ListCloudFolders(std::shared_ptr<ICloudFolderStore> store)
{
    if (!store)
        return;
    // The newer list wins: the one before is taken first.
    WaitForCloudFolderList();
    d->folderListRun = d->Start(
        SCloudFile(), [store]() { return Kvl::AppCreate::ListCloudFolders(*store); },
        [](CreationBookkeeping& owner, const SListing& listing) { owner.d->TakeCloudFolderList(listing); });
}

void CreationBookkeeping::WaitForCloudFolderList()
{
    const SListing listing = d->folderListRun;
    d->TakeCloudFolderList(listing);
}

bool CreationBookkeeping::IsToBeOverwritten(const QString& name) const
{
    return d->overwrittenFolder == d->currentFolder.name.toLower() && d->overwritten.contains(name.toLower());
}

void CreationBookkeeping::MarkToBeOverwritten(const QString& name)
{
    const QString folder = d->currentFolder.name.toLower();
    if (d->overwrittenFolder != folder) {
        d->overwritten.clear();
        d->overwrittenFolder = folder;
    }
    d->overwritten.insert(name.toLower());
}

void CreationBookkeeping::UnmarkToBeOverwritten(const QString& name)
{
    d->overwritten.remove(name.toLower());
}

QStringList CreationBookkeeping::PhotosToUpload() const
{
    QStringList paths;
    const PhotoMap local = d->photos.SelectedPhotosInFolderWithStatus(d->currentFolder, PhotoInfo::kLocal);
    for (auto it = local.constBegin(); it != local.constEnd(); ++it) {
        if (!IsToBeOverwritten(QFileInfo(it.key().name).fileName()))
            paths.append(it.key().name);
    }
    return paths;
}

QStringList CreationBookkeeping::PhotosToReplace() const
{
    QStringList paths;
    const PhotoMap local = d->photos.SelectedPhotosInFolderWithStatus(d->currentFolder, PhotoInfo::kLocal);
    for (auto it = local.constBegin(); it != local.constEnd(); ++it) {
        if (IsToBeOverwritten(QFileInfo(it.key().name).fileName()))
            paths.append(it.key().name);
    }
    return paths;
}

QList<Kvl::Services::SCloudFile> CreationBookkeeping::SelectedCloudPhotos() const
{
    QList<SCloudFile> photos;
    const PhotoMap inCloud = d->photos.SelectedPhotosInFolderWithStatus(d->currentFolder, PhotoInfo::kInCloud);
    for (auto it = inCloud.constBegin(); it != inCloud.constEnd(); ++it) {
        if (!IsToBeOverwritten(it.key().name))
            photos.append(it.key());
    }
    return photos;
}

bool CreationBookkeeping::IsReplacing() const
{
    return d->replacing;
}

void CreationBookkeeping::SetReplacing(bool replacing)
{
    d->replacing = replacing;
}

QSharedPointer<Kvl::Services::SequentialTaskGroup> CreationBookkeeping::SubmittedGroup() const
{
    return d->submittedGroup;
}

void CreationBookkeeping::SetSubmittedGroup(QSharedPointer<Kvl::Services::SequentialTaskGroup> group)
{
    d->submittedGroup = std::move(group);
}

void CreationBookkeeping::SetLocalJob(const QSharedPointer<Kvl::Services::ITask>& task)
{
    d->localJob = task;
}

bool CreationBookkeeping::EndLocalJob(const QSharedPointer<Kvl::Services::ITask>& task)
{
    if (!task || task != d->localJob)
        return false;
    d->localJob.clear();
    return true;
}

void CreationBookkeeping::SetStitchResults(const StitchGroupMap& groups, const QList<SCloudFile>& unstitched)
{
    d->stitchGroups = groups;
    d->unstitched = unstitched;
}

const CreationBookkeeping::StitchGroupMap& CreationBookkeeping::StitchGroups() const
{
    return d->stitchGroups;
}

const QList<Kvl::Services::SCloudFile>& CreationBookkeeping::UnstitchedPhotos() const
{
    return d->unstitched;
}

void CreationBookkeeping::ClearStitchResults()
{
    d->stitchGroups.clear();
    d->unstitched.clear();
}

} // namespace Kvl::AppCreate
