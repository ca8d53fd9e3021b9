#pragma once

#include "DashboardListModelBase.h"
#include "DashboardThumbnailTypes.h"
#include <kvl_app_dashboard_export.h>

#include <ui_base/view/ENubeoTaskStatus.h>

#include <QFutureWatcher>
#include <QMap>
#include <QPointer>
#include <QReadWriteLock>
#include <QWeakPointer>

#include <functional>
#include <memory>

namespace Kvl::Data {
class ISceneData;
}
namespace Kvl::Services {
class CloudPlatformSession;
class IPhotoSceneService;
class ITask;
class ITaskManager;
class SceneCache;
struct SceneCacheItem;
} // namespace Kvl::Services

namespace Kvl::AppDashboard {

class DashboardTaskDownloader;
class DashboardInProgressTaskWatcher;
class DashboardMeshCreationTaskWatcher;
class DashboardNubeoThumbnail;

// The cloud projects of the signed-in user: one DashboardNubeoThumbnail per
// cloud job (finished, failed, uploading, processing, downloading). Rows come
// from the scene cache at start (syncing until a sync confirms them) and from
// the reports of finished, failed and running jobs; running jobs are followed
// by one watcher each and every change is written to the scene cache. Item
// actions pause, resume, cancel, delete and download, asking before anything
// is lost. GUI thread only; reports from workers arrive queued.
class KVL_APP_DASHBOARD_EXPORT DashboardNubeoListModel : public DashboardListModelBase {
    Q_OBJECT

public:
    using SceneDataPtr = std::shared_ptr<Kvl::Data::ISceneData>;
    using TaskPtr = QSharedPointer<Kvl::Services::ITask>;
    using ThumbnailPtr = QSharedPointer<DashboardThumbnailBase>;
    using DownloadFactory = std::function<std::unique_ptr<DashboardTaskDownloader>(QWidget* view, SceneDataPtr scene)>;

    // GUI time spent on adding cached rows per turn of the event loop.
    static constexpr int CACHED_ROWS_MS_PER_TURN = 4;

    DashboardNubeoListModel(QWidget* view, ETaskType type, QObject* parent = nullptr);
    ~DashboardNubeoListModel() override;

    // Where the list keeps its rows; the cached rows load on a worker.
    void SetSceneCache(Kvl::Services::SceneCache* cache);
    // The manager asked for running tasks; with follow, every task it starts
    // is reported to the list as newly started.
    void SetTaskManager(Kvl::Services::ITaskManager* manager, bool follow);
    void SetCloudSession(Kvl::Services::CloudPlatformSession* session);
    // Deletes a job's scene on the reconstruction service; none: jobs stay there.
    void SetPhotoSceneService(std::shared_ptr<Kvl::Services::IPhotoSceneService> service);
    void SetDownloadFactory(DownloadFactory factory);
    // The age limit of listed failed jobs in days (negative: none); the
    // configuration's value by default.
    void SetHistoryMaxDays(int days);

    bool AddThumbnail(DashboardThumbnailBase* thumbnail, ThumbnailPtr& out) override;
    void RemoveAll() override;

    void ReloadAll();
    void SetSortMethod(ESortModel key, bool ascending);
    void SetUseMasterThumbnailList(bool use);
    void EnableThumbnail(bool enable, ThumbnailPtr thumbnail);
    bool IsSafeToCloseApp();
    void SyncAllNonProcessTasks();
    bool IsDownloading() const;
    bool IsLoadingCache() const;
    // The rows' order and statuses, for the page's status line and the tests.
    int CountWithStatus(Kvl::UiBase::ENubeoTaskStatus status) const;

signals:
    // A row's download ended with its mesh here. The download's task is the
    // job's end: the one observer of the finished mesh jobs opens the mesh.
    void DownloadComplete(const QString& outputFile);
    void ProjectDeleted();
    void Update();
    void UploadComplete();
    void InProgressThumbnailCreated(QSharedPointer<Kvl::AppDashboard::DashboardThumbnailBase> thumbnail);
    void CachedThumbnailsLoaded();
    // Unfinished uploads of cached rows that no running task carries: the
    // dashboard's task manager restarts them.
    void UploadTasksToRestore(const QList<std::shared_ptr<Kvl::Data::ISceneData>>& scenes);
    // An action that could not be done, with the reason (shown to the user too).
    void ActionFailed(const QString& reason);

public slots:
    // The sync ended well: rows it did not report leave the list and the cache.
    void OnReloadCompleted();
    // The sync failed: nothing is pruned.
    void OnReloadFailed();
    void OnThumbnailTaskAction(const QModelIndex& index, Kvl::AppDashboard::ENubeoTaskAction action);
    void OnProjectCancelled(std::shared_ptr<Kvl::Data::ISceneData> scene);
    void OnNubeoDoneSceneData(std::shared_ptr<Kvl::Data::ISceneData> scene);
    void OnNubeoFailedSceneData(std::shared_ptr<Kvl::Data::ISceneData> scene);
    void OnNubeoInProgressTask(QSharedPointer<Kvl::Services::ITask> task, bool newlyStarted);

private slots:
    void OnDownloadTaskProgressValueChanged();
    void OnDownloaderStopped(Kvl::AppDashboard::DashboardInProgressTaskWatcher* download, bool canceled);
    void OnMeshTaskProgressValueChanged();
    void OnMeshFileUploaded(const QString& path);
    void OnMeshTaskWatcherStopped(Kvl::AppDashboard::DashboardInProgressTaskWatcher* watcher, bool canceled);
    void OnUploadTaskComplete();
    void OnNewMeshTaskStarted(QSharedPointer<Kvl::Services::ITask> task);

protected:
    virtual void AddMasterThumbnail(DashboardThumbnailBase* thumbnail);
    virtual bool AddDisplayThumbnail(DashboardThumbnailBase* thumbnail, ThumbnailPtr& out);

private:
    struct SCachedRow;

    void AddThumbnailOnSceneData(SceneDataPtr scene, Kvl::UiBase::ENubeoTaskStatus status);
    bool AddThumbnailOnTask(TaskPtr task, ThumbnailPtr& out);
    void AddThumbnailToDisplayThumbnailList(ThumbnailPtr thumbnail);
    bool ThumbnailListContains(const QList<ThumbnailPtr>& list, DashboardThumbnailBase* candidate,
                               ThumbnailPtr* out = nullptr);
    bool UpdateCachedThumbnail(DashboardThumbnailBase* candidate);
    void ClearThumbnailList(QList<ThumbnailPtr>& list, bool silent);
    void RemoveThumbnailFromList(QList<ThumbnailPtr>& list, const ThumbnailPtr& thumbnail, bool silent);
    void LoadCachedThumbnails();
    void OnCachedRowsLoaded();
    void AddCachedRows();
    void CacheThumbnails();
    void SortThumbnails();
    void ConnectThumbnailSignalSlots(const ThumbnailPtr& thumbnail, bool connect);
    bool CreateMeshTaskWatcher(TaskPtr task, bool addToUnsafeList, const ThumbnailPtr& thumbnail);
    bool MeshTaskWatcherMapEntryExists(const TaskPtr& task);
    void ConnectMeshTaskWatcherSignalSlots(DashboardMeshCreationTaskWatcher* watcher, bool connect);
    bool RemoveTaskFromUnsafeList(DashboardMeshCreationTaskWatcher* watcher);
    void OnPauseResumeTask(const ThumbnailPtr& thumbnail, bool pause);
    void OnCancelTask(const ThumbnailPtr& thumbnail);
    bool PromptCancelMessage();
    void OnDeleteTask(const ThumbnailPtr& thumbnail);
    void OnRetryTask(const ThumbnailPtr& thumbnail);
    void OnDownloadTask(const ThumbnailPtr& thumbnail);
    void StoreItem(const DashboardNubeoThumbnail* thumbnail);
    void ForgetItem(const DashboardNubeoThumbnail* thumbnail);
    void Fail(const QString& reason);
    TaskPtr RunningTask(const SceneDataPtr& scene) const;
    // A task of this job runs, whichever scene object it carries.
    bool HasRunningTask(const SceneDataPtr& scene) const;
    // Rows the completed sync did not report leave the list and the cache.
    void PruneUnreportedRows();
    int HistoryMaxDays();

    static DashboardNubeoThumbnail* ToPointer(const ThumbnailPtr& thumbnail);

    QList<ThumbnailPtr> m_masterThumbnails;
    // Keyed by the displayed item's address; the entry keeps the item too.
    template<typename Follower>
    struct SFollowed {
        ThumbnailPtr thumbnail;
        std::shared_ptr<Follower> follower;
    };
    QMap<const DashboardThumbnailBase*, SFollowed<DashboardTaskDownloader>> m_downloads;
    QMap<const DashboardThumbnailBase*, SFollowed<DashboardMeshCreationTaskWatcher>> m_meshTaskWatchers;
    ESortModel m_sortKey = ESortModel_DateTime;
    bool m_ascending = false;
    bool m_useMasterList = true;
    ETaskType m_taskType;
    QList<std::weak_ptr<DashboardMeshCreationTaskWatcher>> m_unsafeWatchers;
    QReadWriteLock m_lock;

    Kvl::Services::SceneCache* m_sceneCache = nullptr;
    QPointer<Kvl::Services::ITaskManager> m_taskManager;
    QPointer<Kvl::Services::CloudPlatformSession> m_session;
    std::shared_ptr<Kvl::Services::IPhotoSceneService> m_photoScenes;
    DownloadFactory m_downloadFactory;
    std::unique_ptr<QFutureWatcher<QList<SCachedRow>>> m_cacheLoad;
    QList<SCachedRow> m_pendingCachedRows;
    bool m_reloading = false;
    bool m_pruneAfterCache = false;
    int m_historyMaxDays = 0;
    bool m_historyMaxDaysRead = false;
};

} // namespace Kvl::AppDashboard
