/*
 * Runs one mesh creation in the cloud, from the job's inputs to the finished file in the cloud
 * folder. Body copies the parameters and the scene id, settles the cases that need no processing,
 * and lets RunStates drive a state machine that starts at scene creation or, when a scene id is
 * known, at progress polling. The steps share these members: a created scene's id waits in
 * pendingSceneId until processing starts, then sceneId takes over, and each such change is passed
 * to Confirm. Finish closes every path of Body, reports the result and clears the service after a
 * failure or a cancellation.
 */
#include "CloudMeshJob.h"

#include "CloudMeshJobStates.h"
#include "SceneCache.h"

#include <app_service/service/reporting/AppServiceLog.h>
#include <app_service/service/scenedata/CachedSceneData.h>
#include <app_service/service/tasks/AutoRetryTask.h>
#include <app_service/service/tasks/TaskManager.h>
#include <common_res/String.h>
#include <common_util/File.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QMetaObject>
#include <QReadLocker>
#include <QStateMachine>
#include <QThread>

#include <cmath>
#include <utility>

namespace Kvl::Services {

namespace {

using Status = LidoraWebApiWrapper::EProgressStatus;

// The scene cache keeps a job without a processing scene, and so with its
// input list, only under the uploading status.
constexpr int kBeforeProcessing = SceneCache::EStatus_Uploading;

} // namespace

void LogMeshJobFailure(const QString& text)
{
    AppServiceLog(Mavix::Core::eLogError, QStringLiteral("cloud mesh job: ") + text);
}

CloudMeshJob::~CloudMeshJob() = default;

void CloudMeshJob::Body()
{
    resultCode = 0;
    interrupted = false;
    std::shared_ptr<Kvl::Data::ISceneData> scene;
    {
        // The lock covers only the copying of the pointer; the job's own shared pointer then keeps
        // the scene data alive without holding up writers.
        QReadLocker locker(&sceneDataLock);
        scene = sceneData;
    }
    if (!scene) {
        Finish(Fail(ITask::ETaskErrorCode_ContentNotFound,
                    QCoreApplication::translate("Kvl::Services::CloudMeshJob", "The photos of the job are missing.")));
        return;
    }
    const auto live = scene->GetCreationParams();
    if (!live) {
        Finish(Fail(ITask::ETaskErrorCode_ContentNotFound,
                    QCoreApplication::translate("Kvl::Services::CloudMeshJob", "The job has no settings.")));
        return;
    }
    parameters = *live;
    sceneId = scene->GetId();
    taskIndependentId = scene->GetTaskIndependentId();
    // WaitForMesh sets this id when it finds the mesh. The test comes before the cancellation and
    // the sign-in, so a job that has its mesh ends as done in either case.
    if (!parameters.meshFileId.isEmpty()) {
        ReportProgress(100, QCoreApplication::translate("Kvl::Services::CloudMeshJob", "Mesh creation restored..."));
        Finish(Step::Done);
        return;
    }
    if (job.isCanceled()) {
        resultCode = ITask::ETaskErrorCode_Canceled;
        Finish(Step::Stopped);
        return;
    }
    ReportProgress(0, QCoreApplication::translate("Kvl::Services::CloudMeshJob", "Preparing mesh creation..."));
    if (!store->IsLoggedIn()) {
        Finish(Fail(
            ITask::ETaskErrorCode_AuthenticationRequired,
            QCoreApplication::translate("Kvl::Services::CloudMeshJob", "Sign in to create the mesh in the cloud.")));
        return;
    }
    haveInputs = GatherInputs(*scene);
    Finish(RunStates());
}

// Blocks in a local event loop while the machine runs. The counters start afresh, so a resumed job
// gets its full number of restarts and tries.
CloudMeshJob::Step CloudMeshJob::RunStates()
{
    restarts = 0;
    sceneTries = 0;
    outcome = Step::Done;
    QStateMachine machine;
    MeshJobStates::InitialState* initial = BuildStates(machine);
    QEventLoop loop;
    // Both signals are needed: finished comes when the machine enters a final state, stopped when
    // it is halted by a call. With only one connected, the loop could go on running after the
    // machine has ended.
    QObject::connect(&machine, &QStateMachine::finished, &loop, &QEventLoop::quit);
    QObject::connect(&machine, &QStateMachine::stopped, &loop, &QEventLoop::quit);
    // A job whose scene processes on the service already is followed from there.
    const bool resumed = !sceneId.isEmpty();
    // A transition reacts only to a signal emitted after its state was entered, so the first one
    // waits for started.
    QObject::connect(&machine, &QStateMachine::started, initial, [initial, resumed] {
        if (resumed)
            emit initial->QueryProgress();
        else
            emit initial->CreateScene();
    });
    machine.start();
    loop.exec();
    return outcome;
}

// Turns the failed scene into the pending one, which MakeScene deletes before it makes the next.
// Setting sceneTries to 0 gives the new scene its full number of tries.
CloudMeshJob::Step CloudMeshJob::PrepareRestart()
{
    // Counted before the test: with a limit of 2, the first and second calls go on and the third
    // fails. That failure leaves sceneId set, so Finish can still remove the scene.
    if (++restarts > limits.restartsOnErrorSeven)
        return Fail(int(MeshCreationTask::ERROR_ID_RETRY_SCENE),
                    QCoreApplication::translate("Kvl::Services::CloudMeshJob",
                                                "The cloud service could not create the mesh (error %1).")
                        .arg(MeshCreationTask::ERROR_ID_RETRY_SCENE));
    // The failed scene is deleted before a new one is made.
    task.SetErrorNumber(int(MeshCreationTask::ERROR_ID_RETRY_SCENE));
    parameters.pendingSceneId = sceneId;
    sceneId.clear();
    sceneTries = 0;
    Confirm(kBeforeProcessing, 0);
    return Step::Done;
}

CloudMeshJob::Step CloudMeshJob::OpenSceneRoad()
{
    // A count above 0 means a request failed after the preparation, which is then not repeated.
    if (sceneTries > 0)
        return Step::Done;
    ReportProgressValue(0);
    return Prepare(haveInputs);
}

CloudMeshJob::Step CloudMeshJob::Prepare(bool haveInputs)
{
    if (!haveInputs) {
        LogMeshJobFailure(QStringLiteral("no input of the job is in the cloud"));
        return Fail(ITask::ETaskErrorCode_ContentNotFound, NoInputsText());
    }
    // Both ids must be known to skip the work, because WaitForMesh needs the folder as well.
    if (!UsesPlaceholder() || (!parameters.placeholderFileId.isEmpty() && !parameters.meshFolderId.isEmpty()))
        return Step::Done;
    return PreparePlaceholder();
}

// Settles the folder in which the mesh will arrive and puts a hidden one-byte file there, named
// after the job's own id. placeholderFileId, which Prepare tests, is set only at the end, so a
// failure half-way makes the next call do the work again.
CloudMeshJob::Step CloudMeshJob::PreparePlaceholder()
{
    parameters.meshFolderId = parameters.folderId;
    if (parameters.meshInSubfolder) {
        QString folderId;
        // The folder is looked up first and made only when it is not found; an empty id counts as
        // a failure in both calls.
        if (!store->GetFileId(parameters.name, parameters.folderId, folderId) || folderId.isEmpty()) {
            if (!store->CreateFolder(parameters.name, parameters.folderId, folderId) || folderId.isEmpty()) {
                LogMeshJobFailure(
                    QStringLiteral("the mesh folder %1 can be neither found nor made").arg(parameters.name));
                return Fail(ITask::ETaskErrorCode_ContentNotFound,
                            QCoreApplication::translate("Kvl::Services::CloudMeshJob",
                                                        "The folder for the mesh cannot be made in the cloud."));
            }
        }
        parameters.meshFolderId = folderId;
    }
    // A placeholder kept by an earlier run is found again, not uploaded twice.
    const QString name = MeshCreationTask::GetPlaceholderFilename(taskIndependentId);
    QString placeholderId;
    const bool resumed = store->GetFileId(name, parameters.meshFolderId, placeholderId) && !placeholderId.isEmpty();
    // When the placeholder was found, an earlier run came this far, and a mesh of this name could
    // be this job's own. It must not be recorded as stale then, or WaitForMesh would pass over it.
    QString staleId;
    // Before this job ran, a mesh of its name can only be an earlier job's.
    if (!resumed && store->GetFileId(MeshFileName(), parameters.meshFolderId, staleId))
        parameters.staleMeshFileId = staleId;
    if (!resumed) {
        if (!store->UploadHidden(name, QByteArray(1, '\0'), parameters.meshFolderId, placeholderId)
            || placeholderId.isEmpty()) {
            LogMeshJobFailure(QStringLiteral("the mesh placeholder %1 cannot be uploaded").arg(name));
            return Fail(ITask::ETaskErrorCode_ContentAccessDenied,
                        QCoreApplication::translate("Kvl::Services::CloudMeshJob",
                                                    "The cloud storage refused the mesh's place."));
        }
    }
    parameters.placeholderFileId = placeholderId;
    Confirm(kBeforeProcessing, 0);
    return Step::Done;
}

bool CloudMeshJob::BeginRequest()
{
    // Clears the error of the previous try, so the task does not go on showing it once the
    // connection works again.
    task.SetErrorNumber(ITask::ETaskErrorCode_NoError);
    if (store->SilentLogin())
        return true;
    task.SetErrorNumber(ITask::ETaskErrorCode_ConnectionLost);
    LogMeshJobFailure(QStringLiteral("connection lost when creating the scene"));
    return false;
}

// Passes on whether a service call succeeded and, on failure, gives the task the service's error.
// It reads LastErrorCode itself, so no other request may come between that call and this one.
bool CloudMeshJob::Answered(bool ok, const QString& failure)
{
    if (ok)
        return true;
    task.SetErrorNumber(service->LastErrorCode());
    LogMeshJobFailure(
        QStringLiteral("%1 (error %2, retry %3)").arg(failure).arg(service->LastErrorCode()).arg(sceneTries));
    return false;
}

// Deletes a left-over pending scene before making a new one, so the job keeps track of one
// unprocessed scene at most. After a failed delete the id stays pending and the next call tries
// again; after a failed create nothing is pending.
bool CloudMeshJob::MakeScene()
{
    if (!parameters.pendingSceneId.isEmpty()) {
        if (!Answered(service->DeletePhotoScene(parameters.pendingSceneId),
                      QStringLiteral("the unfinished scene %1 cannot be deleted").arg(parameters.pendingSceneId)))
            return false;
        parameters.pendingSceneId.clear();
        Confirm(kBeforeProcessing, 0);
    }
    const QString created = CreateScene();
    if (!Answered(!created.isEmpty(), QStringLiteral("the scene %1 cannot be made").arg(parameters.name)))
        return false;
    parameters.pendingSceneId = created;
    Confirm(kBeforeProcessing, 0);
    return true;
}

// On failure the created scene stays pending, so a further MakeScene or Finish can delete it. On
// success the id returned by the start call, not the created one, is what PollProgress asks about.
bool CloudMeshJob::StartSceneProcessing()
{
    const QString created = parameters.pendingSceneId;
    const QString processing = StartProcessing(created);
    if (!Answered(!processing.isEmpty(),
                  QStringLiteral("the processing of the scene %1 cannot be started").arg(created)))
        return false;
    // Processing is confirmed: the scene is no longer pending.
    sceneId = processing;
    parameters.pendingSceneId.clear();
    Confirm(SceneCache::EStatus_CloudProcessing, 1);
    return true;
}

// The test comes before the count: with a limit of 3, the first three failures each wait and allow
// another try, and the fourth ends the job.
CloudMeshJob::Step CloudMeshJob::AfterFailedRequest()
{
    if (sceneTries >= limits.sceneRetries)
        return Fail(ITask::ETaskErrorCode_RetryLimitExceeded,
                    QCoreApplication::translate("Kvl::Services::CloudMeshJob",
                                                "The cloud service did not take the job; try again later."));
    ++sceneTries;
    return Wait(limits.sceneRetryPauseMs);
}

// Asks for the scene's state until it is done, fails, the job is stopped or the polls run out.
// Done has two meanings, so the caller must look at restart too: false means the processing is
// over, true that the scene failed with the error that calls for a new scene.
CloudMeshJob::Step CloudMeshJob::PollProgress(bool& restart)
{
    restart = false;
    for (int poll = 0; poll < limits.maximumProgressPolls; ++poll) {
        if (ShouldStop())
            return Step::Stopped;
        task.SetErrorNumber(ITask::ETaskErrorCode_NoError);
        // This pause holds after a failed login or query and for a progress that is not a finite
        // number; a usable answer replaces it below.
        int pauseMs = limits.failedPollPauseMs;
        double progress = 0;
        Status status = LidoraWebApiWrapper::EProgressStatus_Unknown;
        if (!store->SilentLogin()) {
            task.SetErrorNumber(ITask::ETaskErrorCode_ConnectionLost);
        } else if (!service->QueryProgress(sceneId, progress, status)) {
            task.SetErrorNumber(service->LastErrorCode());
            LogMeshJobFailure(QStringLiteral("the processing state of the scene %1 cannot be asked").arg(sceneId));
        } else if (status == LidoraWebApiWrapper::EProgressStatus_Error
                   || status == LidoraWebApiWrapper::EProgressStatus_Canceled) {
            // Failure is tested before the progress number, so a failed scene that reports 100 is
            // not taken as finished.
            quint32 errorId = 0;
            const bool known = service->QueryErrorMessageId(sceneId, errorId);
            LogMeshJobFailure(QStringLiteral("the scene %1 failed (error id %2)").arg(sceneId).arg(errorId));
            if (known && errorId == MeshCreationTask::ERROR_ID_RETRY_SCENE) {
                restart = true;
                return Step::Done;
            }
            // A failure without an id of its own is still a failure.
            return Fail(known && errorId != 0 ? int(errorId) : int(ITask::ETaskErrorCode_Unknown),
                        QCoreApplication::translate("Kvl::Services::CloudMeshJob",
                                                    "The cloud service could not create the mesh (error %1).")
                            .arg(known ? errorId : quint32(ITask::ETaskErrorCode_Unknown)));
        } else if (status == LidoraWebApiWrapper::EProgressStatus_Done || progress >= 100) {
            ReportProgress(job.progressValue() == 0 ? 98 : 99,
                           QCoreApplication::translate("Kvl::Services::CloudMeshJob", "Creating mesh..."));
            return Step::Done;
        } else if (std::isfinite(progress)) {
            // An unknown state is polled again, never taken as the end.
            if (progress <= 0)
                ReportProgress(1, QCoreApplication::translate("Kvl::Services::CloudMeshJob", "Waiting in queue..."));
            else
                ReportProgress(qMax(1, int(progress)),
                               QCoreApplication::translate("Kvl::Services::CloudMeshJob", "Creating mesh..."));
            // The pause grows with the answer time, so a slow service is asked less often. With a
            // factor of 10 and a minimum of 1000, a 300 ms answer gives 3000 ms and a 50 ms answer
            // gives 1000 ms.
            pauseMs = qMax(limits.minimumPollPauseMs, limits.pollPauseFactor * service->LastRequestElapsedMs());
        }
        if (Wait(pauseMs) == Step::Stopped)
            return Step::Stopped;
    }
    return Fail(ITask::ETaskErrorCode_RetryLimitExceeded,
                QCoreApplication::translate("Kvl::Services::CloudMeshJob",
                                            "The cloud service took too long to create the mesh."));
}

// Looks in the mesh folder for the expected name until a file turns up whose id differs from the
// stale one noted by PreparePlaceholder.
CloudMeshJob::Step CloudMeshJob::WaitForMesh()
{
    if (parameters.name.isEmpty() || parameters.meshFolderId.isEmpty())
        return Fail(ITask::ETaskErrorCode_ContentNotFound,
                    QCoreApplication::translate("Kvl::Services::CloudMeshJob", "The mesh's file name is unknown."));
    const QString meshName = MeshFileName();
    bool sawStale = false;
    for (int poll = 0; poll < limits.maximumMeshPolls; ++poll) {
        // Nobody follows a scene its task manager no longer runs a task for:
        // the job stops and leaves the scene on the service.
        if (sceneListing->gone) {
            LogMeshJobFailure(QStringLiteral("no task runs for the scene %1 any more; its mesh is no longer looked for")
                                  .arg(sceneId));
            return Step::Stopped;
        }
        if (ShouldStop())
            return Step::Stopped;
        task.SetErrorNumber(ITask::ETaskErrorCode_NoError);
        QString meshId;
        // The answer is set later on the task's thread, so it is the test of gone in a later poll
        // that sees it.
        AskWhetherSceneIsRun();
        if (!store->SilentLogin()) {
            task.SetErrorNumber(ITask::ETaskErrorCode_ConnectionLost);
        } else if (store->GetFileId(meshName, parameters.meshFolderId, meshId) && !meshId.isEmpty()
                   && meshId == parameters.staleMeshFileId) {
            // Old and new mesh have the same name and are told apart by id. The flag stays set and
            // chooses the message if the polls run out.
            sawStale = true;
        } else if (!meshId.isEmpty()) {
            qint64 size = 0;
            // The result is not tested: an unknown size does not hold back a mesh that has
            // arrived, and a negative one is stored as 0.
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
    if (sawStale)
        return Fail(ITask::ETaskErrorCode_RetryLimitExceeded,
                    QCoreApplication::translate(
                        "Kvl::Services::CloudMeshJob",
                        "The cloud folder already held a mesh of this name, and the new mesh did not replace it."));
    return Fail(ITask::ETaskErrorCode_RetryLimitExceeded,
                QCoreApplication::translate("Kvl::Services::CloudMeshJob",
                                            "The finished mesh did not arrive in the cloud folder."));
}

// Posts the question to the task's thread and returns without waiting. gone needs an earlier seen,
// so a scene the manager does not list yet is not taken as dropped: the answers no, yes, no set
// gone only at the third.
void CloudMeshJob::AskWhetherSceneIsRun()
{
    // The scene's id is read and written on the task's thread only.
    QMetaObject::invokeMethod(
        &task,
        [this, listing = sceneListing, id = sceneId] {
            // Without a manager or a scene id there is no answer, and both flags stay as they are.
            TaskManager* manager = task.RunningManager();
            if (!manager || id.isEmpty())
                return;
            if (manager->GetTaskBySceneId(id))
                listing->seen = true;
            else if (listing->seen)
                listing->gone = true;
        },
        Qt::QueuedConnection);
}

void CloudMeshJob::RecordStep(const QString& name)
{
    QMutexLocker locker(&stepsLock);
    steps << name;
}

QStringList CloudMeshJob::StepsPassed() const
{
    // The caller gets its own copy of the list, which later steps do not change.
    QMutexLocker locker(&stepsLock);
    return steps;
}

// PreparePlaceholder's search for a stale mesh and WaitForMesh must use the same name, or an old
// mesh would be taken as the new one.
QString CloudMeshJob::MeshFileName() const
{
    const QString name = MeshCreationTask::GetMeshFilename(parameters.name);
    return parameters.meshIsZipped ? Utilities::File::SetFileExt(name, Resource::String::FILE_EXTENSION_QVM_ZIP) : name;
}

// Tells the state object how the job ended, then sets the error of a stop, records a failure,
// clears the service and reports the result. A stop is either a cancellation, which removes the
// scene, or an interruption, which keeps it.
void CloudMeshJob::Finish(Step step)
{
    if (step == Step::Done)
        jobState->OnMeshArrived();
    else if (step == Step::Failed)
        jobState->OnFailed();
    else if (job.isCanceled())
        jobState->OnCancelled();
    // The quit leaves the job where it stood: it resumes at the next start.
    if (step == Step::Stopped) {
        if (job.isCanceled()) {
            resultCode = ITask::ETaskErrorCode_Canceled;
            task.SetErrorNumber(resultCode);
            task.SetFailed();
        } else {
            // The quit: the job stays on the service and resumes at the next start.
            interrupted = true;
            // The code is the same as for a cancellation; only interrupted tells the two apart. A
            // job that stops because its scene is gone from the task manager also comes here,
            // unless it was cancelled.
            resultCode = ITask::ETaskErrorCode_Canceled;
            task.SetErrorNumber(resultCode);
            task.SetFailed();
        }
    }
    service->Abort();
    // A failed job's scene goes from the service below: the journal must not
    // keep it as one to take up again at the next start.
    if (step == Step::Failed && journal
        && !journal->Record(sceneId, parameters, SceneCache::EStatus_Failed, job.progressValue()))
        LogMeshJobFailure(QStringLiteral("the job's failure could not be kept; the next start finds it unfinished"));
    // A finished job and an interrupted one leave their scenes alone; the interrupted one needs
    // its scene to resume.
    const bool cleanServer = (step == Step::Failed || (step == Step::Stopped && !interrupted));
    if (cleanServer) {
        // Which id is filled depends on how far the job came: pendingSceneId after MakeScene,
        // sceneId after StartSceneProcessing.
        for (const QString& id : {sceneId, parameters.pendingSceneId}) {
            if (id.isEmpty())
                continue;
            service->CancelPhotoScene(id);
            service->DeletePhotoScene(id);
        }
    }
    // Reported last, so whoever waits for the result finds the journal entry and the removal
    // requests already made.
    job.reportResult(QVariant(resultCode));
}

} // namespace Kvl::Services
