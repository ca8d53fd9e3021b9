/*
 * Follows the tasks of one cloud job, one QFutureWatcher per task. StartWatching takes the first
 * task and SetTask any later one. Both go through Watch, which lets go of the old task and
 * attaches to the new future. OnProgress and OnFinished turn that future's signals into the job's
 * own, with state and progress stored before the signal goes out.
 */
#include "DashboardNubeoJobWatcher.h"

#include <app_service/service/ITask.h>
#include <app_service/service/MeshCreationTask.h>
#include <app_service/service/SequentialTaskGroup.h>
#include <app_service/service/UploadTask.h>

#include <algorithm>

namespace Kvl::AppDashboard {

namespace {

bool IsJobTask(const Kvl::Services::ITask* task)
{
    return dynamic_cast<const Kvl::Services::UploadTask*>(task) != nullptr
           || dynamic_cast<const Kvl::Services::MeshCreationTask*>(task) != nullptr;
}

} // namespace

DashboardNubeoJobWatcher::DashboardNubeoJobWatcher(QObject* parent) : QObject(parent) {}

DashboardNubeoJobWatcher::~DashboardNubeoJobWatcher()
{
    if (m_future)
        m_future->disconnect(this);
}

bool DashboardNubeoJobWatcher::StartWatching(QSharedPointer<Kvl::Services::ITask> task)
{
    // A refused call leaves m_started unset, so a later call with a fitting task can still
    // succeed.
    if (m_started || !task || !IsJobTask(task.data()))
        return false;
    m_started = true;
    m_group = task->GetGroup();
    m_scene = task->GetSceneData();
    Watch(task);
    return true;
}

bool DashboardNubeoJobWatcher::SetTask(QSharedPointer<Kvl::Services::ITask> task)
{
    // Group and scene stay those of StartWatching; just the watched task changes here.
    if (!task || !IsJobTask(task.data()) || task == m_task.toStrongRef())
        return false;
    Watch(task);
    emit NewTaskStarted(task);
    return true;
}

bool DashboardNubeoJobWatcher::IsWatching(const Kvl::Services::ITask* task) const
{
    return task != nullptr && m_task.toStrongRef().data() == task;
}

void DashboardNubeoJobWatcher::Watch(const QSharedPointer<Kvl::Services::ITask>& task)
{
    // The old future has to fall silent first, or its late end would be judged by the new task's
    // state.
    if (m_future)
        m_future->disconnect(this);
    if (const QSharedPointer<Kvl::Services::ITask> previous = m_task.toStrongRef()) {
        if (auto* upload = qobject_cast<Kvl::Services::UploadTask*>(previous.data()))
            disconnect(upload, &Kvl::Services::UploadTask::FileUploaded, this, &DashboardNubeoJobWatcher::FileUploaded);
    }
    m_task = task;
    m_watchingUpload = qobject_cast<Kvl::Services::UploadTask*>(task.data()) != nullptr;
    // Counted now: the manager takes a finished task out of its group.
    const QSharedPointer<Kvl::Services::SequentialTaskGroup> group = task->GetGroup().toStrongRef();
    // An upload grouped with a mesh creation counts 2, so its end is not the job's end; a group of
    // 1 has no follower.
    m_nextFollows = group && group->Count() > 1;
    if (auto* upload = qobject_cast<Kvl::Services::UploadTask*>(task.data()))
        connect(upload, &Kvl::Services::UploadTask::FileUploaded, this, &DashboardNubeoJobWatcher::FileUploaded);
    m_progress = std::clamp(task->ProgressValue(), 0, 100);
    m_future = std::make_unique<QFutureWatcher<QVariant>>();
    connect(m_future.get(), &QFutureWatcher<QVariant>::progressValueChanged, this,
            &DashboardNubeoJobWatcher::OnProgress);
    connect(m_future.get(), &QFutureWatcher<QVariant>::finished, this, &DashboardNubeoJobWatcher::OnFinished);
    // Set after the connections, so that no report is lost, even from a future that has already
    // finished.
    m_future->setFuture(task->GetFuture());
}

QWeakPointer<Kvl::Services::SequentialTaskGroup> DashboardNubeoJobWatcher::TaskGroup() const
{
    return m_group;
}

QSharedPointer<Kvl::Services::ITask> DashboardNubeoJobWatcher::Task() const
{
    return m_task.toStrongRef();
}

DashboardNubeoJobWatcher::EState DashboardNubeoJobWatcher::Status() const
{
    return m_state;
}

int DashboardNubeoJobWatcher::ProgressValue() const
{
    return m_progress;
}

std::shared_ptr<Kvl::Data::ISceneData> DashboardNubeoJobWatcher::SceneData() const
{
    return m_scene;
}

void DashboardNubeoJobWatcher::OnProgress(int value)
{
    const int progress = std::clamp(value, 0, 100);
    // Compared after clamping: 120 and then 130 both become 100 and give one signal.
    if (progress == m_progress)
        return;
    m_progress = progress;
    emit ProgressValueChanged();
}

void DashboardNubeoJobWatcher::OnFinished()
{
    const QSharedPointer<Kvl::Services::ITask> task = m_task.toStrongRef();
    // Asked before the failure test, so that a canceled job is not reported as failed.
    if (m_future && m_future->isCanceled()) {
        m_state = EState_Canceled;
        emit Stopped(this, true);
        return;
    }
    // A task that is gone counts as failed. Stopped carries false here as on success, so receivers
    // need Status() to tell them apart.
    if (!task || task->Failed()) {
        m_state = EState_Failed;
        emit Stopped(this, false);
        return;
    }
    if (m_watchingUpload && m_nextFollows) {
        // The mesh task follows; the list hands it over when it starts.
        emit UploadComplete();
        return;
    }
    if (m_watchingUpload)
        emit UploadComplete();
    m_progress = 100;
    m_state = EState_Finished;
    emit Stopped(this, false);
}

} // namespace Kvl::AppDashboard
