#include "DashboardMeshCreationTaskWatcher.h"

#include <app_service/service/jobs/MeshCreationTask.h>
#include <app_service/service/scenedata/ISceneData.h>
#include <app_service/service/tasks/ITask.h>
#include <app_service/service/tasks/SequentialTaskGroup.h>
#include <app_service/service/tasks/UploadTask.h>

#include <algorithm>

namespace Kvl::AppDashboard {

DashboardMeshCreationTaskWatcher::DashboardMeshCreationTaskWatcher(QWidget* dialogParent,
                                                                   std::shared_ptr<Kvl::Data::ISceneData> scene)
    : DashboardInProgressTaskWatcher(dialogParent, std::move(scene))
{}

DashboardMeshCreationTaskWatcher::~DashboardMeshCreationTaskWatcher()
{
    if (task)
        task->Resume();
    disconnect(uploadRelay);
}

bool DashboardMeshCreationTaskWatcher::IsWatchableTask(const QSharedPointer<Kvl::Services::ITask>& candidate)
{
    return candidate
           && (qSharedPointerDynamicCast<Kvl::Services::MeshCreationTask>(candidate)
               || qSharedPointerDynamicCast<Kvl::Services::UploadTask>(candidate));
}

bool DashboardMeshCreationTaskWatcher::StartWatching(QSharedPointer<Kvl::Services::ITask> first)
{
    if (!DashboardInProgressTaskWatcher::Start())
        return false;
    if (!SetTask(first))
        return false;
    if (const std::shared_ptr<Kvl::Data::ISceneData> taskScene = task->GetSceneData())
        scene = taskScene;
    const QSharedPointer<Kvl::Services::SequentialTaskGroup> group = task->GetGroup().toStrongRef();
    taskGroup = group ? group.toWeakRef() : QWeakPointer<Kvl::Services::SequentialTaskGroup>();
    return true;
}

bool DashboardMeshCreationTaskWatcher::SetTask(QSharedPointer<Kvl::Services::ITask> next)
{
    if (!IsWatchableTask(next) || next == task)
        return false;
    // The mesh task starts as the upload ends, before the upload's end reaches
    // this watcher: once switched, that end would never be heard.
    if (qSharedPointerDynamicCast<Kvl::Services::UploadTask>(task) && task->GetFuture().isFinished()
        && !task->GetFuture().isCanceled() && !task->Failed())
        AnnounceUploadComplete();
    disconnect(uploadRelay);
    if (const auto upload = qSharedPointerDynamicCast<Kvl::Services::UploadTask>(next))
        uploadRelay = connect(upload.data(), &Kvl::Services::UploadTask::FileUploaded, this,
                              &DashboardMeshCreationTaskWatcher::FileUploaded);
    task = next;
    const QSharedPointer<Kvl::Services::SequentialTaskGroup> group = task->GetGroup().toStrongRef();
    nextFollows = group && group->Count() > 1;
    progress = std::clamp(task->ProgressValue(), 0, 100);
    futureWatcher.setFuture(task->GetFuture());
    emit NewTaskStarted(task);
    return true;
}

void DashboardMeshCreationTaskWatcher::AnnounceUploadComplete()
{
    if (uploadAnnounced.contains(task.data()))
        return;
    uploadAnnounced.insert(task.data());
    SetStatus(EStatus_Completed);
    emit UploadComplete();
}

QWeakPointer<Kvl::Services::SequentialTaskGroup> DashboardMeshCreationTaskWatcher::TaskGroup() const
{
    return taskGroup;
}

QSharedPointer<Kvl::Services::ITask> DashboardMeshCreationTaskWatcher::Task() const
{
    return task;
}

bool DashboardMeshCreationTaskWatcher::IsWatching(const Kvl::Services::ITask* candidate) const
{
    return candidate != nullptr && task.data() == candidate;
}

void DashboardMeshCreationTaskWatcher::OnProgressUpdateCompleted()
{
    if (futureWatcher.isCanceled() || Status() == EStatus_Canceled)
        return;
    if (task && task->Failed()) {
        SetStatus(EStatus_Failed);
        emit Stopped(this, false);
        return;
    }
    if (task && qSharedPointerDynamicCast<Kvl::Services::UploadTask>(task)) {
        AnnounceUploadComplete();
        // The job goes on with its mesh task.
        if (nextFollows)
            return;
    }
    progress = 100;
    SetStatus(EStatus_Completed);
    emit Stopped(this, false);
}

} // namespace Kvl::AppDashboard
