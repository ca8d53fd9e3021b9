#pragma once

#include "ITask.h"
#include "kvl_app_service_export.h"

#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>

#include <functional>
#include <memory>

namespace Kvl::Services {

class DownloadTaskPrivate;
class ICloudFileSource;
class MeshJobState;

// Copies files of the user's cloud storage to local paths, one after
// another, with one Result per file in its future and the run's progress on
// the future (a structured text of ProgressDetails).
//
// A file is streamed into a hidden folder next to its destination (named
// after it: ".<name>.download"), checked against the size the cloud reported
// and only then renamed over the destination, so a failed, cancelled or killed
// download never leaves a partial file in its place and never removes the one
// that was there; what a killed run left in that folder goes when the file is
// downloaded again. Waits and retries
// are bounded. A run with any file that did not arrive is marked failed
// (signed out: ETaskErrorCode_AuthenticationRequired; cancelled:
// ETaskErrorCode_Canceled; otherwise ETaskErrorCode_Unknown).
//
// Given the written state of the job whose mesh it brings, a run that finds
// the job done moves it to downloading and, however it ends, back to done:
// the mesh stays in the cloud. A job in any other state is left alone.
class KVL_APP_SERVICE_EXPORT DownloadTask : public ITask {
    Q_OBJECT

public:
    struct KVL_APP_SERVICE_EXPORT Result {
        enum ECode : qint32 { ECode_Done = 0, ECode_Canceled = 99, ECode_Failed = 203, ECode_SignedOut = 204 };
        virtual ~Result();
        qint32 errorCode = ECode_Done;
        QString fileId;
        // Why the file did not arrive; empty when it did.
        QString detail;
    };

    struct KVL_APP_SERVICE_EXPORT ProgressDetails {
        virtual ~ProgressDetails();
        QString text;
        int filePercent = 0;
        int fileNumber = 0;
        int fileCount = 0;
        quint64 bytesDone = 0;
        quint64 bytesTotal = 0;

        QString ToText() const;
    };

    struct Limits {
        int attemptsPerFile = 3;
        int retryPauseMs = 10000;
        // How often the size of a file is asked for before the file fails.
        int sizeQueries = 30;
    };
    // Waits pauseMs; false when the wait ended because the run should stop.
    using PauseFunction = std::function<bool(int pauseMs)>;

    explicit DownloadTask(std::shared_ptr<ICloudFileSource> source);
    ~DownloadTask() override;

    // (cloud file id, local path) pairs; waits for a run to end.
    virtual void SaveAs(const QList<QPair<QString, QString>>& files);
    void SetLimits(const Limits& limits);
    void SetPauseFunction(PauseFunction pause);
    // Before the run; null: the download belongs to no job.
    void SetJobState(std::shared_ptr<MeshJobState> state);
    std::shared_ptr<const MeshJobState> JobState() const;

    QFuture<QVariant> GetFuture() const override;
    const std::shared_ptr<Kvl::Data::ISceneData> GetSceneData() const override;

    static Result ToResult(const QVariant& value);
    // False (details untouched) unless the text has the six fields.
    static bool ToDetails(const QString& text, ProgressDetails& details);
    static qint64 GetEstimatedTimeInSec(qint64 bytes);

protected:
    QFuture<QVariant> Run() override;
    virtual QThread* GetThread() const;
    // On the run's thread, once every file arrived and before the run ends;
    // false fails the run (ETaskErrorCode_Unknown).
    virtual bool OnFilesArrived();

private:
    friend class DownloadTaskPrivate;
    std::unique_ptr<DownloadTaskPrivate> d;
};

} // namespace Kvl::Services

Q_DECLARE_METATYPE(Kvl::Services::DownloadTask::Result)
