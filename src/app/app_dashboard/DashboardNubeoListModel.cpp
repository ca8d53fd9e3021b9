/*
 * Keeps the rows of the cloud project list in step with the local cache, the jobs a sync reports
 * and the tasks that run here. Cached records are read on a worker and added in slices, while
 * synced and running jobs enter through AddThumbnail, which merges them into a row that equals
 * them. Running jobs and downloads each have a follower in a map keyed by row, and its signals
 * update that row. A sync calls ReloadAll, reports its jobs and ends with OnReloadCompleted, which
 * prunes rows that were not reported. User actions arrive through the TaskAction signal of a row.
 */
#include "DashboardNubeoListModel.h"

#include "DashboardNubeoThumbnail.h"
#include "DashboardUtil.h"
#include "tasks/DashboardMeshCreationTaskWatcher.h"
#include "tasks/DashboardTaskDownloader.h"

#include <QtConcurrent/QtConcurrentRun>
#include <app_service/service/ApplicationService.h>
#include <app_service/service/cloud/CloudPlatformSession.h>
#include <app_service/service/cloud/IPhotoSceneService.h>
#include <app_service/service/config/IConfigManager.h>
#include <app_service/service/jobs/MeshCreationTask.h>
#include <app_service/service/jobs/SceneCache.h>
#include <app_service/service/jobs/SceneCacheItem.h>
#include <app_service/service/scenedata/ISceneData.h>
#include <app_service/service/tasks/ITaskManager.h>
#include <app_service/service/tasks/SequentialTaskGroup.h>
#include <app_service/service/tasks/UploadTask.h>
#include <common_res/String.h>
#include <common_util/ConfigKeys.h>
#include <ui_base/dialog/DialogTypes.h>
#include <ui_base/dialog/TaskDialog.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace Kvl::AppDashboard {

using namespace Kvl::UiBase;
using Kvl::Services::MeshCreationTask;

// One cache record on its way from the worker to the list, its preview already cut to size, so
// that only the row itself is left to build on the list's thread.
struct DashboardNubeoListModel::SCachedRow {
    Kvl::Services::SceneCacheItem item;
};

namespace {

const QString kNoIcon = QStringLiteral(":/resources/images/sys_issue_ignore.png");
const QString kYesIcon = QStringLiteral(":/ui_base/dialog/images/sys_message_box_button_yes.png");

const MeshCreationTask::CreationParameters& SortKeys(const DashboardThumbnailBase* thumbnail)
{
    // Static, because the function returns a reference. The date is cleared explicitly, so that
    // rows without parameters compare as equal by date.
    static const MeshCreationTask::CreationParameters none = [] {
        MeshCreationTask::CreationParameters keys;
        keys.creationDateTime = QDateTime();
        return keys;
    }();
    const auto* cloud = qobject_cast<const DashboardNubeoThumbnail*>(thumbnail);
    if (cloud == nullptr || !cloud->GetSceneData() || !cloud->GetSceneData()->GetCreationParams())
        return none;
    // The reference points into the row's scene data and is good only as long as that keeps these
    // parameters; use it within one comparison.
    return *cloud->GetSceneData()->GetCreationParams();
}

// The identity of a job as the rows compare it: the cloud id when known.
QString JobKey(const DashboardNubeoThumbnail* thumbnail)
{
    if (thumbnail == nullptr || !thumbnail->GetSceneData())
        return QString();
    const QString id = thumbnail->GetSceneData()->GetId();
    // The prefixes keep the two kinds of id apart: a cloud id "7" gives "id:7" and a task id "7"
    // gives "task:7", which never match.
    return id.isEmpty() ? QStringLiteral("task:") + thumbnail->GetSceneData()->GetTaskIndependentId()
                        : QStringLiteral("id:") + id;
}

} // namespace

DashboardNubeoListModel::DashboardNubeoListModel(QWidget* view, ETaskType type, QObject* parent)
    : DashboardListModelBase(view, parent), m_taskType(type)
{
    // Queued connections copy their arguments through the meta type system, which has to know
    // these types by name.
    qRegisterMetaType<std::shared_ptr<Kvl::Data::ISceneData>>("std::shared_ptr<Kvl::Data::ISceneData>");
    qRegisterMetaType<QSharedPointer<Kvl::Services::ITask>>("QSharedPointer<Kvl::Services::ITask>");
    qRegisterMetaType<QList<std::shared_ptr<Kvl::Data::ISceneData>>>("QList<std::shared_ptr<Kvl::Data::ISceneData>>");
}

DashboardNubeoListModel::~DashboardNubeoListModel()
{
    // The worker uses the plain cache pointer, so the running load is waited for. Its finished
    // signal is cut off first, as there is no list left to fill.
    if (m_cacheLoad) {
        m_cacheLoad->disconnect(this);
        m_cacheLoad->waitForFinished();
    }
    // Followers are shared and can outlive the list, so their signals are detached here.
    for (const auto& entry : qAsConst(m_meshTaskWatchers))
        entry.follower->disconnect(this);
    for (const auto& entry : qAsConst(m_downloads))
        entry.follower->disconnect(this);
}

void DashboardNubeoListModel::SetSceneCache(Kvl::Services::SceneCache* cache)
{
    m_sceneCache = cache;
    LoadCachedThumbnails();
}

void DashboardNubeoListModel::SetTaskManager(Kvl::Services::ITaskManager* manager, bool follow)
{
    // Dropped before the pointer changes, or tasks of the old manager would still open rows here.
    if (m_taskManager)
        disconnect(m_taskManager, nullptr, this, nullptr);
    m_taskManager = manager;
    if (manager != nullptr && follow) {
        // Queued, so that the row is made in the list's own thread and not inside the manager's
        // start of the task.
        connect(
            manager, &Kvl::Services::ITaskManager::TaskStarted, this,
            [this](QSharedPointer<Kvl::Services::ITask> task) { OnNubeoInProgressTask(task, true); },
            Qt::QueuedConnection);
    }
}

void DashboardNubeoListModel::SetCloudSession(Kvl::Services::CloudPlatformSession* session)
{
    m_session = session;
}

void DashboardNubeoListModel::SetPhotoSceneService(std::shared_ptr<Kvl::Services::IPhotoSceneService> service)
{
    m_photoScenes = std::move(service);
}

void DashboardNubeoListModel::SetDownloadFactory(DownloadFactory factory)
{
    m_downloadFactory = std::move(factory);
}

void DashboardNubeoListModel::SetHistoryMaxDays(int days)
{
    // Marks the value as read, so that HistoryMaxDays does not replace it with the configured one.
    m_historyMaxDays = days;
    m_historyMaxDaysRead = true;
}

int DashboardNubeoListModel::HistoryMaxDays()
{
    // Read on first need and then kept; a later change of the setting is not seen by this list.
    if (!m_historyMaxDaysRead) {
        m_historyMaxDays = Kvl::Services::ApplicationService::GetInstance().GetConfigManager().GetIntValue(
            Kvl::Utilities::CFG_ELEM_NUBEO_HISTORY_MAX_DAYS,
            Kvl::Utilities::CFG_ELEM_NUBEO_HISTORY_MAX_DAYS_DEFAULT_VALUE,
            Kvl::Services::IConfigManager::eSystemSettings);
        m_historyMaxDaysRead = true;
    }
    return m_historyMaxDays;
}

DashboardNubeoThumbnail* DashboardNubeoListModel::ToPointer(const ThumbnailPtr& thumbnail)
{
    return qobject_cast<DashboardNubeoThumbnail*>(thumbnail.data());
}

DashboardNubeoListModel::TaskPtr DashboardNubeoListModel::RunningTask(const SceneDataPtr& scene) const
{
    // Gives a null task without a manager or scene, so callers test the result and not the
    // conditions.
    if (!m_taskManager || !scene)
        return {};
    return m_taskManager->GetTaskBySceneData(scene);
}

void DashboardNubeoListModel::StoreItem(const DashboardNubeoThumbnail* thumbnail)
{
    if (m_sceneCache != nullptr && thumbnail != nullptr)
        (void)m_sceneCache->AddItem(*thumbnail);
}

void DashboardNubeoListModel::ForgetItem(const DashboardNubeoThumbnail* thumbnail)
{
    if (m_sceneCache != nullptr && thumbnail != nullptr)
        (void)m_sceneCache->RemoveItem(*thumbnail);
}

void DashboardNubeoListModel::Fail(const QString& reason)
{
    // Sent before the message is shown, so that listeners do not depend on the user closing it.
    emit ActionFailed(reason);
    Kvl::UiBase::TaskDialog::showErrorMessage(View(), reason, Kvl::UiToolkit::EDialogButtons_Ok);
}

// ---- rows ----

void DashboardNubeoListModel::LoadCachedThumbnails()
{
    if (m_sceneCache == nullptr)
        return;
    // A load still under way is replaced: its result is dropped, though its worker may run on. The
    // cache therefore has to outlive every load started on it.
    if (m_cacheLoad) {
        m_cacheLoad->disconnect(this);
        m_cacheLoad.reset();
    }
    // The index and the previews are read and cut on a worker.
    Kvl::Services::SceneCache* cache = m_sceneCache;
    // Taken here and handed over by value, so that the worker touches no member of the list.
    const QSize area = DashboardThumbnailBase::PictureAreaSize(ThumbnailSize());
    m_cacheLoad = std::make_unique<QFutureWatcher<QList<SCachedRow>>>();
    connect(m_cacheLoad.get(), &QFutureWatcher<QList<SCachedRow>>::finished, this,
            &DashboardNubeoListModel::OnCachedRowsLoaded);
    m_cacheLoad->setFuture(QtConcurrent::run([cache, area] {
        QList<Kvl::Services::SceneCacheItem> items;
        QList<SCachedRow> rows;
        // A failed read yields no rows but still finishes normally, so CachedThumbnailsLoaded is
        // sent in this case too.
        if (!cache->LoadItems(items))
            return rows;
        for (Kvl::Services::SceneCacheItem& item : items) {
            item.preview = DashboardThumbnailBase::CutToArea(item.preview, area);
            rows.append(SCachedRow{std::move(item)});
        }
        return rows;
    }));
}

bool DashboardNubeoListModel::IsLoadingCache() const
{
    // Loading lasts until the last slice is in the list, not just until the worker is done.
    // OnReloadCompleted relies on this to hold back its pruning.
    return (m_cacheLoad && m_cacheLoad->isRunning()) || !m_pendingCachedRows.isEmpty();
}

void DashboardNubeoListModel::OnCachedRowsLoaded()
{
    // Taken out before the watcher is released, as the result goes with it.
    m_pendingCachedRows = m_cacheLoad->result();
    m_cacheLoad.reset();
    AddCachedRows();
}

// A slice per turn of the event loop, so that a long list never stalls the page.
void DashboardNubeoListModel::AddCachedRows()
{
    QElapsedTimer turn;
    turn.start();
    // Rows reported by a sync meanwhile win over their cached records.
    QSet<QString> listed;
    // Built anew on each turn, since a sync or a started task may have added rows between two
    // slices.
    for (const ThumbnailPtr& element : qAsConst(m_thumbnails))
        listed.insert(JobKey(ToPointer(element)));
    QList<ThumbnailPtr> added;
    // The time is checked before each record, so one slow record can overrun the limit but the
    // next one then waits for another turn.
    while (!m_pendingCachedRows.isEmpty() && turn.elapsed() < CACHED_ROWS_MS_PER_TURN) {
        const SCachedRow row = m_pendingCachedRows.takeFirst();
        auto* candidate = new DashboardNubeoThumbnail(row.item);
        candidate->SetSizeHint(ThumbnailSize());
        const QString key = JobKey(candidate);
        // The candidate is not owned by a handle yet, so it has to be deleted here.
        if (listed.contains(key)) {
            delete candidate;
            continue;
        }
        listed.insert(key);
        added << ThumbnailPtr(candidate);
    }
    if (!added.isEmpty()) {
        // The range is inclusive: with 10 rows listed and 3 added, it runs from 10 to 12. An empty
        // slice must not get here, as its last row would lie before its first.
        beginInsertRows(QModelIndex(), m_thumbnails.size(), m_thumbnails.size() + added.size() - 1);
        for (const ThumbnailPtr& thumbnail : qAsConst(added)) {
            ConnectThumbnailSignalSlots(thumbnail, true);
            m_thumbnails.append(thumbnail);
        }
        endInsertRows();
        SortThumbnails();
        // The view was told of rows at the end, and the sort has just moved them; this makes it
        // read the order again.
        emit layoutChanged();
    }
    if (!m_pendingCachedRows.isEmpty()) {
        // A zero timer lets waiting events run before the next slice. The code below is thus
        // reached only once nothing is pending.
        QTimer::singleShot(0, this, &DashboardNubeoListModel::AddCachedRows);
        return;
    }
    // The flag is cleared as it is read, so that one finished sync prunes once.
    if (std::exchange(m_pruneAfterCache, false))
        PruneUnreportedRows();
    emit layoutChanged();
    emit CachedThumbnailsLoaded();
}

void DashboardNubeoListModel::AddThumbnailToDisplayThumbnailList(ThumbnailPtr thumbnail)
{
    // Appends first and sorts afterwards, as the insert announcement names the last row. The
    // caller has to emit layoutChanged for the new order.
    ConnectThumbnailSignalSlots(thumbnail, true);
    const int row = m_thumbnails.size();
    beginInsertRows(QModelIndex(), row, row);
    m_thumbnails.append(thumbnail);
    endInsertRows();
    SortThumbnails();
}

// Looks up a row equal to the candidate, but is more than a test: a match takes over the
// candidate's scene data. It also hands the matching row out, if asked, and leaves `out` alone
// when there is none.
bool DashboardNubeoListModel::ThumbnailListContains(const QList<ThumbnailPtr>& list, DashboardThumbnailBase* candidate,
                                                    ThumbnailPtr* out)
{
    if (candidate == nullptr)
        return false;
    for (const ThumbnailPtr& element : list) {
        if (!element || !(*element == *candidate))
            continue;
        DashboardNubeoThumbnail* target = ToPointer(element);
        auto* source = qobject_cast<DashboardNubeoThumbnail*>(candidate);
        // The target differs from the source except when a row is looked up in its own list, where
        // there is nothing to take over.
        if (target != nullptr && source != nullptr && target != source)
            target->SetSceneData(source->GetSceneData());
        if (out != nullptr)
            *out = element;
        return true;
    }
    return false;
}

void DashboardNubeoListModel::AddMasterThumbnail(DashboardThumbnailBase* thumbnail)
{
    if (ThumbnailListContains(m_masterThumbnails, thumbnail))
        return;
    // The master list gets a copy of its own, since the candidate goes on to the displayed list or
    // is deleted by the caller.
    m_masterThumbnails.append(
        ThumbnailPtr(new DashboardNubeoThumbnail(qobject_cast<DashboardNubeoThumbnail*>(thumbnail))));
}

// True means that the list now owns the candidate. On false the caller still owns it and `out` is
// the row that equals it.
bool DashboardNubeoListModel::AddDisplayThumbnail(DashboardThumbnailBase* thumbnail, ThumbnailPtr& out)
{
    if (ThumbnailListContains(m_thumbnails, thumbnail, &out))
        return false;
    out = ThumbnailPtr(thumbnail);
    AddThumbnailToDisplayThumbnailList(out);
    emit layoutChanged();
    return true;
}

// Adds a candidate or merges it into its equal. The ownership rule of AddDisplayThumbnail passes
// through: on false the caller has to delete the candidate, and `out` then holds the existing row,
// or nothing if there is none to use.
bool DashboardNubeoListModel::AddThumbnail(DashboardThumbnailBase* thumbnail, ThumbnailPtr& out)
{
    out.clear();
    if (thumbnail == nullptr)
        return false;
    // Noted even when the row is already displayed, because pruning later asks this list which
    // jobs the sync reported.
    if (m_useMasterList)
        AddMasterThumbnail(thumbnail);
    if (AddDisplayThumbnail(thumbnail, out))
        return true;
    if (ToPointer(out) != nullptr) {
        if (UpdateCachedThumbnail(thumbnail))
            emit layoutChanged();
    } else {
        out.clear();
    }
    return false;
}

// Copies scene data, picture and status from the candidate into the displayed row equal to it. The
// row object stays the same, so followers keyed by its address remain attached.
bool DashboardNubeoListModel::UpdateCachedThumbnail(DashboardThumbnailBase* candidate)
{
    auto* source = qobject_cast<DashboardNubeoThumbnail*>(candidate);
    if (source == nullptr)
        return false;
    DashboardNubeoThumbnail* target = nullptr;
    for (const ThumbnailPtr& element : qAsConst(m_thumbnails)) {
        if (element && *element == *candidate)
            target = ToPointer(element);
    }
    if (target == nullptr)
        return false;
    target->SetSceneData(source->GetSceneData());
    const QPixmap picture = source->Pixmap();
    // A candidate without a picture must not wipe the preview the row already shows.
    if (!picture.isNull())
        target->SetPixmap(picture);
    target->SetStatus(source->Status());
    target->SetSyncing(false);
    if (m_sceneCache != nullptr)
        (void)m_sceneCache->CachePreview(*source);
    return true;
}

// Shared end of the finished and failed reports. The candidate is used up here, either by the list
// or by the delete, and the status is then set on whichever row stands for the job.
void DashboardNubeoListModel::AddThumbnailOnSceneData(SceneDataPtr scene, ENubeoTaskStatus status)
{
    auto* candidate = new DashboardNubeoThumbnail(scene, 100, ThumbnailSize());
    ThumbnailPtr out;
    if (AddThumbnail(candidate, out)) {
        UpdateThumbnailViewSizes(out);
        emit Update();
    } else {
        delete candidate;
    }
    // Works for a new and for an existing row, as `out` names either. Progress is 100 for failed
    // jobs too, as nothing more is to come.
    if (DashboardNubeoThumbnail* row = ToPointer(out)) {
        row->SetStatus(status);
        row->SetProgress(100);
        StoreItem(row);
    }
}

void DashboardNubeoListModel::OnNubeoDoneSceneData(SceneDataPtr scene)
{
    if (m_taskType == ETaskType_PhotoProjectDialog || !scene)
        return;
    // Without a mesh file id the job has no result to offer, so it gets no row.
    const auto params = scene->GetCreationParams();
    if (!params || params->meshFileId.isEmpty())
        return;
    AddThumbnailOnSceneData(scene, ENubeoTaskStatus_Finished);
}

void DashboardNubeoListModel::OnNubeoFailedSceneData(SceneDataPtr scene)
{
    if (m_taskType == ETaskType_PhotoProjectDialog || !scene)
        return;
    const auto params = scene->GetCreationParams();
    if (!params)
        return;
    const int limit = HistoryMaxDays();
    // Counted in calendar days. With a limit of 30, a job from 29 days ago is listed and one from
    // 30 days ago is not. A limit of 0 hides failures from today as well, and a negative limit
    // turns the age check off.
    if (limit >= 0 && params->creationDateTime.daysTo(QDateTime::currentDateTime()) >= limit)
        return;
    AddThumbnailOnSceneData(scene, ENubeoTaskStatus_Failed);
}

void DashboardNubeoListModel::OnProjectCancelled(SceneDataPtr scene)
{
    if (!scene)
        return;
    ThumbnailPtr match;
    for (const ThumbnailPtr& element : qAsConst(m_thumbnails)) {
        const DashboardNubeoThumbnail* cloud = ToPointer(element);
        if (cloud == nullptr || !cloud->GetSceneData())
            continue;
        const SceneDataPtr listed = cloud->GetSceneData();
        // The task id matches jobs that have no cloud id yet. Cloud ids are compared only when
        // set, or two unsubmitted jobs would match by their empty ids.
        if (listed->GetTaskIndependentId() == scene->GetTaskIndependentId()
            || (!scene->GetId().isEmpty() && listed->GetId() == scene->GetId()))
            match = element;
    }
    // A job that runs was submitted, whatever the page that started it says.
    if (!match || RunningTask(ToPointer(match)->GetSceneData()) || m_meshTaskWatchers.contains(match.data()))
        return;
    // The local handle `match` keeps the row alive through both removals.
    ForgetItem(ToPointer(match));
    RemoveThumbnailFromList(m_thumbnails, match, false);
    emit layoutChanged();
}

// Sorts without telling the view, so each caller has to follow up with layoutChanged. Rows with
// equal keys may change places, as std::sort keeps no order among them.
void DashboardNubeoListModel::SortThumbnails()
{
    const ESortModel key = m_sortKey;
    const bool ascending = m_ascending;
    // Descending order swaps the operands and does not negate the result. Equal keys thus give
    // false both ways, which std::sort requires.
    std::sort(m_thumbnails.begin(), m_thumbnails.end(), [key, ascending](const ThumbnailPtr& a, const ThumbnailPtr& b) {
        const MeshCreationTask::CreationParameters& ka = SortKeys(a.data());
        const MeshCreationTask::CreationParameters& kb = SortKeys(b.data());
        switch (key) {
        case ESortModel_DateTime:
            return ascending ? ka.creationDateTime < kb.creationDateTime : kb.creationDateTime < ka.creationDateTime;
        case ESortModel_FileSize:
            return ascending ? ka.meshFileSize < kb.meshFileSize : kb.meshFileSize < ka.meshFileSize;
        default: {
            // Names compare without regard to case, so "bridge" and "Bridge" count as equal.
            const int order = ka.name.compare(kb.name, Qt::CaseInsensitive);
            return ascending ? order < 0 : order > 0;
        }
        }
    });
}

void DashboardNubeoListModel::SetSortMethod(ESortModel key, bool ascending)
{
    m_sortKey = key;
    m_ascending = ascending;
    SortThumbnails();
    emit layoutChanged();
}

void DashboardNubeoListModel::SetUseMasterThumbnailList(bool use)
{
    m_useMasterList = use;
}

void DashboardNubeoListModel::ReloadAll()
{
    // The reported jobs are collected afresh. The displayed rows stay in place until the sync
    // ends, so the page does not go empty meanwhile.
    ClearThumbnailList(m_masterThumbnails, true);
    m_reloading = true;
    m_pruneAfterCache = false;
}

void DashboardNubeoListModel::OnReloadFailed()
{
    // After a failed sync the collected jobs may be incomplete, so nothing may be pruned on their
    // account.
    m_reloading = false;
    m_pruneAfterCache = false;
    emit layoutChanged();
}

void DashboardNubeoListModel::OnReloadCompleted()
{
    // Pruning needs both the master list, which says what was reported, and a sync begun by
    // ReloadAll. Without either, a completion just refreshes the view.
    const bool prune = m_useMasterList && m_reloading;
    m_reloading = false;
    // Cached rows still on their way are pruned once they are in the list,
    // or they would stay unconfirmed.
    if (prune && IsLoadingCache()) {
        m_pruneAfterCache = true;
        return;
    }
    if (prune)
        PruneUnreportedRows();
    emit layoutChanged();
}

// Wider than RunningTask: it compares ids, so it also finds a task that carries another scene
// object for the same job.
bool DashboardNubeoListModel::HasRunningTask(const SceneDataPtr& scene) const
{
    if (!m_taskManager || !scene)
        return false;
    const QList<TaskPtr> running = m_taskManager->GetRunningTasks();
    return std::any_of(running.begin(), running.end(), [&scene](const TaskPtr& task) {
        const SceneDataPtr carried = task ? task->GetSceneData() : SceneDataPtr();
        return carried
               && (carried->GetTaskIndependentId() == scene->GetTaskIndependentId()
                   || (!scene->GetId().isEmpty() && carried->GetId() == scene->GetId()));
    });
}

// Takes away the rows the last sync did not report, together with their cache records. It relies
// on the master list being complete, so it runs only after a sync that succeeded.
void DashboardNubeoListModel::PruneUnreportedRows()
{
    {
        QList<int> gone;
        // Collected from the last row to the first, so that removing one does not shift those
        // still to go: for rows 7 and 3, taking out 7 leaves 3 where it was.
        for (int row = m_thumbnails.size() - 1; row >= 0; --row) {
            const ThumbnailPtr element = m_thumbnails.at(row);
            if (ThumbnailListContains(m_masterThumbnails, element.data()))
                continue;
            // The server cannot know an upload that has not reached it, nor
            // a job this run follows, runs or downloads.
            const DashboardNubeoThumbnail* cloud = ToPointer(element);
            if (cloud != nullptr
                && (cloud->Status() == ENubeoTaskStatus_Uploading || m_meshTaskWatchers.contains(element.data())
                    || m_downloads.contains(element.data()) || HasRunningTask(cloud->GetSceneData())))
                continue;
            gone << row;
        }
        for (int row : qAsConst(gone)) {
            // Has to come before the removal, as the index would name another row afterwards.
            ForgetItem(ToPointer(m_thumbnails.at(row)));
            ConnectThumbnailSignalSlots(m_thumbnails.at(row), false);
            beginRemoveRows(QModelIndex(), row, row);
            m_thumbnails.removeAt(row);
            endRemoveRows();
        }
    }
}

void DashboardNubeoListModel::ClearThumbnailList(QList<ThumbnailPtr>& list, bool silent)
{
    if (list.isEmpty())
        return;
    for (const ThumbnailPtr& element : qAsConst(list))
        ConnectThumbnailSignalSlots(element, false);
    // Only the displayed list is known to the view. Announcing a change of the master list would
    // make the view drop rows that are still there.
    const bool announce = !silent && &list == &m_thumbnails;
    if (announce)
        beginRemoveRows(QModelIndex(), 0, list.size() - 1);
    list.clear();
    if (announce)
        endRemoveRows();
}

void DashboardNubeoListModel::RemoveAll()
{
    // Cached rows still on their way would come back into the emptied list.
    if (m_cacheLoad) {
        m_cacheLoad->disconnect(this);
        m_cacheLoad.reset();
    }
    // Slices still waiting on a timer then find nothing to add. The cache records themselves are
    // kept.
    m_pendingCachedRows.clear();
    m_pruneAfterCache = false;
    ClearThumbnailList(m_thumbnails, false);
    ClearThumbnailList(m_masterThumbnails, true);
    emit layoutChanged();
}

void DashboardNubeoListModel::RemoveThumbnailFromList(QList<ThumbnailPtr>& list, const ThumbnailPtr& thumbnail,
                                                      bool silent)
{
    // A row that is already gone is no error, so a caller may act on a row that was removed while
    // a dialog was open.
    const int row = list.indexOf(thumbnail);
    if (row < 0)
        return;
    const bool announce = !silent && &list == &m_thumbnails;
    if (announce) {
        ConnectThumbnailSignalSlots(thumbnail, false);
        beginRemoveRows(QModelIndex(), row, row);
    }
    list.removeAt(row);
    if (announce)
        endRemoveRows();
}

void DashboardNubeoListModel::EnableThumbnail(bool enable, ThumbnailPtr thumbnail)
{
    // An empty handle stands for all rows.
    if (thumbnail) {
        thumbnail->SetEnabled(enable);
        return;
    }
    for (const ThumbnailPtr& element : qAsConst(m_thumbnails))
        element->SetEnabled(enable);
}

void DashboardNubeoListModel::ConnectThumbnailSignalSlots(const ThumbnailPtr& thumbnail, bool connect)
{
    DashboardNubeoThumbnail* cloud = ToPointer(thumbnail);
    if (cloud == nullptr)
        return;
    // Unique, so that a row connected twice does not run an action twice.
    if (connect)
        QObject::connect(cloud, &DashboardNubeoThumbnail::TaskAction, this,
                         &DashboardNubeoListModel::OnThumbnailTaskAction, Qt::UniqueConnection);
    else
        QObject::disconnect(cloud, &DashboardNubeoThumbnail::TaskAction, this,
                            &DashboardNubeoListModel::OnThumbnailTaskAction);
}

void DashboardNubeoListModel::CacheThumbnails()
{
    if (m_sceneCache == nullptr)
        return;
    QList<Kvl::Services::SceneCacheItem> items;
    // Copies the cache record out of each row, so the cache receives plain items and no row
    // objects.
    for (const ThumbnailPtr& element : qAsConst(m_thumbnails))
        items << static_cast<const Kvl::Services::SceneCacheItem>(*element);
    (void)m_sceneCache->UpdateItems(items);
}

int DashboardNubeoListModel::CountWithStatus(ENubeoTaskStatus status) const
{
    int count = 0;
    for (const ThumbnailPtr& element : m_thumbnails) {
        const DashboardNubeoThumbnail* cloud = ToPointer(element);
        if (cloud != nullptr && cloud->Status() == status)
            ++count;
    }
    return count;
}

// ---- running jobs ----

void DashboardNubeoListModel::OnNubeoInProgressTask(TaskPtr task, bool newlyStarted)
{
    if (!task)
        return;
    if (m_taskType == ETaskType_PhotoProjectDialog || m_taskType == ETaskType_Dashboard) {
        const QSharedPointer<Kvl::Services::SequentialTaskGroup> group = task->GetGroup().toStrongRef();
        const bool upload = qobject_cast<Kvl::Services::UploadTask*>(task.data()) != nullptr;
        // An upload followed by its mesh creation counts 2: the dashboard takes it and the photo
        // project dialog leaves it. A lone upload goes the other way round. A lone mesh creation
        // passes both tests.
        const bool inGroup = group && group->Count() != 1;
        if (inGroup && m_taskType == ETaskType_PhotoProjectDialog)
            return;
        if (!inGroup && upload && m_taskType == ETaskType_Dashboard)
            return;
    }
    // Only cloud job steps have rows; a download follows its own row.
    if (dynamic_cast<Kvl::Services::UploadTask*>(task.data()) == nullptr
        && dynamic_cast<MeshCreationTask*>(task.data()) == nullptr)
        return;
    ThumbnailPtr out;
    const bool added = AddThumbnailOnTask(task, out);
    // Not added but with `out` set means the job already has a row, which is followed like a new
    // one.
    if (!added && !out)
        return;
    emit InProgressThumbnailCreated(out);
    // The check also hands the task to the watcher of its group, so a new watcher is made only for
    // a job that none follows yet.
    if (!MeshTaskWatcherMapEntryExists(task)) {
        (void)CreateMeshTaskWatcher(task, newlyStarted, out);
        if (newlyStarted)
            StoreItem(ToPointer(out));
    }
}

// Builds a row from the state of the task and merges it like a synced one, with the same rule for
// deleting the candidate.
bool DashboardNubeoListModel::AddThumbnailOnTask(TaskPtr task, ThumbnailPtr& out)
{
    out.clear();
    if (!task)
        return false;
    const SceneDataPtr scene = task->GetSceneData();
    const int progress = task->ProgressValue();
    const ENubeoTaskStatus status = DashboardUtil::GetTaskStatus(scene, false, progress, ENubeoTaskStatus_None);
    auto* candidate = new DashboardNubeoThumbnail(scene, progress, ThumbnailSize());
    candidate->SetStatus(status);
    // Taken from the task, as an upload may already be paused when the list first hears of it.
    candidate->SetPaused(task->IsPaused());
    candidate->UpdateStatus();
    const bool added = AddThumbnail(candidate, out);
    if (added) {
        UpdateThumbnailViewSizes(out);
        emit Update();
    } else {
        delete candidate;
    }
    return added;
}

// Starts to follow a task for its row. Only tasks started in this run go on the unsafe list, which
// keeps the app from being closed without a warning; a false return leaves list and map unchanged.
bool DashboardNubeoListModel::CreateMeshTaskWatcher(TaskPtr task, bool addToUnsafeList, const ThumbnailPtr& thumbnail)
{
    if (!thumbnail)
        return false;
    auto watcher = std::make_shared<DashboardMeshCreationTaskWatcher>(nullptr, task->GetSceneData());
    if (!watcher->StartWatching(task))
        return false;
    if (addToUnsafeList) {
        QWriteLocker locker(&m_lock);
        const bool listed = std::any_of(m_unsafeWatchers.begin(), m_unsafeWatchers.end(),
                                        [&watcher](const std::weak_ptr<DashboardMeshCreationTaskWatcher>& entry) {
                                            return entry.lock() == watcher;
                                        });
        // The list holds weak references, so it does not keep a watcher alive after its map entry
        // is gone.
        if (!listed)
            m_unsafeWatchers.append(watcher);
    }
    if (DashboardUtil::GetTaskStatus(task) == ENubeoTaskStatus_Uploading)
        connect(watcher.get(), &DashboardMeshCreationTaskWatcher::UploadComplete, this,
                &DashboardNubeoListModel::OnUploadTaskComplete);
    // One row has one follower. The previous one is detached before the insert replaces it, or
    // both would drive the same row.
    if (const auto previous = m_meshTaskWatchers.value(thumbnail.data()).follower)
        ConnectMeshTaskWatcherSignalSlots(previous.get(), false);
    // The key is the row's address. The entry also holds the handle, so that address cannot be
    // reused by another row while the entry exists.
    m_meshTaskWatchers.insert(thumbnail.data(), {thumbnail, watcher});
    ConnectMeshTaskWatcherSignalSlots(watcher.get(), true);
    return true;
}

void DashboardNubeoListModel::ConnectMeshTaskWatcherSignalSlots(DashboardMeshCreationTaskWatcher* watcher, bool connect)
{
    if (watcher == nullptr)
        return;
    if (connect) {
        // Queued, so that the slots run after the watcher has finished its own step. By then its
        // values may have moved on, and the slots read the current ones.
        QObject::connect(watcher, &DashboardInProgressTaskWatcher::ProgressValueChanged, this,
                         &DashboardNubeoListModel::OnMeshTaskProgressValueChanged, Qt::QueuedConnection);
        QObject::connect(watcher, &DashboardMeshCreationTaskWatcher::FileUploaded, this,
                         &DashboardNubeoListModel::OnMeshFileUploaded, Qt::QueuedConnection);
        QObject::connect(watcher, &DashboardInProgressTaskWatcher::Stopped, this,
                         &DashboardNubeoListModel::OnMeshTaskWatcherStopped, Qt::QueuedConnection);
        QObject::connect(watcher, &DashboardMeshCreationTaskWatcher::NewTaskStarted, this,
                         &DashboardNubeoListModel::OnNewMeshTaskStarted, Qt::QueuedConnection);
    } else {
        // Drops all of the watcher's connections to the list, including the UploadComplete one
        // made in CreateMeshTaskWatcher.
        QObject::disconnect(watcher, nullptr, this, nullptr);
    }
}

// Changes state in spite of its name: when a watcher follows the same group, it is switched to
// this task and its row is updated. True means the task needs no new watcher.
bool DashboardNubeoListModel::MeshTaskWatcherMapEntryExists(const TaskPtr& task)
{
    if (!task)
        return false;
    const QSharedPointer<Kvl::Services::SequentialTaskGroup> group = task->GetGroup().toStrongRef();
    for (auto entry = m_meshTaskWatchers.begin(); entry != m_meshTaskWatchers.end(); ++entry) {
        DashboardMeshCreationTaskWatcher* watcher = entry->follower.get();
        // The same task reported twice keeps its one watcher.
        if (watcher->IsWatching(task.data()))
            return true;
        // Without a group the task can match only by identity, so the other watchers still have to
        // be asked.
        if (!group)
            continue;
        const QSharedPointer<Kvl::Services::SequentialTaskGroup> watched = watcher->TaskGroup().toStrongRef();
        // SetTask comes last, since it has an effect and must run only for the matching group.
        if (!watched || watched->Id() != group->Id() || !watcher->SetTask(task))
            continue;
        if (DashboardNubeoThumbnail* row = ToPointer(entry->thumbnail)) {
            row->SetStatus(DashboardUtil::GetTaskStatus(task));
            row->SetProgress(task->ProgressValue());
            return true;
        }
    }
    return false;
}

void DashboardNubeoListModel::OnMeshTaskProgressValueChanged()
{
    auto* watcher = qobject_cast<DashboardMeshCreationTaskWatcher*>(sender());
    if (watcher == nullptr)
        return;
    for (auto entry = m_meshTaskWatchers.begin(); entry != m_meshTaskWatchers.end(); ++entry) {
        DashboardNubeoThumbnail* row = ToPointer(entry->thumbnail);
        if (entry->follower.get() != watcher || row == nullptr)
            continue;
        const int progress = watcher->ProgressValue();
        row->SetProgress(progress);
        // Only the cloud stage is written on each report.
        if (row->Status() == ENubeoTaskStatus_CloudProcessing)
            StoreItem(row);
        emit layoutChanged();
        // Registered in the cloud: the job no longer needs this run. Progress
        // reports are coalesced, so any value from 1 on counts.
        if (dynamic_cast<MeshCreationTask*>(watcher->Task().data()) != nullptr && progress >= 1) {
            // An empty unsafe list also answers true, so the upload details of a job that was not
            // started in this run can be dropped here too.
            if (RemoveTaskFromUnsafeList(watcher) && m_sceneCache != nullptr)
                (void)m_sceneCache->RemoveUploadDetails(*row);
        }
    }
}

// Records each uploaded file with the cached job as it arrives, so the cache knows how far an
// upload got if the run ends early.
void DashboardNubeoListModel::OnMeshFileUploaded(const QString& path)
{
    auto* watcher = qobject_cast<DashboardMeshCreationTaskWatcher*>(sender());
    if (watcher == nullptr || m_sceneCache == nullptr)
        return;
    for (const auto& entry : qAsConst(m_meshTaskWatchers)) {
        const DashboardNubeoThumbnail* row = ToPointer(entry.thumbnail);
        if (entry.follower.get() == watcher && row != nullptr)
            (void)m_sceneCache->SetUploadedFiles(*row, QStringList{path});
    }
}

// Moves the row of a job to its next step, found by task id because the scene may not have a cloud
// id yet.
void DashboardNubeoListModel::OnNewMeshTaskStarted(TaskPtr task)
{
    if (!task || !task->GetSceneData())
        return;
    const QString taskId = task->GetSceneData()->GetTaskIndependentId();
    for (const ThumbnailPtr& element : qAsConst(m_thumbnails)) {
        DashboardNubeoThumbnail* row = ToPointer(element);
        if (row == nullptr || !row->GetSceneData() || row->GetSceneData()->GetTaskIndependentId() != taskId)
            continue;
        // Progress starts over with the cloud stage: a row at 100 after its upload goes back to 0.
        // For an upload, status and progress stay as they are.
        if (dynamic_cast<MeshCreationTask*>(task.data()) != nullptr) {
            row->SetStatus(ENubeoTaskStatus_CloudProcessing);
            row->SetProgress(0);
        }
        row->UpdateStatus();
        StoreItem(row);
    }
}

// With its files uploaded, the job no longer holds up closing the app, even while the mesh is
// still to be made.
void DashboardNubeoListModel::OnUploadTaskComplete()
{
    auto* watcher = qobject_cast<DashboardMeshCreationTaskWatcher*>(sender());
    if (watcher == nullptr)
        return;
    (void)RemoveTaskFromUnsafeList(watcher);
    emit UploadComplete();
}

void DashboardNubeoListModel::OnMeshTaskWatcherStopped(DashboardInProgressTaskWatcher* watcher, bool canceled)
{
    if (watcher == nullptr)
        return;
    for (auto entry = m_meshTaskWatchers.begin(); entry != m_meshTaskWatchers.end(); ++entry) {
        if (entry->follower.get() != watcher)
            continue;
        // Holds the watcher beyond the erase below, which may drop the last other reference to it.
        const std::shared_ptr<DashboardMeshCreationTaskWatcher> keep = entry->follower;
        if (DashboardNubeoThumbnail* row = ToPointer(entry->thumbnail)) {
            (void)RemoveTaskFromUnsafeList(keep.get());
            // A canceled job leaves status and cache alone; storing it would bring back a record
            // that OnCancelTask has removed.
            if (!canceled) {
                // Converted by number, so the watcher's end states and the row states have to keep
                // matching values.
                row->SetStatus(static_cast<ENubeoTaskStatus>(watcher->Status()));
                row->SetProgress(watcher->ProgressValue());
                StoreItem(row);
            }
        }
        emit layoutChanged();
        ConnectMeshTaskWatcherSignalSlots(keep.get(), false);
        // Ends the loop at once, since the iterator is no longer valid after this.
        m_meshTaskWatchers.erase(entry);
        return;
    }
}

// Takes a job off the unsafe list and answers whether it holds it up no longer. Taking the write
// lock here means that callers must not hold m_lock.
bool DashboardNubeoListModel::RemoveTaskFromUnsafeList(DashboardMeshCreationTaskWatcher* watcher)
{
    if (watcher == nullptr)
        return false;
    QWriteLocker locker(&m_lock);
    // Nothing listed means nothing unsafe, so this counts as success.
    if (m_unsafeWatchers.isEmpty())
        return true;
    const SceneDataPtr scene = watcher->SceneData();
    const int before = m_unsafeWatchers.size();
    m_unsafeWatchers.erase(
        std::remove_if(m_unsafeWatchers.begin(), m_unsafeWatchers.end(),
                       [&scene, watcher](const std::weak_ptr<DashboardMeshCreationTaskWatcher>& entry) {
                           const auto listed = entry.lock();
                           // Clears out expired entries on the way, and other watchers of the same
                           // scene, as they stand for the same job.
                           return !listed || listed.get() == watcher || (scene && listed->SceneData() == scene);
                       }),
        m_unsafeWatchers.end());
    return m_unsafeWatchers.size() != before;
}

bool DashboardNubeoListModel::IsSafeToCloseApp()
{
    QReadLocker locker(&m_lock);
    // An expired entry belongs to a job that is no longer followed, so it does not keep the app
    // open.
    return std::none_of(m_unsafeWatchers.begin(), m_unsafeWatchers.end(),
                        [](const std::weak_ptr<DashboardMeshCreationTaskWatcher>& entry) { return !entry.expired(); });
}

// Finds uploads that an earlier run left behind: rows that say uploading while no running task
// carries their job. They are reported together in one signal, and the rows stay as they are.
void DashboardNubeoListModel::SyncAllNonProcessTasks()
{
    const QList<TaskPtr> running = m_taskManager ? m_taskManager->GetRunningTasks() : QList<TaskPtr>();
    QList<SceneDataPtr> restore;
    for (const ThumbnailPtr& element : qAsConst(m_thumbnails)) {
        const DashboardNubeoThumbnail* row = ToPointer(element);
        if (row == nullptr || row->Status() != ENubeoTaskStatus_Uploading || !row->GetSceneData())
            continue;
        const QString taskId = row->GetSceneData()->GetTaskIndependentId();
        // Compared by task id and not by scene object, as a row read from the cache has a scene
        // object of its own.
        const bool carried = std::any_of(running.begin(), running.end(), [&taskId](const TaskPtr& task) {
            return task && task->GetSceneData() && task->GetSceneData()->GetTaskIndependentId() == taskId;
        });
        if (!carried)
            restore << row->GetSceneData();
    }
    if (!restore.isEmpty())
        emit UploadTasksToRestore(restore);
}

// ---- item actions ----

void DashboardNubeoListModel::OnThumbnailTaskAction(const QModelIndex& index, ENubeoTaskAction action)
{
    // The index comes from the view and may be out of date by now, so its row is checked against
    // the current list.
    if (index.row() < 0 || index.column() < 0 || index.model() == nullptr || index.row() >= m_thumbnails.size())
        return;
    // A copy of the handle, not a reference into the list: cancel and delete take the row out of
    // the list and go on using it.
    const ThumbnailPtr thumbnail = m_thumbnails.at(index.row());
    switch (action) {
    case ENubeoTaskAction_Pause: OnPauseResumeTask(thumbnail, true); break;
    case ENubeoTaskAction_Resume: OnPauseResumeTask(thumbnail, false); break;
    case ENubeoTaskAction_CancelUpload:
    case ENubeoTaskAction_CancelProcessing: OnCancelTask(thumbnail); break;
    case ENubeoTaskAction_Delete: OnDeleteTask(thumbnail); break;
    case ENubeoTaskAction_Retry: OnRetryTask(thumbnail); break;
    case ENubeoTaskAction_Download: OnDownloadTask(thumbnail); break;
    default: break;
    }
}

void DashboardNubeoListModel::OnPauseResumeTask(const ThumbnailPtr& thumbnail, bool pause)
{
    DashboardNubeoThumbnail* row = ToPointer(thumbnail);
    if (row == nullptr)
        return;
    const TaskPtr task = RunningTask(row->GetSceneData());
    // Only uploads can be paused. The cast gives null for a missing task as well, so this one test
    // covers both.
    if (qobject_cast<Kvl::Services::UploadTask*>(task.data()) == nullptr)
        return;
    if (pause)
        task->Pause();
    else
        task->Resume();
    row->SetPaused(pause);
}

bool DashboardNubeoListModel::PromptCancelMessage()
{
    using namespace Kvl::UiToolkit;
    // The order has to follow EDialogButtons_NoYes, or the labels would sit on the wrong results.
    const QList<SIconButton> buttons{{kNoIcon, QString(Kvl::Resource::String::NO_BUTTON_TEXT)},
                                     {kYesIcon, QString(Kvl::Resource::String::YES_BUTTON_TEXT)}};
    const int result =
        Kvl::UiBase::TaskDialog::showMessage(View(), QString(Kvl::Resource::String::DASHBOARD_MESHCREATION_CANCEL_TEXT),
                                             EDialogButtons_NoYes, EDialogIcon_NoIcon, buttons, 0, 0);
    return result == EDialogResult_Yes;
}

void DashboardNubeoListModel::OnCancelTask(const ThumbnailPtr& thumbnail)
{
    if (!PromptCancelMessage())
        return;
    // Stays usable after the removal below, as the handle in `thumbnail` still owns the row.
    DashboardNubeoThumbnail* row = ToPointer(thumbnail);
    ForgetItem(row);
    RemoveThumbnailFromList(m_thumbnails, thumbnail, false);
    emit layoutChanged();
    if (row == nullptr)
        return;
    // The row goes first and the task is canceled afterwards, so the user sees the effect even if
    // the task takes time to stop.
    if (const TaskPtr task = RunningTask(row->GetSceneData())) {
        task->GetFuture().cancel();
        // Wakes the transfers of a paused upload, so that they see the cancel.
        task->Resume();
    }
}

void DashboardNubeoListModel::OnDeleteTask(const ThumbnailPtr& thumbnail)
{
    using namespace Kvl::UiToolkit;
    DashboardNubeoThumbnail* row = ToPointer(thumbnail);
    if (row == nullptr || !row->GetSceneData() || !row->GetSceneData()->GetCreationParams())
        return;
    const SceneDataPtr scene = row->GetSceneData();
    const auto params = scene->GetCreationParams();
    // The labels map to the results in this order: Cancel, No for the model and Yes for the whole
    // project. The choice of folder below depends on it.
    const QList<SIconButton> buttons{{QString(), QString(Kvl::Resource::String::CANCEL_BUTTON_TEXT)},
                                     {QString(), tr("Delete Model")},
                                     {QString(), tr("Delete Project")}};
    auto dialog =
        std::make_unique<Kvl::UiBase::TaskDialog>(View(), tr("Project folder may contain photos and other models!"),
                                                  QString(Kvl::Resource::String::OPERATION_NOT_REVERSIBLE_TEXT),
                                                  EDialogButtons_CancelNoYes, EDialogIcon_Exclamation, buttons, 0, 0);
    // Button 2 is "Delete Project", which needs a project folder.
    dialog->enableButton(2, !params->folderId.isEmpty());
    (void)dialog->exec();
    const int result = dialog->dialogResult();
    // Gone before Fail or the network calls below, which would otherwise run with the answered
    // dialog still there.
    dialog.reset();
    if (result == EDialogResult_Cancel)
        return;
    QString folder;
    // Yes removes the project folder with everything in it, No just the folder of the mesh.
    if (result == EDialogResult_Yes)
        folder = params->folderId;
    else if (result == EDialogResult_No)
        folder = params->meshFolderId;
    else
        return;
    // The checks that need no server come first. Each failure returns before anything has changed,
    // so row and cache record stay for another try.
    if (!m_session || !m_session->IsLoggedIn()) {
        Fail(tr("Sign in to delete cloud projects."));
        return;
    }
    if (folder.isEmpty()) {
        Fail(tr("The project has no cloud folder to delete."));
        return;
    }
    if (!m_session->RemoveFolder(folder, QString(), false)) {
        Fail(tr("The cloud folder could not be deleted. Please try again later."));
        return;
    }
    // The job on the reconstruction service goes too; the row goes even if
    // the service does not answer, as its files are gone.
    if (m_photoScenes && !scene->GetId().isEmpty())
        (void)m_photoScenes->DeletePhotoScene(scene->GetId());
    // Reached only after the folder is gone, so the list does not lose a project that still has
    // its files.
    RemoveThumbnailFromList(m_thumbnails, thumbnail, false);
    emit layoutChanged();
    ForgetItem(row);
    emit ProjectDeleted();
}

void DashboardNubeoListModel::OnRetryTask(const ThumbnailPtr& /*thumbnail*/)
{
    Kvl::UiBase::TaskDialog::showMessage(View(), tr("Task retry coming soon."), Kvl::UiToolkit::EDialogButtons_Ok,
                                         Kvl::UiToolkit::EDialogIcon_NoIcon);
}

void DashboardNubeoListModel::OnDownloadTask(const ThumbnailPtr& thumbnail)
{
    DashboardNubeoThumbnail* row = ToPointer(thumbnail);
    if (row == nullptr || !row->GetSceneData())
        return;
    if (!m_downloadFactory) {
        Fail(tr("Downloading is not available in this program."));
        return;
    }
    std::shared_ptr<DashboardTaskDownloader> download = m_downloadFactory(View(), row->GetSceneData());
    // Start may end without a download, for instance when the user declines. The row has not been
    // touched yet, so there is nothing to undo.
    if (!download || !download->Start())
        return;
    // A second download of the same row replaces the first, whose signals must no longer move it.
    if (const auto previous = m_downloads.value(thumbnail.data()).follower)
        previous->disconnect(this);
    m_downloads.insert(thumbnail.data(), {thumbnail, download});
    connect(download.get(), &DashboardInProgressTaskWatcher::ProgressValueChanged, this,
            &DashboardNubeoListModel::OnDownloadTaskProgressValueChanged);
    connect(download.get(), &DashboardInProgressTaskWatcher::Stopped, this,
            &DashboardNubeoListModel::OnDownloaderStopped);
    // Set before StartDownload, because a failed start reports Stopped from within that call. The
    // other way round, the row would be put back first and then stay marked as downloading.
    row->SetStatus(ENubeoTaskStatus_Downloading);
    row->SetProgress(0);
    row->UpdateStatus();
    emit layoutChanged();
    // A declined or failed start has told the list through Stopped already.
    (void)download->StartDownload();
}

void DashboardNubeoListModel::OnDownloadTaskProgressValueChanged()
{
    auto* download = qobject_cast<DashboardTaskDownloader*>(sender());
    if (download == nullptr)
        return;
    for (const auto& entry : qAsConst(m_downloads)) {
        DashboardNubeoThumbnail* row = ToPointer(entry.thumbnail);
        if (entry.follower.get() != download || row == nullptr)
            continue;
        // Stays a download while its percentage moves.
        row->SetStatus(ENubeoTaskStatus_Downloading);
        // Held below 100 until the download has stopped: a report of 100 shows as 99, and
        // OnDownloaderStopped sets the 100.
        row->SetProgress(std::min(download->ProgressValue(), 99));
        emit layoutChanged();
    }
}

// Ends the download of a row. A downloader that is no longer in the map, because another replaced
// it, changes nothing.
void DashboardNubeoListModel::OnDownloaderStopped(DashboardInProgressTaskWatcher* download, bool canceled)
{
    if (download == nullptr)
        return;
    for (auto entry = m_downloads.begin(); entry != m_downloads.end(); ++entry) {
        if (entry->follower.get() != download)
            continue;
        // Keeps the download alive past the erase, as its output path and its connections are
        // still needed.
        const std::shared_ptr<DashboardTaskDownloader> keep = entry->follower;
        DashboardNubeoThumbnail* row = ToPointer(entry->thumbnail);
        if (row != nullptr) {
            // Also after a cancel, since the mesh in the cloud is still finished and can be
            // fetched again.
            row->SetStatus(ENubeoTaskStatus_Finished);
            row->SetProgress(100);
        }
        if (!canceled)
            emit DownloadComplete(keep->OutputFilePath());
        // Only a download that was not canceled takes the new mark off the row.
        if (row != nullptr && !canceled)
            row->ClearNew();
        emit layoutChanged();
        download->disconnect(this);
        m_downloads.erase(entry);
        return;
    }
}

bool DashboardNubeoListModel::IsDownloading() const
{
    // Judged by the rows' status and not by the map, so it holds from the moment OnDownloadTask
    // marks the row.
    return CountWithStatus(ENubeoTaskStatus_Downloading) > 0;
}

} // namespace Kvl::AppDashboard
