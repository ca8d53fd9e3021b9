#pragma once

#include "ITask.h"
#include "kvl_app_service_export.h"

#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>

namespace Kvl::Services {

class ICloudFileSink;
class MeshJobState;
class IUploadJournal;
class UploadTaskPrivate;

// Copies the photos of a project into one folder of the user's cloud
// storage, several at once (at most ParallelUploadLimit in the process),
// streamed from disk. Each photo the cloud confirmed is kept in the journal
// before it is announced; a photo that an earlier, interrupted run sent is
// found again in the folder (same name and size) instead of sent twice, as is
// one whose answer was lost with its connection before the next try.
//
// Retries are bounded; a photo that cannot be read fails at once. A run in
// which a photo did not arrive is marked failed (so the group's mesh job does
// not start on missing photos): signed out at the start
// ETaskErrorCode_AuthenticationRequired, folder refused
// ETaskErrorCode_ContentAccessDenied, no room left in the storage (not
// retried; the photos not yet sent are not tried, and the progress text gives
// the storage's words) also ETaskErrorCode_ContentAccessDenied, as is a photo
// larger than the storage takes in one upload (likewise), an unreadable photo
// ETaskErrorCode_ContentNotFound, retries used up
// ETaskErrorCode_RetryLimitExceeded. A worker never signs the session out.
// Its progress reaches its future and, as often, the task's own signals.
class KVL_APP_SERVICE_EXPORT UploadTask : public ITask {
    Q_OBJECT

public:
    struct KVL_APP_SERVICE_EXPORT Result {
        enum ECode : int { ECode_Uploaded = 0, ECode_Canceled = 5, ECode_Failed = 6 };
        virtual ~Result();
        int code = ECode_Uploaded;
        QString localFilePath;
        QString remoteFileId;
        // Why the photo did not arrive; empty when it did.
        QString detail;
    };

    struct KVL_APP_SERVICE_EXPORT ProgressDetails {
        virtual ~ProgressDetails();
        QString description;
        int percent = 0;
        int uploadedFileCount = 0;
        int fileCount = 0;
        quint64 uploadedBytes = 0;
        quint64 totalBytes = 0;
        QMap<QString, int> filePercents;

        QString ToText() const;
    };

    struct Limits {
        int attemptsPerFile = 10;
        int retryPauseMs = 15000;
        // After a pause ended: the aborted transfer starts again soon.
        int retryAfterResumeMs = 1000;
    };
    // Waits pauseMs; false when the wait ended because the run should stop.
    using PauseFunction = std::function<bool(int pauseMs)>;

    static constexpr int DEFAULT_PARALLEL_UPLOADS = 4;

    explicit UploadTask(std::shared_ptr<ICloudFileSink> sink, std::shared_ptr<IUploadJournal> journal = {});
    ~UploadTask() override;

    virtual void ClearSourceUrls();
    // pendingIndices count from the start of the whole source list.
    virtual void AddSourceUrls(const QStringList& files, const QList<int>& pendingIndices);
    virtual void AddSourceUrls(const QStringList& files);
    virtual void SetSourceSceneData(std::shared_ptr<Kvl::Data::ISceneData> sceneData);
    virtual QStringList GetSourceUrls() const;
    // Its text names a top-level folder; empty: no folder.
    virtual void SetDestinationFolderUrl(const QUrl& url);
    virtual void SetRenameExistingDestinationFolder(bool rename);
    virtual bool RenameExistingDestinationFolder() const;
    virtual void SetLocalAndRemoteFileMap(const QString& localFilePath, const QString& cloudFileName,
                                          const QString& cloudFileId, const QString& cloudFolderId);
    void SetLimits(const Limits& limits);
    void SetPauseFunction(PauseFunction pause);
    // Where the job stands, shared with the job's other tasks; meshFollows:
    // a mesh task runs after the upload. Set before the task runs.
    void SetJobState(std::shared_ptr<MeshJobState> state, bool meshFollows);
    std::shared_ptr<const MeshJobState> JobState() const;
    // The folder of the last run; empty before.
    QString DestinationFolderId() const;

    QFuture<QVariant> GetFuture() const override;
    const std::shared_ptr<Kvl::Data::ISceneData> GetSceneData() const override;
    bool IsPaused() const override;
    void Pause() override;
    void Resume() override;

    // Transfers in flight over all upload tasks of the process.
    static void SetParallelUploadLimit(int limit);
    static int ParallelUploadLimit();
    static qint64 GetEstimatedTimeInSec(qint64 bytes);
    static Result ToResult(const QVariant& value);
    // False unless the text has the six fields and the file list.
    static bool ToDetails(const QString& text, ProgressDetails& details);

signals:
    void MapFile(const QString& localFilePath, const QString& cloudFileName, const QString& cloudFileId,
                 const QString& cloudFolderId);
    void FileUploaded(const QString& filePath);

protected:
    QFuture<QVariant> Run() override;
    virtual QThread* GetThread() const;

private:
    friend class UploadTaskPrivate;
    std::unique_ptr<UploadTaskPrivate> d;
};

} // namespace Kvl::Services

Q_DECLARE_METATYPE(Kvl::Services::UploadTask::Result)
