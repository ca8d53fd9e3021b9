/*
 * Lists the user's cloud scenes on pool threads, reports them as scene data or follows them with
 * mesh tasks, and restarts jobs that were left unfinished. The workers load scenes and emit
 * signals, while tasks reach the task manager on the main thread through queued calls. A sync
 * whose listing succeeded releases the mesh jobs waiting for restore; upload jobs wait for their
 * cloud folders to be cleaned instead. Dead projects, the last listing, restored tasks and queued
 * mesh jobs share one read-write lock, which is never held across a web request.
 */
#include "DashboardNubeoTaskManager.h"

#include "../DashboardNubeoListModel.h"

#include <Mavix/Core/Kernel.h>
#include <QtConcurrent/QtConcurrentRun>
#include <app_service/service/ApplicationService.h>
#include <app_service/service/cloud/CloudPlatformSession.h>
#include <app_service/service/cloud/CloudService.h>
#include <app_service/service/cloud/IPhotoSceneService.h>
#include <app_service/service/jobs/MeshCreationTask.h>
#include <app_service/service/jobs/MeshJobBuilder.h>
#include <app_service/service/jobs/SceneCache.h>
#include <app_service/service/loaders/IFileLoaderManager.h>
#include <app_service/service/loaders/LoaderPhotoScene.h>
#include <app_service/service/scenedata/CachedPhotoSceneData.h>
#include <app_service/service/tasks/ITaskManager.h>
#include <app_service/service/tasks/IUploadFileList.h>
#include <app_service/service/tasks/SequentialTaskGroup.h>
#include <app_service/service/tasks/UploadTask.h>
#include <common_res/String.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QHash>
#include <QReadLocker>
#include <QSet>
#include <QThread>
#include <QThreadPool>
#include <QWriteLocker>

#include <array>
#include <exception>
#include <utility>

namespace Kvl::AppDashboard {

namespace {

using Kvl::Services::ApplicationService;
using Kvl::Services::ITask;
using ScenePtr = std::shared_ptr<Kvl::Data::ISceneData>;

// Set by the first GetInstance call and cleared by the destructor. No lock guards the creation, so
// that first call has to come before a worker could ask for the object.
DashboardNubeoTaskManager* g_instance = nullptr;

void Log(const QString& text)
{
    Mavix::Core::Kernel::Instance().Logger()->LogText(Mavix::Core::eLogInfo,
                                                      (QStringLiteral("[app_dashboard] ") + text).toStdWString());
}

Kvl::Services::CloudPlatformSession& Session()
{
    return Kvl::Services::CloudService::GetInstance().CloudSession();
}

// A worker thread runs no event loop that would free the web clients' managers.
void FreeDeferredObjects()
{
    // The main thread's event loop handles posted deletions by itself, so nothing is forced there.
    // Elsewhere, sendPostedEvents with a null receiver runs the DeferredDelete events of the
    // calling thread's objects, which would otherwise pile up through a long sync.
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread())
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

Kvl::Services::LoaderPhotoScene* PhotoSceneLoader()
{
    // The cast yields null for a loader of another type; both callers test for null before
    // loading.
    return dynamic_cast<Kvl::Services::LoaderPhotoScene*>(
        ApplicationService::GetInstance().GetFileLoaderManager().GetLoader(Resource::String::FILE_LOADER_PHOTOSCENE));
}

bool IsApplicationClosing()
{
    // A missing application object counts as closing too, and it is tested first so that the
    // application service is not asked in that state.
    return !QCoreApplication::instance() || ApplicationService::GetInstance().IsAppClosing();
}

} // namespace

DashboardNubeoTaskManager* DashboardNubeoTaskManager::GetInstance()
{
    if (!g_instance)
        g_instance = new DashboardNubeoTaskManager();
    return g_instance;
}

DashboardNubeoTaskManager::DashboardNubeoTaskManager() : jobBuilder(std::make_unique<Kvl::Services::MeshJobBuilder>())
{
    // Queued delivery between threads stores signal arguments by their meta type, so both pointer
    // types are registered before the first worker can emit.
    qRegisterMetaType<std::shared_ptr<Kvl::Data::ISceneData>>("std::shared_ptr<Kvl::Data::ISceneData>");
    qRegisterMetaType<QSharedPointer<Kvl::Services::ITask>>("QSharedPointer<Kvl::Services::ITask>");
    // One slot serves all three watchers; OnSyncTasksCompleted finds out itself whether another
    // sync is still running.
    for (QFutureWatcher<void>* watcher : Watchers())
        connect(watcher, &QFutureWatcher<void>::finished, this, &DashboardNubeoTaskManager::OnSyncTasksCompleted);
    connect(&ApplicationService::GetInstance().GetTaskManager(), &Kvl::Services::ITaskManager::TaskStarted, this,
            &DashboardNubeoTaskManager::OnTaskStarted);
    // This signal is emitted on a pool thread while the object lives on another, so the automatic
    // connection queues the slot to the object's own thread. The same holds for
    // DeleteDeadProjectsDone below.
    connect(this, &DashboardNubeoTaskManager::NubeoUploadTasksSyncDone, this,
            &DashboardNubeoTaskManager::OnNubeoUploadTasksSyncDone);
    connect(this, &DashboardNubeoTaskManager::DeleteDeadProjectsDone, this,
            &DashboardNubeoTaskManager::OnDeleteDeadProjectsDone);
}

DashboardNubeoTaskManager::~DashboardNubeoTaskManager()
{
    for (QFutureWatcher<void>* watcher : Watchers()) {
        // Cancelling a QtConcurrent::run future stops no running code; it sets the flag that the
        // sync loops read between two scenes. The wait is needed because the workers use this
        // object's members, and it can last as long as the request in hand.
        watcher->cancel();
        watcher->waitForFinished();
    }
    // The deletion loop has no cancel check, so this waits for its current run to end by itself.
    deletion.waitForFinished();
    if (g_instance == this)
        g_instance = nullptr;
}

QList<QFutureWatcher<void>*> DashboardNubeoTaskManager::Watchers()
{
    return {&processingWatcher, &doneWatcher, &failedWatcher};
}

bool DashboardNubeoTaskManager::IsSyncing() const
{
    // Project deletion and the cleaning of upload folders do not count as syncing.
    return processingWatcher.isRunning() || failedWatcher.isRunning() || doneWatcher.isRunning();
}

void DashboardNubeoTaskManager::AnnounceRunningTasks()
{
    // Listeners hear again of tasks whose start they may have missed, for example a list connected
    // after a task began.
    for (const QSharedPointer<ITask>& task : ApplicationService::GetInstance().GetTaskManager().GetRunningTasks())
        emit MeshInProgressTask(task, false);
}

void DashboardNubeoTaskManager::QuickSync()
{
    Log(QStringLiteral("Quick syncing Nubeo projects ..."));
    AnnounceRunningTasks();
    // The quick sync uses the done watcher, so it is also dropped while the done part of
    // SyncAllTasks runs, and that part is skipped while a quick sync runs.
    if (doneWatcher.isRunning())
        return;
    // Cleared before the worker starts, since the worker may set it at once.
    syncFailed = false;
    doneWatcher.setFuture(QtConcurrent::run([this] { QuickSyncInternal(); }));
    emit SyncingTasks();
}

void DashboardNubeoTaskManager::QuickSyncInternal()
{
    QStringList ids;
    bool listed = false;
    {
        // The block ends the client's life before FreeDeferredObjects, so that anything its
        // destructor leaves to deleteLater is freed by that call.
        Kvl::Services::LidoraWebApiWrapper client;
        listed = Session().IsLoggedIn()
                 && client.QuerySceneIds(Kvl::Services::LidoraWebApiWrapper::EProgressStatus_All, ids);
        // The id list of a user without scenes holds no id and reads as a
        // failure; the scene records tell an empty list from a refusal.
        QList<Kvl::Services::LidoraWebApiWrapper::SceneProperties> records;
        // Reached when the id query gave no success. Zero records then mean an empty account,
        // which counts as listed; records that do come back leave the flag false, because their
        // ids were not delivered.
        if (!listed && Session().IsLoggedIn() && client.QuerySceneProperties(records) && records.isEmpty()) {
            ids.clear();
            listed = true;
        }
    }
    FreeDeferredObjects();
    if (!listed) {
        // Set before the worker returns, so that OnSyncTasksCompleted, called when the watcher
        // finishes, sees it and neither reports completion nor restores queued mesh jobs.
        syncFailed = true;
        Log(QStringLiteral("Syncing Nubeo projects failed: the service did not list them."));
        emit SyncTasksFailed(tr("The cloud projects could not be listed."));
        return;
    }
    {
        // The whole listing is stored before the first scene is loaded, so a loop broken off later
        // still leaves a complete set for FilterScenesStillListed. The lock keeps that reader from
        // seeing the set and its flag out of step.
        QWriteLocker locker(&lock);
        listedScenes = QSet<QString>(ids.begin(), ids.end());
        scenesListed = true;
    }
    // One scene after another: the service answers one request of a client at a time anyway.
    for (const QString& id : qAsConst(ids)) {
        if (IsApplicationClosing() || doneWatcher.isCanceled())
            break;
        SyncScene(id);
    }
    Log(QStringLiteral("Finished syncing '%1' Nubeo projects!").arg(ids.size()));
}

// Routes one scene by the status the service gives: done and error scenes go out as signals, a
// processing one goes to TakeUpProcessingScene. A scene without an answer, or one that cannot be
// loaded, is passed over without failing the sync.
void DashboardNubeoTaskManager::SyncScene(const QString& sceneId)
{
    if (IsDeadProject(sceneId))
        return;
    Kvl::Services::LidoraWebApiWrapper::SceneProperties properties;
    bool answered = false;
    {
        Kvl::Services::LidoraWebApiWrapper client;
        answered = client.QueryProperties(sceneId, properties);
    }
    FreeDeferredObjects();
    using Status = Kvl::Services::LidoraWebApiWrapper::EProgressStatus;
    // Scenes in these states are reported nowhere, so they are dropped before the loader does any
    // work.
    if (!answered || properties.status == Status::EProgressStatus_Unknown
        || properties.status == Status::EProgressStatus_Canceled
        || properties.status == Status::EProgressStatus_Created)
        return;
    Kvl::Services::LoaderPhotoScene* loader = PhotoSceneLoader();
    const ScenePtr scene = loader ? loader->LoadFromProperties(properties) : ScenePtr();
    FreeDeferredObjects();
    if (!scene)
        return;
    if (properties.status == Status::EProgressStatus_Done) {
        emit DoneSceneData(scene);
    } else if (properties.status == Status::EProgressStatus_Error) {
        emit FailedSceneData(scene);
    } else if (properties.status == Status::EProgressStatus_Processing) {
        TakeUpProcessingScene(scene);
    }
}

void DashboardNubeoTaskManager::TakeUpProcessingScene(ScenePtr scene)
{
    // An early look on the worker saves a queued call when a task already follows the scene.
    if (ApplicationService::GetInstance().GetTaskManager().GetTaskBySceneId(scene->GetId()))
        return;
    // Handed over on the main thread, where the task manager lives.
    QMetaObject::invokeMethod(
        this,
        [this, scene] {
            // Asked again because a task for this scene may have started since the first look;
            // without this the scene could be followed twice. The captured shared pointer keeps
            // the scene alive until the call runs.
            if (ApplicationService::GetInstance().GetTaskManager().GetTaskBySceneId(scene->GetId()))
                return;
            QString error;
            if (const QSharedPointer<ITask> task = JobBuilder().NewMeshTask(scene, error))
                RunRestoredMeshTask(task);
        },
        Qt::QueuedConnection);
}

void DashboardNubeoTaskManager::SyncAllTasks()
{
    using Kvl::Services::MeshCreationTask;
    AnnounceRunningTasks();
    // While another sync runs, a failure it has recorded must stay, so the flag is cleared only
    // when none is running.
    if (!IsSyncing())
        syncFailed = false;
    const std::array<std::pair<QFutureWatcher<void>*, qint32>, 3> syncs{
        {{&processingWatcher, MeshCreationTask::ETaskStatus_Processing},
         {&doneWatcher, MeshCreationTask::ETaskStatus_Done},
         {&failedWatcher, MeshCreationTask::ETaskStatus_Failed}}};
    for (const auto& [watcher, status] : syncs) {
        if (watcher->isRunning())
            continue;
        // A lambda cannot capture a structured binding before C++20, so both values are copied
        // into plain variables.
        QFutureWatcher<void>* const running = watcher;
        const qint32 asked = status;
        watcher->setFuture(QtConcurrent::run([this, asked, running] { SyncTasksByStatus(asked, running); }));
    }
    if (IsSyncing())
        emit SyncingTasks();
}

void DashboardNubeoTaskManager::SyncTasksByStatus(qint32 status, const QFutureWatcher<void>* watcher)
{
    using Kvl::Services::MeshCreationTask;
    // The service's waits must not hold the pool's thread budget.
    QThreadPool::globalInstance()->releaseThread();
    // The destructor runs on each way out, so the early returns below also match the releaseThread
    // above with one reserveThread.
    struct SReserveAgain {
        ~SReserveAgain() { QThreadPool::globalInstance()->reserveThread(); }
    } reserveAgain;
    QStringList ids;
    const bool listed = MeshCreationTask::GetTasksByStatus(static_cast<MeshCreationTask::ETaskStatus>(status), ids);
    FreeDeferredObjects();
    // One refused listing marks the whole sync as failed, although the other statuses may still
    // deliver scenes. When the last of them finishes, no SyncTasksCompleted is emitted.
    if (!listed) {
        syncFailed = true;
        emit SyncTasksFailed(tr("unknown error"));
        return;
    }
    // An empty listing is a success with nothing to load: syncFailed is left alone and the loader
    // is not fetched.
    Kvl::Services::LoaderPhotoScene* loader = ids.isEmpty() ? nullptr : PhotoSceneLoader();
    if (!loader)
        return;
    for (const QString& id : qAsConst(ids)) {
        if (IsApplicationClosing() || watcher->isCanceled())
            break;
        if (IsDeadProject(id))
            continue;
        ScenePtr scene;
        // A scene that throws while loading is logged and stays null, which the check below skips.
        // Uncaught, the exception would end the sync for the ids after it.
        try {
            scene = loader->LoadFile(id);
        } catch (const std::exception& error) {
            Log(QStringLiteral("The cloud project %1 could not be read: %2").arg(id, QString::fromUtf8(error.what())));
        }
        FreeDeferredObjects();
        if (!scene)
            continue;
        // The status asked for decides the route, not a state read from the scene; what is neither
        // done nor failed belongs to the processing sync.
        if (status == MeshCreationTask::ETaskStatus_Done)
            emit DoneSceneData(scene);
        else if (status == MeshCreationTask::ETaskStatus_Failed)
            emit FailedSceneData(scene);
        else
            TakeUpProcessingScene(scene);
    }
}

Kvl::Services::MeshJobBuilder& DashboardNubeoTaskManager::JobBuilder()
{
    // This object owns the builder, so the reference must not be kept beyond its life.
    return *jobBuilder;
}

void DashboardNubeoTaskManager::RunRestoredMeshTask(QSharedPointer<ITask> task)
{
    {
        // Recorded before RunTask, because TaskStarted may be emitted from within that call, and
        // OnTaskStarted must already find the task here to announce it as not external.
        QWriteLocker locker(&lock);
        restoredTasks.append(task);
    }
    ApplicationService::GetInstance().GetTaskManager().RunTask(task);
}

void DashboardNubeoTaskManager::OnTaskStarted(QSharedPointer<ITask> task)
{
    // Other kinds of task, and null, are not announced to the dashboard.
    if (!task
        || (!qSharedPointerDynamicCast<Kvl::Services::MeshCreationTask>(task)
            && !qSharedPointerDynamicCast<Kvl::Services::UploadTask>(task)))
        return;
    bool restored = false;
    {
        QWriteLocker locker(&lock);
        const int index = restoredTasks.indexOf(task);
        // A match is used up at once, so the list holds just the tasks recorded but not yet seen
        // to start.
        if (index >= 0) {
            restoredTasks.removeAt(index);
            restored = true;
        }
    }
    // Emitted after the lock is released: the lock is not recursive, and a listener may call a
    // method that takes it.
    emit MeshInProgressTask(task, !restored);
}

void DashboardNubeoTaskManager::OnSyncTasksCompleted()
{
    // Runs at each watcher's finish. With three syncs under way, an earlier finisher returns here
    // while another still runs, and the last one passes.
    if (IsSyncing())
        return;
    // A sync that could not list the scenes says so once and completes nothing.
    if (syncFailed)
        return;
    emit SyncTasksCompleted();
    // Not reached after a failure, so the queued mesh jobs stay in place until a later sync
    // completes.
    RestoreQueuedMeshTasks();
}

void DashboardNubeoTaskManager::PauseSyncWatchers()
{
    for (QFutureWatcher<void>* watcher : Watchers()) {
        if (watcher->isRunning())
            watcher->setPaused(true);
    }
}

void DashboardNubeoTaskManager::ResumeSyncWatchers()
{
    for (QFutureWatcher<void>* watcher : Watchers()) {
        if (watcher->isPaused())
            watcher->setPaused(false);
    }
}

void DashboardNubeoTaskManager::QueueDeadProject(const QString& sceneId)
{
    {
        QWriteLocker locker(&lock);
        // An id is held at most once, so the single removeOne in DeleteDeadProjects clears it
        // entirely.
        if (deadProjects.contains(sceneId))
            return;
        deadProjects.append(sceneId);
    }
    // A running deletion reads the list anew for each id and can pick this one up itself;
    // OnDeleteDeadProjectsDone looks for ids left over after it has ended.
    if (!deletion.isRunning())
        StartDeadProjectDeletion();
}

int DashboardNubeoTaskManager::DeadProjectCount() const
{
    QReadLocker locker(&lock);
    return deadProjects.size();
}

bool DashboardNubeoTaskManager::IsDeadProject(const QString& sceneId) const
{
    QReadLocker locker(&lock);
    return deadProjects.contains(sceneId);
}

void DashboardNubeoTaskManager::StartDeadProjectDeletion()
{
    deletion = QtConcurrent::run([this] { DeleteDeadProjects(); });
}

void DashboardNubeoTaskManager::DeleteDeadProjects()
{
    const std::shared_ptr<Kvl::Services::IPhotoSceneService> service = jobBuilder->NewPhotoSceneService();
    // Without a service the ids stay queued and the syncs go on skipping them; the next new id
    // queued starts another attempt.
    if (!service) {
        Log(QStringLiteral("No photo-scene service deletes the cloud projects."));
        return;
    }
    for (;;) {
        QString id;
        {
            // The id is copied under the lock but deleted on the service without it, so queueing
            // and the syncs are not held up by the request. It stays listed meanwhile, which keeps
            // a sync from bringing the scene back during its deletion.
            QReadLocker locker(&lock);
            if (deadProjects.isEmpty())
                break;
            id = deadProjects.first();
        }
        if (!service->DeletePhotoScene(id))
            Log(QStringLiteral("The cloud project %1 could not be deleted (error %2).")
                    .arg(id)
                    .arg(service->LastErrorCode()));
        // Removed whatever the answer, so that the loop ends.
        QWriteLocker locker(&lock);
        deadProjects.removeOne(id);
    }
    emit DeleteDeadProjectsDone();
}

void DashboardNubeoTaskManager::OnDeleteDeadProjectsDone()
{
    if (DeadProjectCount() > 0 && !deletion.isRunning())
        StartDeadProjectDeletion();
}

QList<ScenePtr> DashboardNubeoTaskManager::FilterScenesWithoutRunningTask(const QList<ScenePtr>& scenes)
{
    // A running task claims a scene by project id or by cloud scene id. A task with project P1 and
    // cloud scene S1 rules out another scene of P1, and also a scene of project P2 that carries
    // S1. Empty cloud ids are not compared, since jobs not yet created on the service would
    // otherwise match each other.
    QSet<QString> projects;
    QSet<QString> cloudScenes;
    for (const QSharedPointer<ITask>& task : ApplicationService::GetInstance().GetTaskManager().GetRunningTasks()) {
        if (const ScenePtr scene = task->GetSceneData()) {
            projects.insert(scene->GetTaskIndependentId());
            if (!scene->GetId().isEmpty())
                cloudScenes.insert(scene->GetId());
        }
    }
    QList<ScenePtr> free;
    for (const ScenePtr& scene : scenes) {
        // A scene the sync took up runs under another project id: its cloud scene tells.
        if (scene && !projects.contains(scene->GetTaskIndependentId())
            && (scene->GetId().isEmpty() || !cloudScenes.contains(scene->GetId())))
            free << scene;
    }
    return free;
}

void DashboardNubeoTaskManager::SyncUploadTasks(const QList<ScenePtr>& scenes)
{
    // The filtered list is kept for OnNubeoUploadTasksSyncDone, while the worker gets its own copy
    // and leaves the member alone.
    uploadScenes = FilterScenesWithoutRunningTask(scenes);
    const QList<ScenePtr> cleaned = uploadScenes;
    QtConcurrent::run([this, cleaned] { SyncUploadTasksInternal(cleaned); });
}

void DashboardNubeoTaskManager::SyncUploadTasksInternal(const QList<ScenePtr>& scenes)
{
    // The signal follows the last folder, so the uploads of this batch start after the cleaning
    // and their own half-sent files cannot be taken for remains.
    for (const ScenePtr& scene : scenes)
        RemoveBrokenTransfers(scene);
    emit NubeoUploadTasksSyncDone();
}

// The remains of an interrupted transfer are files named as a photo still to
// send whose size is not the photo's: the upload sends that photo again. A
// file of the photo's size is the photo, which the upload takes over; every
// other file in the folder (the user's own, photos the job does not use or
// has sent) stays where it is.
void DashboardNubeoTaskManager::RemoveBrokenTransfers(const ScenePtr& scene)
{
    // The cast of a null scene gives null as well, so a scene without upload list, parameters or
    // cloud folder returns here before a request is made.
    const auto* uploads = dynamic_cast<const Kvl::Data::IUploadFileList*>(scene.get());
    const auto parameters = scene ? scene->GetCreationParams() : nullptr;
    if (!uploads || !parameters || parameters->folderId.isEmpty())
        return;
    QSet<QString> kept;
    QHash<QString, qint64> pendingSizes;
    // A photo with a file id is protected by that id. Of the others, those not marked existing are
    // expected in the folder under their local file name and size.
    for (const Kvl::Data::UploadFile& file : uploads->GetUploadFiles()) {
        if (!file.fileId.isEmpty())
            kept.insert(file.fileId);
        else if (!file.existing)
            pendingSizes.insert(QFileInfo(file.filePath).fileName(), QFileInfo(file.filePath).size());
    }
    if (pendingSizes.isEmpty())
        return;
    for (const Kvl::Services::FileInfo& item : Session().ListFolderContents(parameters->folderId, QString())) {
        const auto pending = pendingSizes.constFind(item.name);
        // With a local a.jpg of 5000 bytes still to send, a remote a.jpg of 3200 bytes is removed
        // and one of 5000 bytes stays.
        if (item.isFolder || kept.contains(item.id) || pending == pendingSizes.cend() || *pending == item.size)
            continue;
        if (!Session().RemoveFolder(parameters->folderId, item.id, false))
            Log(QStringLiteral("The broken transfer %1 could not be removed.").arg(item.name));
    }
}

void DashboardNubeoTaskManager::OnNubeoUploadTasksSyncDone()
{
    for (const ScenePtr& scene : qAsConst(uploadScenes)) {
        // The flag is true for upload jobs and false for the mesh jobs of
        // RestoreMeshTasksInternal. A group that comes back empty is not run.
        const QSharedPointer<Kvl::Services::SequentialTaskGroup> group = JobBuilder().NewRestoredJob(scene, true);
        if (group->Count() > 0)
            ApplicationService::GetInstance().GetTaskManager().RunTaskGroup(group);
    }
    uploadScenes.clear();
}

void DashboardNubeoTaskManager::QueueMeshTaskRestore(const QList<ScenePtr>& scenes)
{
    QWriteLocker locker(&lock);
    // Replaces the queue instead of adding to it, so callers pass the complete list at once.
    meshRestoreScenes = scenes;
}

void DashboardNubeoTaskManager::RestoreQueuedMeshTasks()
{
    QList<ScenePtr> scenes;
    {
        QWriteLocker locker(&lock);
        // The swap takes the scenes and empties the queue in one step, so no later sync restores
        // them again. The lock is released before the filters run, since FilterScenesStillListed
        // takes it itself.
        scenes.swap(meshRestoreScenes);
    }
    // Running tasks are checked at this late point because the sync that just ended may have taken
    // up the same cloud scene.
    if (!scenes.isEmpty())
        RestoreMeshTasksInternal(FilterScenesWithoutRunningTask(FilterScenesStillListed(scenes)));
}

// A job the service no longer lists was deleted there: following it would
// only bring its row back as failed. A job not yet created there is kept.
QList<ScenePtr> DashboardNubeoTaskManager::FilterScenesStillListed(const QList<ScenePtr>& scenes) const
{
    QReadLocker locker(&lock);
    // Until a quick sync has listed the scenes there is nothing to judge by, so all of them pass;
    // SyncAllTasks does not fill this listing.
    if (!scenesListed)
        return scenes;
    QList<ScenePtr> kept;
    for (const ScenePtr& scene : scenes) {
        // With S1 and S2 listed, a job on S1 stays, one on S3 is dropped, and one with an empty id
        // stays.
        if (scene && (scene->GetId().isEmpty() || listedScenes.contains(scene->GetId())))
            kept << scene;
    }
    return kept;
}

void DashboardNubeoTaskManager::RestoreMeshTasksInternal(const QList<ScenePtr>& scenes)
{
    // On the main thread: the task manager hands its watchers to the thread that runs a task.
    for (const ScenePtr& scene : scenes) {
        const QSharedPointer<Kvl::Services::SequentialTaskGroup> group = JobBuilder().NewRestoredJob(scene, false);
        if (group->Count() > 0)
            ApplicationService::GetInstance().GetTaskManager().RunTaskGroup(group);
    }
}

void DashboardNubeoTaskManager::ConnectList(DashboardNubeoListModel* list)
{
    if (!list)
        return;
    // Each call adds new connections, so a list connected twice would receive every signal twice.
    connect(this, &DashboardNubeoTaskManager::DoneSceneData, list, &DashboardNubeoListModel::OnNubeoDoneSceneData);
    connect(this, &DashboardNubeoTaskManager::FailedSceneData, list, &DashboardNubeoListModel::OnNubeoFailedSceneData);
    connect(this, &DashboardNubeoTaskManager::MeshInProgressTask, list,
            &DashboardNubeoListModel::OnNubeoInProgressTask);
    connect(this, &DashboardNubeoTaskManager::SyncTasksCompleted, list, &DashboardNubeoListModel::OnReloadCompleted);
    connect(this, &DashboardNubeoTaskManager::SyncTasksFailed, list, &DashboardNubeoListModel::OnReloadFailed);
    connect(list, &DashboardNubeoListModel::UploadTasksToRestore, this, &DashboardNubeoTaskManager::SyncUploadTasks);
}

void DashboardNubeoTaskManager::RestoreFromSceneCache()
{
    QList<Kvl::Services::SceneCacheItem> items;
    // If the cache cannot be loaded nothing is restored, but the quick sync below still runs.
    if (ApplicationService::GetInstance().GetSceneCache().LoadItems(items)) {
        QList<ScenePtr> uploads;
        QList<ScenePtr> meshJobs;
        for (const Kvl::Services::SceneCacheItem& item : qAsConst(items)) {
            if (!item.sceneData || !item.sceneData->GetCreationParams())
                continue;
            if (item.status == Kvl::Services::SceneCache::EStatus_Uploading)
                uploads << item.sceneData;
            else if (item.status == Kvl::Services::SceneCache::EStatus_CloudProcessing)
                meshJobs << item.sceneData;
        }
        // Queued before QuickSync starts, because the completion of that sync is what empties the
        // queue.
        QueueMeshTaskRestore(meshJobs);
        if (!uploads.isEmpty())
            SyncUploadTasks(uploads);
    }
    QuickSync();
}

} // namespace Kvl::AppDashboard
