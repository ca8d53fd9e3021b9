/*
 * Follows uploads from their start to their end and keeps the photo bookkeeping and the page in
 * step with them. Follow records an upload and connects its reports; OnFileUploaded turns local
 * photos into cloud ones as they arrive, and Finish announces the end with the number of photos
 * left. The lock guards the followed uploads and the list of cloud folders. An upload counts as
 * live only while it is in that map, so reports handled after its removal are ignored.
 */
#include "CloudUploadFollower.h"

#include "CloudFolderPhotoInfo.h"
#include "CloudFolderStore.h"

#include <app_service/service/tasks/ITaskManager.h>

#include <QFileInfo>
#include <QMetaObject>

namespace Kvl::AppCreate {

using Kvl::Services::ITask;
using Kvl::Services::SCloudFile;
using Kvl::Services::UploadTask;

// `photos` is kept by reference and must outlive the follower.
CloudUploadFollower::CloudUploadFollower(CloudFolderPhotoInfo& photos, QObject* parent)
    : QObject(parent), m_photos(photos)
{
    // Queued calls find an argument type by the name spelt in the signature, so the one type is
    // registered under two spellings.
    qRegisterMetaType<Kvl::Services::SCloudFile>("Kvl::Services::SCloudFile");
    qRegisterMetaType<Kvl::Services::SCloudFile>("CloudFile");
    qRegisterMetaType<Kvl::Services::UploadTask::ProgressDetails>();
    qRegisterMetaType<QList<Kvl::Services::SCloudFile>>();
}

CloudUploadFollower::~CloudUploadFollower()
{
    QWriteLocker locker(&m_lock);
    for (const Followed& followed : qAsConst(m_followed))
        followed.upload->disconnect(this);
    m_followed.clear();
}

void CloudUploadFollower::SetCurrentFolder(const SCloudFile& folder)
{
    const bool wasBusy = IsBusy(m_currentFolder);
    m_currentFolder = folder;
    const bool busy = IsBusy(folder);
    // The page hears of a folder change only when the answer differs: going from one busy folder
    // to another sends nothing.
    if (busy != wasBusy)
        emit UploadBusyChanged(busy);
}

SCloudFile CloudUploadFollower::CurrentFolder() const
{
    return m_currentFolder;
}

void CloudUploadFollower::SetCloudFolders(const QList<SCloudFile>& folders)
{
    QWriteLocker locker(&m_lock);
    m_cloudFolders = folders;
}

QList<SCloudFile> CloudUploadFollower::CloudFolders() const
{
    QReadLocker locker(&m_lock);
    return m_cloudFolders;
}

// An empty answer means that the id is not listed; OnFileUploaded relies on this to notice a new
// folder.
QString CloudUploadFollower::FolderNameById(const QString& id) const
{
    QReadLocker locker(&m_lock);
    for (const SCloudFile& folder : m_cloudFolders) {
        if (folder.id == id)
            return folder.name;
    }
    return QString();
}

void CloudUploadFollower::Follow(const QSharedPointer<UploadTask>& upload, const SCloudFile& folder,
                                 Kvl::Services::ITaskManager* manager, const std::function<QFuture<QVariant>()>& start)
{
    if (!upload)
        return;
    // Without a manager the upload is only started: it is not recorded, and no signal here will
    // tell of it.
    if (manager == nullptr) {
        (void)start();
        return;
    }
    {
        QWriteLocker locker(&m_lock);
        // Recorded before start() so that reports made during the start are already recognised.
        // The raw pointer is the key, and the record shares ownership of the upload, so the
        // address cannot pass to another task while it is in the map.
        m_followed.insert(upload.data(), {folder, upload, upload->GetSourceUrls()});
    }
    // The photo reports come from the upload's workers; its progress is
    // announced on this thread.
    connect(upload.data(), &UploadTask::MapFile, this, &CloudUploadFollower::OnFileUploaded, Qt::QueuedConnection);
    connect(upload.data(), &ITask::ProgressValueChanged, this, &CloudUploadFollower::OnProgressValueChanged);
    connect(upload.data(), &ITask::ProgressTextChanged, this, &CloudUploadFollower::OnProgressTextChanged);
    // Several uploads may share one manager; the unique connection keeps a task's end from being
    // handled once per upload.
    connect(manager, &Kvl::Services::ITaskManager::TaskFinished, this, &CloudUploadFollower::OnTaskFinished,
            Qt::UniqueConnection);
    const QFuture<QVariant> started = start();
    // Sent for each upload into the current folder, also when another one already keeps it busy.
    if (folder == m_currentFolder)
        emit UploadBusyChanged(true);
    // A group the manager did not take never ends there: it ends here, later,
    // as its future would have.
    if (started.isFinished() && started.isCanceled() && started.resultCount() == 0) {
        // The pointer serves only as a map key and is not dereferenced. If the upload ended in the
        // meantime, Finish no longer finds it and does nothing.
        const QObject* key = upload.data();
        QMetaObject::invokeMethod(
            this, [this, key]() { Finish(key, true); }, Qt::QueuedConnection);
    }
}

int CloudUploadFollower::UploadCount() const
{
    QReadLocker locker(&m_lock);
    return m_followed.size();
}

bool CloudUploadFollower::IsBusy(const SCloudFile& folder) const
{
    QReadLocker locker(&m_lock);
    for (const Followed& followed : m_followed) {
        if (followed.folder == folder)
            return true;
    }
    return false;
}

bool CloudUploadFollower::IsFollowedSender() const
{
    const QObject* upload = sender();
    // Reports made before an upload's end but handled after it are stale.
    QReadLocker locker(&m_lock);
    // There is no sender when the slot is called directly; the report then counts as long as
    // anything is followed.
    if (upload == nullptr)
        return !m_followed.isEmpty();
    return m_followed.contains(upload);
}

void CloudUploadFollower::OnProgressTextChanged(const QString& text)
{
    if (!IsFollowedSender())
        return;
    UploadTask::ProgressDetails details;
    // A text that does not parse still tells the page: its sentence at least.
    if (!UploadTask::ToDetails(text, details) && details.description.isEmpty())
        details.description = ITask::ToDescription(text);
    emit SetUploadProgressDetails(details);
}

void CloudUploadFollower::OnProgressValueChanged(int value)
{
    if (!IsFollowedSender())
        return;
    // Keeps the page's value within range: 130 is sent as 100 and -5 as 0.
    emit UploadProgress(qBound(0, value, 100));
}

// Both OnTaskFinished and the call queued by Follow can lead here. Taking the record out of the
// map makes the first one win, so the end is announced once.
void CloudUploadFollower::Finish(const QObject* upload, bool canceled)
{
    Followed followed;
    bool released = false;
    {
        QWriteLocker locker(&m_lock);
        if (!m_followed.contains(upload))
            return; // ended already
        followed = m_followed.take(upload);
        bool stillBusy = false;
        // Runs after the record was taken, so it sees only the others. With two uploads into one
        // folder, the first end leaves it busy and the second releases it.
        for (const Followed& other : qAsConst(m_followed))
            stillBusy = stillBusy || other.folder == followed.folder;
        released = followed.folder == m_currentFolder && !stillBusy;
    }
    followed.upload->disconnect(this);
    // Signals only outside the lock.
    if (released)
        emit UploadBusyChanged(false);
    // Counts this upload's own sources that are still recorded as local. Of 10 sources with 7
    // already re-keyed as cloud photos, 3 are left; other local photos in the folder do not count.
    const PhotoMap left = m_photos.PhotosInFolder(followed.folder, PhotoInfo::kLocal);
    int photosLeft = 0;
    for (const QString& source : qAsConst(followed.sources)) {
        if (left.contains(SCloudFile(QFileInfo(source).absoluteFilePath(), QString())))
            ++photosLeft;
    }
    const bool failed = followed.upload->Failed();
    if (!canceled && !failed) {
        emit UploadFinished(followed.folder, true, QString());
        return;
    }
    // A failure takes precedence over a cancellation when both hold.
    const QString reason = failed ? FailureReason(*followed.upload, photosLeft)
                                  : tr("The upload was cancelled; photos left to upload: %1.").arg(photosLeft);
    emit UploadFinished(followed.folder, false, reason);
}

void CloudUploadFollower::OnFileUploaded(const QString& localFilePath, const QString& cloudFileName,
                                         const QString& cloudFileId, const QString& cloudFolderId)
{
    const QObject* upload = sender();
    SCloudFile folder;
    {
        QReadLocker locker(&m_lock);
        if (upload != nullptr && !m_followed.contains(upload))
            return; // its end was announced: later reports are not taken
        // Without a sender this gives an empty folder, and only a listed folder id can then name
        // one.
        folder = m_followed.value(upload).folder;
    }
    // The folder listed under that id; a first upload into a new folder knows
    // it only from the upload itself, and the id is learnt from its report.
    const QString listedName = FolderNameById(cloudFolderId);
    // The name listed for the reported id wins over the folder given to Follow.
    if (!listedName.isEmpty())
        folder = SCloudFile(listedName, QString());
    if (folder.name.isEmpty())
        return;
    if (listedName.isEmpty() && !cloudFolderId.isEmpty()) {
        // Once the id is stored, the next report from the same folder finds its name in the list.
        QWriteLocker locker(&m_lock);
        m_cloudFolders.append(SCloudFile(folder.name, cloudFolderId));
    }
    const SCloudFile uploaded(cloudFileName, cloudFileId);
    const SCloudFile key(folder.name, QString());
    // The absolute path is the usual key; the path as reported is tried next, for a photo recorded
    // under that spelling. PhotoUploaded is sent even if neither was found.
    if (!m_photos.SetPhotoStatus(key, QFileInfo(localFilePath).absoluteFilePath(), uploaded))
        (void)m_photos.SetPhotoStatus(key, localFilePath, uploaded);
    emit PhotoUploaded(key, localFilePath, uploaded);
}

void CloudUploadFollower::OnTaskFinished(QSharedPointer<ITask> task)
{
    if (!task)
        return;
    bool ours = false;
    bool anyLeft = false;
    {
        QReadLocker locker(&m_lock);
        ours = m_followed.contains(task.data());
        // The ending upload is still in the map here, so more than one entry means that another is
        // being followed.
        anyLeft = m_followed.size() > 1;
    }
    // Another task's end leaves the uploads followed alone.
    if (!ours)
        return;
    // The last upload's end cuts the connection to the manager; the next Follow makes it again.
    if (!anyLeft && sender() != nullptr)
        disconnect(sender(), nullptr, this, nullptr);
    // It may have made a folder: the drive's list is listed anew first.
    emit CloudFolderListOutdated();
    // Finish removes the record, so it must come after the checks above that look the task up.
    Finish(task.data(), task->GetFuture().isCanceled());
}

QString CloudUploadFollower::FailureReason(const ITask& task, int photosLeft)
{
    QString why;
    switch (task.ErrorCode()) {
    case ITask::ETaskErrorCode_AuthenticationRequired: why = tr("You are signed out of the cloud."); break;
    case ITask::ETaskErrorCode_ContentAccessDenied:
        why = tr("The cloud folder of the project cannot be made or written.");
        break;
    case ITask::ETaskErrorCode_ContentNotFound: why = tr("A photo could not be read."); break;
    case ITask::ETaskErrorCode_RetryLimitExceeded:
        why = tr("The cloud did not take every photo, even after several attempts.");
        break;
    case ITask::ETaskErrorCode_Canceled: why = tr("The upload was cancelled."); break;
    default:
        // Codes without a sentence of their own use the task's last progress text, and a general
        // sentence if that gives nothing.
        why = ITask::ToDescription(task.ProgressText());
        if (why.isEmpty())
            why = tr("The upload failed.");
        break;
    }
    // The count follows whichever reason was chosen, as in "A photo could not be read. Photos not
    // uploaded, kept in the project to upload: 3."
    return why + QLatin1Char(' ') + tr("Photos not uploaded, kept in the project to upload: %1.").arg(photosLeft);
}

} // namespace Kvl::AppCreate
