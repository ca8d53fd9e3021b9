#include "CloudUploadFollower.h"

#include "CloudFolderPhotoInfo.h"
#include "CloudFolderStore.h"

#include <app_service/service/tasks/ITaskManager.h>

#include <QFileInfo>
#include <QPointer>
#include <QtConcurrent>

namespace Kvl::AppCreate {

using Kvl::Services::ITask;
using Kvl::Services::SCloudFile;
using Kvl::Services::UploadTask;

CloudUploadFollower::CloudUploadFollower(CloudFolderPhotoInfo& photos, QObject* parent)
    : QObject(parent), m_photos(photos)
{
    qRegisterMetaType<Kvl::Services::SCloudFile>("Kvl::Services::SCloudFile");
    qRegisterMetaType<Kvl::Services::SCloudFile>("CloudFile");
    qRegisterMetaType<Kvl::Services::UploadTask::ProgressDetails>();
    qRegisterMetaType<QList<Kvl::Services::SCloudFile>>();
}

CloudUploadFollower::~CloudUploadFollower()
{
    QWriteLocker locker(&m_lock);
    for (auto it = m_watchers.begin(); it != m_watchers.end(); ++it) {
        it.key()->disconnect(this);
        delete it.key();
    }
    m_watchers.clear();
}

void CloudUploadFollower::SetCurrentFolder(const SCloudFile& folder)
{
    const bool wasBusy = IsBusy(m_currentFolder);
    m_currentFolder = folder;
    const bool busy = IsBusy(folder);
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
    auto* watcher = new QFutureWatcher<QVariant>();
    {
        QWriteLocker locker(&m_lock);
        m_watchers.insert(watcher, {folder, upload, upload->GetSourceUrls()});
        m_mappedUploads.insert(upload.data(), folder);
    }
    connect(upload.data(), &UploadTask::MapFile, this, &CloudUploadFollower::OnFileUploaded, Qt::QueuedConnection);
    connect(watcher, &QFutureWatcher<QVariant>::finished, this, &CloudUploadFollower::OnProgressUpdateCompleted);
    connect(watcher, &QFutureWatcher<QVariant>::canceled, this, &CloudUploadFollower::OnProgressCanceled);
    // The watcher reports on this thread in the future's order: queued again,
    // its last reports would come after its end.
    connect(watcher, &QFutureWatcher<QVariant>::progressValueChanged, this,
            &CloudUploadFollower::OnProgressValueChanged);
    connect(watcher, &QFutureWatcher<QVariant>::progressTextChanged, this, &CloudUploadFollower::OnProgressTextChanged);
    if (manager != nullptr)
        connect(manager, &Kvl::Services::ITaskManager::TaskFinished, this, &CloudUploadFollower::OnTaskFinished,
                Qt::UniqueConnection);
    watcher->setFuture(start());
    if (folder == m_currentFolder)
        emit UploadBusyChanged(true);
}

int CloudUploadFollower::UploadCount() const
{
    QReadLocker locker(&m_lock);
    return m_watchers.size();
}

bool CloudUploadFollower::IsBusy(const SCloudFile& folder) const
{
    QReadLocker locker(&m_lock);
    for (const Followed& followed : m_watchers) {
        if (followed.folder == folder)
            return true;
    }
    return false;
}

bool CloudUploadFollower::IsFollowedSender() const
{
    QObject* watcher = sender();
    // Reports queued before an upload's end arrive after it (its watcher may
    // be gone by then): they are stale.
    QReadLocker locker(&m_lock);
    if (watcher == nullptr)
        return !m_watchers.isEmpty();
    for (auto it = m_watchers.constBegin(); it != m_watchers.constEnd(); ++it) {
        if (static_cast<QObject*>(it.key()) == watcher)
            return true;
    }
    return false;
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
    emit UploadProgress(qBound(0, value, 100));
}

void CloudUploadFollower::OnProgressUpdateCompleted()
{
    if (auto* watcher = dynamic_cast<QFutureWatcher<QVariant>*>(sender()))
        Finish(watcher, watcher->isCanceled());
}

void CloudUploadFollower::OnProgressCanceled()
{
    if (auto* watcher = dynamic_cast<QFutureWatcher<QVariant>*>(sender()))
        Finish(watcher, true);
}

void CloudUploadFollower::Finish(QFutureWatcher<QVariant>* watcher, bool canceled)
{
    {
        QReadLocker locker(&m_lock);
        if (!m_watchers.contains(watcher))
            return; // a cancel is followed by the finish of the same future
    }
    const Followed followed = RemoveUploadWatcher(watcher);
    const PhotoMap left = m_photos.PhotosInFolder(followed.folder, PhotoInfo::kLocal);
    int photosLeft = 0;
    for (const QString& source : followed.sources) {
        if (left.contains(SCloudFile(QFileInfo(source).absoluteFilePath(), QString())))
            ++photosLeft;
    }
    const bool failed = canceled || (followed.upload && followed.upload->Failed());
    if (!failed) {
        emit UploadFinished(followed.folder, true, QString());
        return;
    }
    QString reason;
    if (followed.upload && followed.upload->Failed())
        reason = FailureReason(*followed.upload, photosLeft);
    else
        reason = tr("The upload was cancelled; photos left to upload: %1.").arg(photosLeft);
    emit UploadFinished(followed.folder, false, reason);
}

CloudUploadFollower::Followed CloudUploadFollower::RemoveUploadWatcher(QFutureWatcher<QVariant>* watcher)
{
    Followed followed;
    bool released = false;
    {
        QWriteLocker locker(&m_lock);
        watcher->disconnect(this);
        followed = m_watchers.take(watcher);
        watcher->deleteLater();
        bool stillBusy = false;
        for (const Followed& other : qAsConst(m_watchers))
            stillBusy = stillBusy || other.folder == followed.folder;
        released = followed.folder == m_currentFolder && !stillBusy;
    }
    // Signals only outside the lock.
    if (released)
        emit UploadBusyChanged(false);
    return followed;
}

SCloudFile CloudUploadFollower::FolderOfUpload(QObject* upload) const
{
    QReadLocker locker(&m_lock);
    return m_mappedUploads.value(upload);
}

void CloudUploadFollower::OnFileUploaded(const QString& localFilePath, const QString& cloudFileName,
                                         const QString& cloudFileId, const QString& cloudFolderId)
{
    QObject* upload = sender();
    SCloudFile folder = FolderOfUpload(upload);
    {
        QReadLocker locker(&m_lock);
        if (upload != nullptr && !m_mappedUploads.contains(upload))
            return; // its end was announced: later reports are not taken
    }
    // The folder listed under that id; a first upload into a new folder knows
    // it only from the upload itself, and the id is learnt from its report.
    const QString listedName = FolderNameById(cloudFolderId);
    if (!listedName.isEmpty())
        folder = SCloudFile(listedName, QString());
    if (folder.name.isEmpty())
        return;
    if (listedName.isEmpty() && !cloudFolderId.isEmpty()) {
        QWriteLocker locker(&m_lock);
        m_cloudFolders.append(SCloudFile(folder.name, cloudFolderId));
    }
    const SCloudFile uploaded(cloudFileName, cloudFileId);
    const SCloudFile key(folder.name, QString());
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
        QWriteLocker locker(&m_lock);
        ours = m_mappedUploads.remove(task.data()) > 0;
        anyLeft = !m_mappedUploads.isEmpty();
    }
    // Another task's end leaves the reports of the uploads followed alone.
    if (!ours)
        return;
    disconnect(task.data(), nullptr, this, nullptr);
    if (!anyLeft && sender() != nullptr)
        disconnect(sender(), nullptr, this, nullptr);
    emit CloudFolderListOutdated();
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
        why = ITask::ToDescription(task.ProgressText());
        if (why.isEmpty())
            why = tr("The upload failed.");
        break;
    }
    return why + QLatin1Char(' ') + tr("Photos not uploaded, kept in the project to upload: %1.").arg(photosLeft);
}

} // namespace Kvl::AppCreate
