/*
 * Relays a task's change signals and the arrival of its results while holding the task only
 * weakly, so watching does not keep it alive. Watch moves the relays from the old task to the new
 * one and hands the new future to a single inner watcher. Progress and error queries go to the
 * task itself, whereas IsFinished, Pause and Cancel act on the future held by that watcher.
 */
#include "TaskWatcher.h"

#include <QFutureWatcher>

namespace Kvl::Services {

class TaskWatcherPrivate {
public:
    QWeakPointer<ITask> task;
    QFutureWatcher<QVariant> futureWatcher;
};

TaskWatcher::TaskWatcher(QObject* parent) : QObject(parent), d(std::make_unique<TaskWatcherPrivate>())
{
    connect(&d->futureWatcher, &QFutureWatcher<QVariant>::resultReadyAt, this, &TaskWatcher::ResultReadyAt);
}

TaskWatcher::~TaskWatcher() = default;

void TaskWatcher::Watch(QWeakPointer<ITask> task)
{
    // Strong pointers keep both tasks alive through the switch. A previous task that is already
    // gone needs no disconnect, since Qt drops the connections of a destroyed object.
    const QSharedPointer<ITask> previous = d->task.toStrongRef();
    const QSharedPointer<ITask> next = task.toStrongRef();
    if (previous.data() != next.data()) {
        if (previous)
            DisconnectTaskSignals(previous.data());
        d->task = task;
    }
    // An empty pointer ends the relays but leaves the former future in place, so IsFinished, Pause
    // and Cancel still refer to that one.
    if (!next)
        return;
    ConnectTaskSignals(next.data());
    d->futureWatcher.setFuture(next->GetFuture());
}

void TaskWatcher::ConnectTaskSignals(ITask* task)
{
    // Unique: watching the same task again does not double the relays.
    connect(task, &ITask::ProgressTextChanged, this, &TaskWatcher::ProgressTextChanged, Qt::UniqueConnection);
    connect(task, &ITask::ErrorCodeChanged, this, &TaskWatcher::ErrorCodeChanged, Qt::UniqueConnection);
    connect(task, &ITask::ProgressValueChanged, this, &TaskWatcher::ProgressValueChanged, Qt::UniqueConnection);
}

void TaskWatcher::DisconnectTaskSignals(ITask* task)
{
    disconnect(task, &ITask::ProgressTextChanged, this, &TaskWatcher::ProgressTextChanged);
    disconnect(task, &ITask::ErrorCodeChanged, this, &TaskWatcher::ErrorCodeChanged);
    disconnect(task, &ITask::ProgressValueChanged, this, &TaskWatcher::ProgressValueChanged);
}

bool TaskWatcher::IsFinished() const
{
    return d->futureWatcher.isFinished();
}

void TaskWatcher::Pause()
{
    d->futureWatcher.pause();
}

void TaskWatcher::Cancel()
{
    d->futureWatcher.cancel();
}

QString TaskWatcher::ProgressText() const
{
    const QSharedPointer<ITask> task = d->task.toStrongRef();
    return task ? task->ProgressText() : QString();
}

ITask::ETaskErrorCode TaskWatcher::ErrorCode() const
{
    const QSharedPointer<ITask> task = d->task.toStrongRef();
    return task ? task->ErrorCode() : ITask::ETaskErrorCode_NoError;
}

int TaskWatcher::ProgressValue() const
{
    const QSharedPointer<ITask> task = d->task.toStrongRef();
    return task ? task->ProgressValue() : 0;
}

QVariant TaskWatcher::ResultAt(int index) const
{
    // Held through the wait below, so the task cannot go away if its other owners let go
    // meanwhile.
    const QSharedPointer<ITask> task = d->task.toStrongRef();
    if (!task || index < 0)
        return {};
    QFuture<QVariant> future = task->GetFuture();
    future.d.waitForResult(index);
    // A future that ended without this result has nothing at the index.
    if (!future.isResultReadyAt(index))
        return {};
    return future.resultAt(index);
}

} // namespace Kvl::Services
