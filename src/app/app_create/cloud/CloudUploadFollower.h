#pragma once

#include "CloudFile.h"
#include <kvl_app_create_export.h>

#include <app_service/service/tasks/ITask.h>
#include <app_service/service/tasks/UploadTask.h>

#include <QFuture>
#include <QHash>
#include <QList>
#include <QObject>
#include <QReadWriteLock>
#include <QSharedPointer>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

Q_DECLARE_METATYPE(Kvl::Services::UploadTask::ProgressDetails)

namespace Kvl::Services {
class ITaskManager;
}

namespace Kvl::AppCreate {

class CloudFolderPhotoInfo;

// Follows the uploads of the creation page until they end: per-photo and
// total progress, each photo the cloud stored re-keyed in the bookkeeping as
// uploaded, the end (or failure, with its reason) of each upload, and the
// page's busy state while an upload of the shown folder runs. A failed
// upload leaves the photos it did not store as they were: local, to upload.
// It hears the upload task itself: the task's own progress signals and photo
// reports, and its end from the task manager that ran it, where the task reads
// as cancelled or failed. A cancelled upload ends once its task has stopped.
// Everything runs on the GUI thread, where the tasks announce their changes in
// the order they made them.
class KVL_APP_CREATE_EXPORT CloudUploadFollower : public QObject {
    Q_OBJECT

public:
    using SCloudFile = Kvl::Services::SCloudFile;

    CloudUploadFollower(CloudFolderPhotoInfo& photos, QObject* parent = nullptr);
    ~CloudUploadFollower() override;

    // The folder the page shows.
    void SetCurrentFolder(const SCloudFile& folder);
    SCloudFile CurrentFolder() const;
    // The top-level folders of the drive as last listed.
    void SetCloudFolders(const QList<SCloudFile>& folders);
    QList<SCloudFile> CloudFolders() const;
    // The name of the first listed folder of that id; empty when none is.
    QString FolderNameById(const QString& id) const;

    // Follows the upload into the folder: `start` runs it (or its group)
    // through `manager` and returns the manager's future; it is called once
    // the upload's reports are connected, so that none is lost. The manager's
    // end of the upload ends the follow; a future the manager refused (ended,
    // cancelled, without a result) ends it as cancelled. Without a manager
    // the upload is only started.
    void Follow(const QSharedPointer<Kvl::Services::UploadTask>& upload, const SCloudFile& folder,
                Kvl::Services::ITaskManager* manager, const std::function<QFuture<QVariant>()>& start);
    // Uploads still followed.
    int UploadCount() const;
    bool IsBusy(const SCloudFile& folder) const;

    // Why an upload failed, from its error code and progress text.
    static QString FailureReason(const Kvl::Services::ITask& task, int photosLeft);

signals:
    void SetUploadProgressDetails(const Kvl::Services::UploadTask::ProgressDetails& details);
    // Of all photos of the upload, 0 to 100.
    void UploadProgress(int percent);
    void PhotoUploaded(const Kvl::Services::SCloudFile& folder, const QString& localFilePath,
                       const Kvl::Services::SCloudFile& uploaded);
    // The page is busy while an upload of the folder it shows runs.
    void UploadBusyChanged(bool busy);
    void UploadFinished(const Kvl::Services::SCloudFile& folder, bool succeeded, const QString& reason);
    // An upload of photos ended: it may have made a folder, so the list of
    // the drive's folders is out of date.
    void CloudFolderListOutdated();

public slots:
    void OnProgressTextChanged(const QString& text);
    void OnProgressValueChanged(int value);
    void OnFileUploaded(const QString& localFilePath, const QString& cloudFileName, const QString& cloudFileId,
                        const QString& cloudFolderId);
    void OnTaskFinished(QSharedPointer<Kvl::Services::ITask> task);

private:
    struct Followed {
        SCloudFile folder;
        QSharedPointer<Kvl::Services::UploadTask> upload;
        QStringList sources;
    };

    // Ends the follow of the upload: it stops hearing it, the page is freed
    // when no other upload of its folder runs, and the upload's end is said.
    void Finish(const QObject* upload, bool canceled);
    // The signal being handled comes from an upload still followed.
    bool IsFollowedSender() const;

    CloudFolderPhotoInfo& m_photos;
    mutable QReadWriteLock m_lock;
    // The uploads followed, by task.
    QHash<const QObject*, Followed> m_followed;
    QList<SCloudFile> m_cloudFolders;
    SCloudFile m_currentFolder;
};

} // namespace Kvl::AppCreate
