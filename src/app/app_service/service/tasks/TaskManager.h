#pragma once

#include "ITaskManager.h"
#include "kvl_app_service_export.h"

#include <QAtomicInt>
#include <QFutureWatcher>
#include <QList>
#include <QMap>
#include <QReadWriteLock>

namespace Kvl::Services {

// The task manager of the services. Lives on the thread that creates it (the
// main thread); every task's future watcher is moved there, so a finished task
// is handled, and the next member of its group started, on that thread.
// Neither lock is held while a signal is emitted or a task is started.
class KVL_APP_SERVICE_EXPORT TaskManager : public ITaskManager {
    Q_OBJECT

public:
    // How long destruction waits in all for cancelled tasks to end.
    static constexpr int SHUTDOWN_WAIT_MS = 10000;

    TaskManager();
    // Cancels every running task and waits for them (SHUTDOWN_WAIT_MS in all)
    // before releasing them; a task still running then is kept alive, never
    // freed under its own running job.
    ~TaskManager() override;

    bool Initialize() override;

    QFuture<QVariant> RunTaskGroup(QSharedPointer<SequentialTaskGroup> group) override;
    QFuture<QVariant> RunTask(QSharedPointer<ITask> task) override;
    int GetRunningTaskCount() override;
    QList<QSharedPointer<ITask>> GetRunningTasks() override;
    QSharedPointer<ITask> GetTaskBySceneData(std::shared_ptr<Kvl::Data::ISceneData> sceneData) override;
    QSharedPointer<ITask> GetTaskBySceneId(const QString& id) override;
    void RequestSyncStates() override;
    void CancelSyncStates() override;
    void BeginSyncStates() override;
    void EndSyncStates() override;

    // The number of groups whose current member has been started.
    int GetRunningGroupCount();

protected slots:
    void OnTaskFinished();

private:
    QReadWriteLock taskLock;
    struct RunningTask {
        QSharedPointer<ITask> task;
        QFutureWatcher<QVariant>* watcher = nullptr;
    };
    // Keyed and ordered by the task object's address.
    QMap<const ITask*, RunningTask> runningTasks;
    QReadWriteLock groupLock;
    QList<QSharedPointer<SequentialTaskGroup>> runningGroups;
    QAtomicInt syncStateCount;
};

} // namespace Kvl::Services
