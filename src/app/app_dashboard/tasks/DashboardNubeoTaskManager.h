#pragma once

#include <kvl_app_dashboard_export.h>

#include <QFuture>
#include <QFutureWatcher>
#include <QList>
#include <QObject>
#include <QReadWriteLock>
#include <QSet>
#include <QSharedPointer>
#include <QStringList>

#include <atomic>
#include <memory>

namespace Kvl::Data {
class ISceneData;
}

namespace Kvl::Services {
class ITask;
class MeshJobBuilder;
struct SceneCacheItem;
} // namespace Kvl::Services

namespace Kvl::AppDashboard {

// Keeps the dashboard's picture of the user's cloud jobs in step with the
// photo-to-mesh service and the task manager: the quick sync lists the
// user's scenes and reports the finished and failed ones as scene data,
// takes up every scene the service still processes that no local task
// follows, and re-announces the running tasks; jobs that the program left
// unfinished (an upload, a mesh job waiting for the service) are rebuilt
// from their scene data and handed to the task manager again.
//
// A sync whose scene listing failed ends in SyncTasksFailed and never in
// SyncTasksCompleted, so that listeners never prune their lists by an
// answer the service did not give. One object of the process, made on the
// main thread at the first GetInstance.
class DashboardNubeoListModel;

class KVL_APP_DASHBOARD_EXPORT DashboardNubeoTaskManager : public QObject {
    Q_OBJECT

public:
    static DashboardNubeoTaskManager* GetInstance();
    ~DashboardNubeoTaskManager() override;

    bool IsSyncing() const;
    // Dropped (after the running tasks are announced) while a sync runs.
    void QuickSync();
    // The three syncs by the service's status (processing, done, failed),
    // each on its own watcher; one still running is not started again.
    void SyncAllTasks();
    void PauseSyncWatchers();
    void ResumeSyncWatchers();

    // Scenes to be deleted from the service; the syncs leave them alone.
    void QueueDeadProject(const QString& sceneId);
    int DeadProjectCount() const;
    bool IsDeadProject(const QString& sceneId) const;

    // Restores the uploads of these projects: stray files cleaned from their
    // cloud folders, then each job's upload and mesh task run as one group.
    void SyncUploadTasks(const QList<std::shared_ptr<Kvl::Data::ISceneData>>& scenes);
    // These projects' mesh tasks are restored after the next completed sync.
    void QueueMeshTaskRestore(const QList<std::shared_ptr<Kvl::Data::ISceneData>>& scenes);
    // The start of the program: the scene cache's unfinished jobs are queued
    // for restore (uploads at once, mesh jobs after the sync), then a quick sync runs.
    void RestoreFromSceneCache();

    // Feeds the cloud project list: the synced scenes, the running tasks, the
    // end or failure of a sync; the uploads the list finds unfinished are restored.
    void ConnectList(DashboardNubeoListModel* list);

    // Where the restored and taken-up jobs are built: the program's services.
    Kvl::Services::MeshJobBuilder& JobBuilder();
    // The scenes no running task works on (by project and by cloud scene).
    QList<std::shared_ptr<Kvl::Data::ISceneData>>
    FilterScenesWithoutRunningTask(const QList<std::shared_ptr<Kvl::Data::ISceneData>>& scenes);

signals:
    void DoneSceneData(std::shared_ptr<Kvl::Data::ISceneData> scene);
    void FailedSceneData(std::shared_ptr<Kvl::Data::ISceneData> scene);
    // external: the task was started elsewhere (the creation app), not restored here.
    void MeshInProgressTask(QSharedPointer<Kvl::Services::ITask> task, bool external);
    void SyncingTasks();
    void SyncTasksCompleted();
    void SyncTasksFailed(const QString& reason);
    void NubeoUploadTasksSyncDone();
    void DeleteDeadProjectsDone();

public slots:
    void OnSyncTasksCompleted();
    void OnTaskStarted(QSharedPointer<Kvl::Services::ITask> task);
    void OnNubeoUploadTasksSyncDone();
    void OnDeleteDeadProjectsDone();

protected:
    DashboardNubeoTaskManager();

private:
    void AnnounceRunningTasks();
    void QuickSyncInternal();
    void SyncScene(const QString& sceneId);
    // The scenes of one status the service lists (MeshCreationTask::ETaskStatus),
    // until `watcher` is cancelled.
    void SyncTasksByStatus(qint32 status, const QFutureWatcher<void>* watcher);
    // A processing scene's mesh task, made and run on the main thread unless one runs.
    void TakeUpProcessingScene(std::shared_ptr<Kvl::Data::ISceneData> scene);
    QList<QFutureWatcher<void>*> Watchers();
    void RunRestoredMeshTask(QSharedPointer<Kvl::Services::ITask> task);
    void RestoreQueuedMeshTasks();
    QList<std::shared_ptr<Kvl::Data::ISceneData>>
    FilterScenesStillListed(const QList<std::shared_ptr<Kvl::Data::ISceneData>>& scenes) const;
    void RestoreMeshTasksInternal(const QList<std::shared_ptr<Kvl::Data::ISceneData>>& scenes);
    void RemoveBrokenTransfers(const std::shared_ptr<Kvl::Data::ISceneData>& scene);
    void SyncUploadTasksInternal(const QList<std::shared_ptr<Kvl::Data::ISceneData>>& scenes);
    void StartDeadProjectDeletion();
    void DeleteDeadProjects();

    QFutureWatcher<void> processingWatcher;
    QFutureWatcher<void> doneWatcher;
    QFutureWatcher<void> failedWatcher;
    QList<QSharedPointer<Kvl::Services::ITask>> restoredTasks;
    QList<std::shared_ptr<Kvl::Data::ISceneData>> uploadScenes;
    QList<std::shared_ptr<Kvl::Data::ISceneData>> meshRestoreScenes;
    QStringList deadProjects;
    // The scenes the last quick sync found on the service.
    QSet<QString> listedScenes;
    bool scenesListed = false;
    mutable QReadWriteLock lock;
    QFuture<void> deletion;
    std::unique_ptr<Kvl::Services::MeshJobBuilder> jobBuilder;
    std::atomic<bool> syncFailed{false};
};

} // namespace Kvl::AppDashboard

// The scene signals cross threads queued and are read back from their QVariants.
Q_DECLARE_METATYPE(std::shared_ptr<Kvl::Data::ISceneData>)
