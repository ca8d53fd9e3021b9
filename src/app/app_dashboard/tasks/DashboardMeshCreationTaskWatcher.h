#pragma once

#include "DashboardInProgressTaskWatcher.h"

#include <QSet>
#include <QSharedPointer>
#include <QWeakPointer>

namespace Kvl::Services {
class ITask;
class SequentialTaskGroup;
} // namespace Kvl::Services

namespace Kvl::AppDashboard {

// Follows a cloud job from its upload task to its mesh task: the end of the
// upload is announced (UploadComplete) and the job goes on being watched
// once its owner switches the watcher to the mesh task (SetTask); the end of
// the mesh task stops the watcher, as failed when the task failed.
class KVL_APP_DASHBOARD_EXPORT DashboardMeshCreationTaskWatcher : public DashboardInProgressTaskWatcher {
    Q_OBJECT

public:
    DashboardMeshCreationTaskWatcher(QWidget* dialogParent, std::shared_ptr<Kvl::Data::ISceneData> scene);
    // Lets a paused task go on: nobody would resume it after the watcher.
    ~DashboardMeshCreationTaskWatcher() override;

    // In place of Start: false when started already or the task is not watchable.
    bool StartWatching(QSharedPointer<Kvl::Services::ITask> task);
    // Another task of the same job; false for one not watchable or already watched.
    bool SetTask(QSharedPointer<Kvl::Services::ITask> task);
    QWeakPointer<Kvl::Services::SequentialTaskGroup> TaskGroup() const;
    QSharedPointer<Kvl::Services::ITask> Task() const;
    // A mesh-creation or an upload task.
    static bool IsWatchableTask(const QSharedPointer<Kvl::Services::ITask>& task);

signals:
    void UploadComplete();
    void FileUploaded(const QString& path);
    void NewTaskStarted(QSharedPointer<Kvl::Services::ITask> task);

protected slots:
    void OnProgressUpdateCompleted() override;

private:
    void AnnounceUploadComplete();

    QWeakPointer<Kvl::Services::SequentialTaskGroup> taskGroup;
    QSharedPointer<Kvl::Services::ITask> task;
    QMetaObject::Connection uploadRelay;
    // The upload tasks whose end was announced (by address; compared only).
    QSet<const Kvl::Services::ITask*> uploadAnnounced;
};

} // namespace Kvl::AppDashboard
