#include "PhotoToMeshTask.h"

#include "AppServiceLog.h"
#include "AutoRetryTask.h"
#include "CachedSceneData.h"
#include "ICloudFileStore.h"
#include "IMeshJobJournal.h"
#include "IPhotoSceneService.h"
#include "ISceneData.h"
#include "IUploadFileList.h"
#include "SceneCache.h"
#include "TaskJob.h"

#include <common_res/String.h>
#include <common_util/File.h>

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QPointer>
#include <QReadLocker>
#include <QReadWriteLock>
#include <QThread>
#include <QWriteLocker>

#include <cmath>
#include <utility>

namespace Kvl::Services {

namespace {

using Status = LidoraWebApiWrapper::EProgressStatus;

// The scene cache keeps a job without a processing scene, and so with its
// photo list, only under the uploading status.
constexpr int kBeforeProcessing = SceneCache::EStatus_Uploading;

void LogFailure(const QString& text)
{
    AppServiceLog(Mavix::Core::eLogError, QStringLiteral("PhotoToMeshTask: ") + text);
}

} // namespace

// The job's body and what it confirmed so far. The body works on its own
// copy of the creation parameters; confirmed values reach the live ones on
// the task's thread.
class PhotoToMeshTaskPrivate {
public:
    // How a step of the job ended.
    enum class Step { Done, Failed, Stopped };

    PhotoToMeshTaskPrivate(PhotoToMeshTask& task, std::shared_ptr<IPhotoSceneService> service,
                           std::shared_ptr<ICloudFileStore> store, std::shared_ptr<IMeshJobJournal> journal)
        : task(task), service(std::move(service)), store(std::move(store)), journal(std::move(journal)),
          job([this](TaskJob&) { Body(); })
    {
        pause = [this](int ms) { return PauseInSlices(ms); };
    }

    PhotoToMeshTask& task;
    std::shared_ptr<IPhotoSceneService> service;
    std::shared_ptr<ICloudFileStore> store;
    std::shared_ptr<IMeshJobJournal> journal;
    PhotoToMeshTask::Limits limits;
    PhotoToMeshTask::PauseFunction pause;

    mutable QReadWriteLock sceneDataLock;
    std::shared_ptr<Kvl::Data::ISceneData> sceneData;

    // The body's working state.
    MeshCreationTask::CreationParameters parameters;
    QString sceneId;
    QString taskIndependentId;
    QList<QPair<QString, QString>> photoReferences;
    int resultCode = 0;
    bool interrupted = false;

    // Last: destroyed first, so its run ends before the members above go.
    mutable TaskJob job;

    bool ShouldStop() const { return job.isCanceled() || AutoRetryTask::ApplicationQuitting(); }

    bool PauseInSlices(int ms)
    {
        const QDeadlineTimer deadline(qMax(0, ms));
        while (!deadline.hasExpired()) {
            if (ShouldStop())
                return false;
            QThread::msleep(static_cast<unsigned long>(qMin<qint64>(50, qMax<qint64>(1, deadline.remainingTime()))));
        }
        return !ShouldStop();
    }

    // A wait that ended early means a cancel or the quit.
    Step Wait(int ms)
    {
        if (!pause(ms) || ShouldStop())
            return Step::Stopped;
        return Step::Done;
    }

    void ReportProgress(int value, const QString& text)
    {
        task.SetProgressTextAndValue(text, value);
        job.setProgressValueAndText(value, text);
    }

    void ReportProgressValue(int value)
    {
        task.SetProgressValue(value);
        job.setProgressValue(value);
    }

    // Ends the job failed: the code, the sentence the user sees, the result.
    Step Fail(int code, const QString& sentence)
    {
        resultCode = code == 0 ? int(ITask::ETaskErrorCode_Unknown) : code;
        task.SetErrorNumber(resultCode);
        task.SetFailed();
        task.SetProgressText(sentence);
        job.setProgressValueAndText(job.progressValue(), sentence);
        return Step::Failed;
    }

    // Keeps what the cloud confirmed before the job goes on, then hands it to
    // the live parameters and scene on the task's thread.
    void Confirm(int status, int progress)
    {
        if (journal && !journal->Record(sceneId, parameters, status, progress))
            LogFailure(QStringLiteral("the job's step could not be kept; a restart resumes from an earlier one"));
        std::shared_ptr<Kvl::Data::ISceneData> scene;
        {
            QReadLocker locker(&sceneDataLock);
            scene = sceneData;
        }
        QMetaObject::invokeMethod(
            &task,
            [scene, confirmed = parameters, id = sceneId] {
                if (!scene)
                    return;
                if (const auto live = scene->GetCreationParams()) {
                    live->meshFolderId = confirmed.meshFolderId;
                    live->placeholderFileId = confirmed.placeholderFileId;
                    live->pendingSceneId = confirmed.pendingSceneId;
                    live->meshFileId = confirmed.meshFileId;
                    live->meshFileSize = confirmed.meshFileSize;
                }
                if (auto* cached = dynamic_cast<CachedSceneData*>(scene.get()))
                    cached->SetId(id);
            },
            Qt::QueuedConnection);
    }

    void Body();
    Step Prepare();
    Step PreparePlaceholder();
    Step ProcessScene();
    bool AttemptScene();
    Step PollProgress(bool& restart);
    Step WaitForMesh();
    void Finish(Step step);
};

void PhotoToMeshTaskPrivate::Body()
{
    resultCode = 0;
    interrupted = false;
    std::shared_ptr<Kvl::Data::ISceneData> scene;
    {
        QReadLocker locker(&sceneDataLock);
        scene = sceneData;
    }
    if (!scene) {
        Finish(Fail(ITask::ETaskErrorCode_ContentNotFound, PhotoToMeshTask::tr("The photos of the job are missing.")));
        return;
    }
    const auto live = scene->GetCreationParams();
    if (!live) {
        Finish(Fail(ITask::ETaskErrorCode_ContentNotFound, PhotoToMeshTask::tr("The job has no settings.")));
        return;
    }
    parameters = *live;
    sceneId = scene->GetId();
    taskIndependentId = scene->GetTaskIndependentId();
    if (!parameters.meshFileId.isEmpty()) {
        ReportProgress(100, PhotoToMeshTask::tr("Mesh creation restored..."));
        Finish(Step::Done);
        return;
    }
    if (job.isCanceled()) {
        resultCode = ITask::ETaskErrorCode_Canceled;
        Finish(Step::Stopped);
        return;
    }
    ReportProgress(0, PhotoToMeshTask::tr("Preparing mesh creation..."));
    if (!store->IsLoggedIn()) {
        Finish(Fail(ITask::ETaskErrorCode_AuthenticationRequired,
                    PhotoToMeshTask::tr("Sign in to create the mesh in the cloud.")));
        return;
    }
    photoReferences.clear();
    const auto* uploads = dynamic_cast<const Kvl::Data::IUploadFileList*>(scene.get());
    const QList<Kvl::Data::UploadFile> files = uploads ? uploads->GetUploadFiles() : QList<Kvl::Data::UploadFile>();
    for (const Kvl::Data::UploadFile& file : files) {
        if (!file.selected)
            continue;
        if (file.fileId.isEmpty()) {
            LogFailure(QStringLiteral("the photo %1 is not in the cloud").arg(file.filePath));
            continue;
        }
        photoReferences.append(
            {MeshCreationTask::CloudFileReference(file.fileId), QFileInfo(file.filePath).fileName()});
    }

    Step step = Step::Done;
    for (int restarts = 0;;) {
        if (sceneId.isEmpty()) {
            step = Prepare();
            if (step == Step::Done)
                step = ProcessScene();
            if (step != Step::Done)
                break;
        }
        bool restart = false;
        step = PollProgress(restart);
        if (step != Step::Done || !restart)
            break;
        if (++restarts > limits.restartsOnErrorSeven) {
            step = Fail(int(PhotoToMeshTask::ERROR_ID_RETRY_SCENE),
                        PhotoToMeshTask::tr("The cloud service could not create the mesh (error %1).")
                            .arg(PhotoToMeshTask::ERROR_ID_RETRY_SCENE));
            break;
        }
        // The failed scene is deleted before a new one is made.
        task.SetErrorNumber(int(PhotoToMeshTask::ERROR_ID_RETRY_SCENE));
        parameters.pendingSceneId = sceneId;
        sceneId.clear();
        Confirm(kBeforeProcessing, 0);
    }
    if (step == Step::Done)
        step = WaitForMesh();
    Finish(step);
}

PhotoToMeshTaskPrivate::Step PhotoToMeshTaskPrivate::Prepare()
{
    if (photoReferences.isEmpty()) {
        LogFailure(QStringLiteral("no photo of the job is in the cloud"));
        return Fail(ITask::ETaskErrorCode_ContentNotFound, PhotoToMeshTask::tr("The photos are not in the cloud."));
    }
    if (!parameters.placeholderFileId.isEmpty() && !parameters.meshFolderId.isEmpty())
        return Step::Done;
    return PreparePlaceholder();
}

PhotoToMeshTaskPrivate::Step PhotoToMeshTaskPrivate::PreparePlaceholder()
{
    parameters.meshFolderId = parameters.folderId;
    if (parameters.meshInSubfolder) {
        QString folderId;
        if (!store->GetFileId(parameters.name, parameters.folderId, folderId) || folderId.isEmpty()) {
            if (!store->CreateFolder(parameters.name, parameters.folderId, folderId) || folderId.isEmpty()) {
                LogFailure(QStringLiteral("the mesh folder %1 can be neither found nor made").arg(parameters.name));
                return Fail(ITask::ETaskErrorCode_ContentNotFound,
                            PhotoToMeshTask::tr("The folder for the mesh cannot be made in the cloud."));
            }
        }
        parameters.meshFolderId = folderId;
    }
    // A placeholder kept by an earlier run is found again, not uploaded twice.
    const QString name = PhotoToMeshTask::GetPlaceholderFilename(taskIndependentId);
    QString placeholderId;
    if (!store->GetFileId(name, parameters.meshFolderId, placeholderId) || placeholderId.isEmpty()) {
        if (!store->UploadHidden(name, QByteArray(1, '\0'), parameters.meshFolderId, placeholderId)
            || placeholderId.isEmpty()) {
            LogFailure(QStringLiteral("the mesh placeholder %1 cannot be uploaded").arg(name));
            return Fail(ITask::ETaskErrorCode_ContentAccessDenied,
                        PhotoToMeshTask::tr("The cloud storage refused the mesh's place."));
        }
    }
    parameters.placeholderFileId = placeholderId;
    Confirm(kBeforeProcessing, 0);
    return Step::Done;
}

bool PhotoToMeshTaskPrivate::AttemptScene()
{
    task.SetErrorNumber(ITask::ETaskErrorCode_NoError);
    if (!store->SilentLogin()) {
        task.SetErrorNumber(ITask::ETaskErrorCode_ConnectionLost);
        LogFailure(QStringLiteral("connection lost when creating the photo scene"));
        return false;
    }
    if (!parameters.pendingSceneId.isEmpty()) {
        if (!service->DeletePhotoScene(parameters.pendingSceneId)) {
            task.SetErrorNumber(service->LastErrorCode());
            return false;
        }
        parameters.pendingSceneId.clear();
        Confirm(kBeforeProcessing, 0);
    }
    const QString created =
        service->CreatePhotoScene(parameters, MeshCreationTask::CloudFileReference(parameters.placeholderFileId));
    if (created.isEmpty()) {
        task.SetErrorNumber(service->LastErrorCode());
        LogFailure(QStringLiteral("the photo scene %1 cannot be made (error %2)")
                       .arg(parameters.name)
                       .arg(service->LastErrorCode()));
        return false;
    }
    parameters.pendingSceneId = created;
    Confirm(kBeforeProcessing, 0);
    if (!service->AddFilesToScene(created, photoReferences)) {
        task.SetErrorNumber(service->LastErrorCode());
        LogFailure(QStringLiteral("the photos cannot be added to the scene %1 (error %2)")
                       .arg(created)
                       .arg(service->LastErrorCode()));
        return false;
    }
    const QString processing = service->ProcessPhotoScene(created);
    if (processing.isEmpty()) {
        task.SetErrorNumber(service->LastErrorCode());
        LogFailure(QStringLiteral("the processing of the scene %1 cannot be started (error %2)")
                       .arg(created)
                       .arg(service->LastErrorCode()));
        return false;
    }
    // Processing is confirmed: the scene is no longer pending.
    sceneId = processing;
    parameters.pendingSceneId.clear();
    Confirm(SceneCache::EStatus_CloudProcessing, 1);
    return true;
}

PhotoToMeshTaskPrivate::Step PhotoToMeshTaskPrivate::ProcessScene()
{
    ReportProgressValue(0);
    for (int attempt = 0;; ++attempt) {
        if (ShouldStop())
            return Step::Stopped;
        if (AttemptScene())
            return Step::Done;
        if (attempt >= limits.sceneRetries)
            return Fail(ITask::ETaskErrorCode_RetryLimitExceeded,
                        PhotoToMeshTask::tr("The cloud service did not take the job; try again later."));
        if (Wait(limits.sceneRetryPauseMs) == Step::Stopped)
            return Step::Stopped;
    }
}

PhotoToMeshTaskPrivate::Step PhotoToMeshTaskPrivate::PollProgress(bool& restart)
{
    restart = false;
    for (int poll = 0; poll < limits.maximumProgressPolls; ++poll) {
        if (ShouldStop())
            return Step::Stopped;
        task.SetErrorNumber(ITask::ETaskErrorCode_NoError);
        int pauseMs = limits.failedPollPauseMs;
        double progress = 0;
        Status status = LidoraWebApiWrapper::EProgressStatus_Unknown;
        if (!store->SilentLogin()) {
            task.SetErrorNumber(ITask::ETaskErrorCode_ConnectionLost);
        } else if (!service->QueryProgress(sceneId, progress, status)) {
            task.SetErrorNumber(service->LastErrorCode());
            LogFailure(QStringLiteral("the processing state of the scene %1 cannot be asked").arg(sceneId));
        } else if (status == LidoraWebApiWrapper::EProgressStatus_Error
                   || status == LidoraWebApiWrapper::EProgressStatus_Canceled) {
            quint32 errorId = 0;
            const bool known = service->QueryErrorMessageId(sceneId, errorId);
            LogFailure(QStringLiteral("the scene %1 failed (error id %2)").arg(sceneId).arg(errorId));
            if (known && errorId == PhotoToMeshTask::ERROR_ID_RETRY_SCENE) {
                restart = true;
                return Step::Done;
            }
            // A failure without an id of its own is still a failure.
            return Fail(known && errorId != 0 ? int(errorId) : int(ITask::ETaskErrorCode_Unknown),
                        PhotoToMeshTask::tr("The cloud service could not create the mesh (error %1).")
                            .arg(known ? errorId : quint32(ITask::ETaskErrorCode_Unknown)));
        } else if (status == LidoraWebApiWrapper::EProgressStatus_Done || progress >= 100) {
            ReportProgress(job.progressValue() == 0 ? 98 : 99, PhotoToMeshTask::tr("Creating mesh..."));
            return Step::Done;
        } else if (std::isfinite(progress)) {
            // An unknown state is polled again, never taken as the end.
            if (progress <= 0)
                ReportProgress(1, PhotoToMeshTask::tr("Waiting in queue..."));
            else
                ReportProgress(qMax(1, int(progress)), PhotoToMeshTask::tr("Creating mesh..."));
            pauseMs = qMax(limits.minimumPollPauseMs, limits.pollPauseFactor * service->LastRequestElapsedMs());
        }
        if (Wait(pauseMs) == Step::Stopped)
            return Step::Stopped;
    }
    return Fail(ITask::ETaskErrorCode_RetryLimitExceeded,
                PhotoToMeshTask::tr("The cloud service took too long to create the mesh."));
}

PhotoToMeshTaskPrivate::Step PhotoToMeshTaskPrivate::WaitForMesh()
{
    if (parameters.name.isEmpty() || parameters.meshFolderId.isEmpty())
        return Fail(ITask::ETaskErrorCode_ContentNotFound, PhotoToMeshTask::tr("The mesh's file name is unknown."));
    QString meshName = PhotoToMeshTask::GetMeshFilename(parameters.name);
    if (parameters.meshIsZipped)
        meshName = Utilities::File::SetFileExt(meshName, Resource::String::FILE_EXTENSION_QVM_ZIP);
    for (int poll = 0; poll < limits.maximumMeshPolls; ++poll) {
        if (ShouldStop())
            return Step::Stopped;
        task.SetErrorNumber(ITask::ETaskErrorCode_NoError);
        QString meshId;
        if (!store->SilentLogin()) {
            task.SetErrorNumber(ITask::ETaskErrorCode_ConnectionLost);
        } else if (store->GetFileId(meshName, parameters.meshFolderId, meshId) && !meshId.isEmpty()) {
            qint64 size = 0;
            store->GetFileSize(meshId, size);
            parameters.meshFileId = meshId;
            parameters.meshFileSize = qMax<qint64>(0, size);
            Confirm(SceneCache::EStatus_Finished, 100);
            ReportProgressValue(100);
            return Step::Done;
        }
        if (Wait(limits.meshPollPauseMs) == Step::Stopped)
            return Step::Stopped;
    }
    return Fail(ITask::ETaskErrorCode_RetryLimitExceeded,
                PhotoToMeshTask::tr("The finished mesh did not arrive in the cloud folder."));
}

void PhotoToMeshTaskPrivate::Finish(Step step)
{
    if (step == Step::Stopped) {
        if (job.isCanceled()) {
            resultCode = ITask::ETaskErrorCode_Canceled;
            task.SetErrorNumber(resultCode);
            task.SetFailed();
        } else {
            // The quit: the job stays on the service and resumes at the next start.
            interrupted = true;
            resultCode = ITask::ETaskErrorCode_Canceled;
            task.SetErrorNumber(resultCode);
            task.SetFailed();
        }
    }
    service->Abort();
    const bool cleanServer = (step == Step::Failed || (step == Step::Stopped && !interrupted));
    if (cleanServer) {
        for (const QString& id : {sceneId, parameters.pendingSceneId}) {
            if (id.isEmpty())
                continue;
            service->CancelPhotoScene(id);
            service->DeletePhotoScene(id);
        }
    }
    job.reportResult(QVariant(resultCode));
}

PhotoToMeshTask::PhotoToMeshTask(std::shared_ptr<IPhotoSceneService> service, std::shared_ptr<ICloudFileStore> store,
                                 std::shared_ptr<IMeshJobJournal> journal)
    : d(std::make_unique<PhotoToMeshTaskPrivate>(*this, std::move(service), std::move(store), std::move(journal)))
{}

PhotoToMeshTask::~PhotoToMeshTask()
{
    // The body uses the task: it must have ended before anything goes.
    d->job.CancelAndWait(-1);
}

QFuture<QVariant> PhotoToMeshTask::GetFuture() const
{
    return d->job.Future();
}

const std::shared_ptr<Kvl::Data::ISceneData> PhotoToMeshTask::GetSceneData() const
{
    QReadLocker locker(&d->sceneDataLock);
    return d->sceneData;
}

void PhotoToMeshTask::SetSceneData(std::shared_ptr<Kvl::Data::ISceneData> sceneData)
{
    QWriteLocker locker(&d->sceneDataLock);
    d->sceneData = std::move(sceneData);
}

void PhotoToMeshTask::SetLimits(const Limits& limits)
{
    d->limits = limits;
}

void PhotoToMeshTask::SetPauseFunction(PauseFunction pause)
{
    if (pause)
        d->pause = std::move(pause);
}

QFuture<QVariant> PhotoToMeshTask::Run()
{
    d->job.setProgressRange(0, 100);
    return d->job.Start();
}

QThread* PhotoToMeshTask::GetThread() const
{
    return thread();
}

const QString PhotoToMeshTask::GetMeshFilename(const QString& name)
{
    return Utilities::File::SetFileExt(name, Resource::String::FILE_EXTENSION_QVM);
}

QString PhotoToMeshTask::GetPlaceholderFilename(const QString& taskIndependentId)
{
    QString stem = taskIndependentId;
    stem.remove(QLatin1Char('{')).remove(QLatin1Char('}'));
    return QStringLiteral(".kelvra-output-%1").arg(stem);
}

qint64 PhotoToMeshTask::GetEstimatedTimeInSec(CreationParameters::EMeshQuality quality)
{
    switch (quality) {
    case CreationParameters::EMeshQuality_Standard: return 1052;
    case CreationParameters::EMeshQuality_Best: return 3254;
    default: return 511;
    }
}

qint64 PhotoToMeshTask::GetEstimatedPolygonCount(CreationParameters::EMeshQuality quality)
{
    switch (quality) {
    case CreationParameters::EMeshQuality_Standard: return 5000000;
    case CreationParameters::EMeshQuality_Best: return 10000000;
    default: return 1000000;
    }
}

} // namespace Kvl::Services
