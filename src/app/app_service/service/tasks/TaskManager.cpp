/*
 * Runs tasks and learns of their end through a future watcher per task. RunTask registers task and
 * watcher before the work starts; when the future finishes, OnTaskFinished announces it, drops the
 * entry and, for a group member that succeeded, goes back to RunTaskGroup for the next one. The
 * running tasks and running groups each have their own lock, and neither is held while signals are
 * emitted. The sync brackets are separate from this and rest on an atomic counter.
 */
#include "TaskManager.h"

#include "AutoRetryTask.h"
#include "ITask.h"
#include "ITaskPrivate.h"
#include "SequentialTaskGroup.h"

#include <app_service/service/reporting/AppServiceLog.h>
#include <app_service/service/scenedata/ISceneData.h>

#include <QDeadlineTimer>
#include <QMetaType>
#include <QReadLocker>
#include <QThread>
#include <QWriteLocker>

#include <algorithm>

namespace Kvl::Services {

namespace {

bool WaitUntilFinished(const QFuture<QVariant>& future, const QDeadlineTimer& deadline)
{
    // Finished is tested before the deadline, so a task that has already ended counts as ended
    // even when earlier ones used up the time.
    while (!future.isFinished()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(5);
    }
    return true;
}

} // namespace

TaskManager::TaskManager()
{
    // Registered under the spelling the signals use, because queued connections look up argument
    // types by name.
    qRegisterMetaType<QSharedPointer<ITask>>("QSharedPointer<Kvl::Services::ITask>");
    // From here on every task's waits end at the application's quit.
    AutoRetryTask::ApplicationQuitting();
}

TaskManager::~TaskManager()
{
    QMap<const ITask*, RunningTask> tasks;
    {
        // Taking the whole map in one swap lets the waits below run without the lock, so a job
        // that is still ending can use the lookups and finds nothing.
        QWriteLocker locker(&taskLock);
        tasks.swap(runningTasks);
    }
    // All are cancelled before the first wait, so they wind down side by side within the one
    // shared deadline.
    for (const RunningTask& running : qAsConst(tasks))
        running.task->GetFuture().cancel();
    const QDeadlineTimer deadline(SHUTDOWN_WAIT_MS);
    for (const RunningTask& running : qAsConst(tasks)) {
        delete running.watcher;
        if (!WaitUntilFinished(running.task->GetFuture(), deadline)) {
            // Freeing it would pull the task from under its running job.
            new QSharedPointer<ITask>(running.task);
            AppServiceLog(Mavix::Core::eLogWarning,
                          QStringLiteral("TaskManager: a task did not end when cancelled at shutdown; it is kept"));
        }
    }
    QWriteLocker locker(&groupLock);
    runningGroups.clear();
}

bool TaskManager::Initialize()
{
    syncStateCount.storeRelease(0);
    return true;
}

QFuture<QVariant> TaskManager::RunTaskGroup(QSharedPointer<SequentialTaskGroup> group)
{
    if (!group)
        return {};
    const QSharedPointer<ITask> first = group->GetFirst();
    {
        QWriteLocker locker(&groupLock);
        const auto same = [&group](const QSharedPointer<SequentialTaskGroup>& listed) {
            return listed.data() == group.data();
        };
        // Each member's start comes through here, so the group may be listed already. With three
        // members, the first call appends it, the second and third find it, and the fourth, made
        // when the group is empty, erases it.
        const auto found = std::find_if(runningGroups.rbegin(), runningGroups.rend(), same);
        if (first && found == runningGroups.rend())
            runningGroups.append(group);
        if (!first) {
            const auto firstListed = std::find_if(runningGroups.begin(), runningGroups.end(), same);
            if (firstListed != runningGroups.end())
                runningGroups.erase(firstListed);
        }
    }
    if (!first)
        return {};
    // Called after groupLock is released: TaskStarted slots may run inside this call and ask for
    // the group count, which takes the same lock.
    return RunTask(first);
}

QFuture<QVariant> TaskManager::RunTask(QSharedPointer<ITask> task)
{
    if (!task)
        return {};
    // Has no parent, since an object with one cannot move to another thread. On the manager's
    // thread its finished signal reaches OnTaskFinished there, whichever thread called RunTask.
    auto* watcher = new QFutureWatcher<QVariant>();
    watcher->moveToThread(thread());
    connect(watcher, &QFutureWatcher<QVariant>::finished, this, &TaskManager::OnTaskFinished);
    // Set after the connection, so that the end of a short task is not missed.
    watcher->setFuture(task->GetFuture());
    task->d_func()->manager = this;
    {
        QWriteLocker locker(&taskLock);
        // Listed before the signal and before Run, so TaskStarted slots and the job itself already
        // find the task.
        runningTasks.insert(task.data(), RunningTask{task, watcher});
    }
    emit TaskStarted(task);
    return task->Run();
}

int TaskManager::GetRunningTaskCount()
{
    QReadLocker locker(&taskLock);
    return runningTasks.size();
}

QList<QSharedPointer<ITask>> TaskManager::GetRunningTasks()
{
    QReadLocker locker(&taskLock);
    QList<QSharedPointer<ITask>> tasks;
    // The map is keyed by task address, so the order says nothing about which task started first.
    for (const RunningTask& running : runningTasks)
        tasks.append(running.task);
    return tasks;
}

QSharedPointer<ITask> TaskManager::GetTaskBySceneData(std::shared_ptr<Kvl::Data::ISceneData> sceneData)
{
    if (!sceneData)
        return {};
    QReadLocker locker(&taskLock);
    for (const RunningTask& running : runningTasks) {
        if (running.task->GetSceneData().get() == sceneData.get())
            return running.task;
    }
    return {};
}

QSharedPointer<ITask> TaskManager::GetTaskBySceneId(const QString& id)
{
    if (id.isEmpty())
        return {};
    QReadLocker locker(&taskLock);
    for (const RunningTask& running : runningTasks) {
        const auto sceneData = running.task->GetSceneData();
        if (sceneData && sceneData->GetId() == id)
            return running.task;
    }
    return {};
}

void TaskManager::RequestSyncStates()
{
    emit SyncStatesRequested();
}

void TaskManager::CancelSyncStates()
{
    emit SyncStatesCanceled();
}

void TaskManager::BeginSyncStates()
{
    // The call returns the count before the addition, so only the outermost bracket, going from 0
    // to 1, emits.
    if (syncStateCount.fetchAndAddOrdered(1) == 0)
        emit SyncStatesStarted();
}

void TaskManager::EndSyncStates()
{
    // Lowered only from above zero, as one step, so brackets from several
    // threads never take it below zero.
    int current = syncStateCount.loadAcquire();
    while (current > 0) {
        // A failed exchange reloads current and the loop tries again. From 2, the first end gives
        // 1 silently, the second gives 0 and emits, and a surplus one does nothing.
        if (syncStateCount.testAndSetOrdered(current, current - 1, current)) {
            if (current == 1)
                emit SyncStatesFinished();
            return;
        }
    }
}

int TaskManager::GetRunningGroupCount()
{
    QReadLocker locker(&groupLock);
    return runningGroups.size();
}

void TaskManager::OnTaskFinished()
{
    QObject* source = sender();
    if (!source)
        return;
    disconnect(source, SIGNAL(finished()), this, SLOT(OnTaskFinished()));
    auto* watcher = dynamic_cast<QFutureWatcher<QVariant>*>(source);
    if (!watcher)
        return;
    // Deletion is deferred because the watcher is still emitting and its future is read again
    // below.
    watcher->deleteLater();

    QSharedPointer<ITask> task;
    {
        QReadLocker locker(&taskLock);
        for (const RunningTask& running : runningTasks) {
            if (running.watcher == watcher) {
                task = running.task;
                break;
            }
        }
    }
    if (!task)
        return;
    // Emitted while the task is still listed, so slots can find it through the lookups and the
    // running count still includes it.
    emit TaskFinished(task);
    {
        QWriteLocker locker(&taskLock);
        runningTasks.remove(task.data());
    }
    const QSharedPointer<SequentialTaskGroup> group = task->GetGroup().toStrongRef();
    if (!group)
        return;
    group->RemoveTask(task);
    // The members left in the group are not started: if the second of three fails, the third stays
    // in the group, which is only taken off the running list.
    if (watcher->future().isCanceled() || task->Failed()) {
        QWriteLocker locker(&groupLock);
        for (int i = 0; i < runningGroups.size(); ++i) {
            if (runningGroups.at(i).data() == group.data()) {
                runningGroups.removeAt(i);
                break;
            }
        }
        return;
    }
    RunTaskGroup(group);
}

} // namespace Kvl::Services
