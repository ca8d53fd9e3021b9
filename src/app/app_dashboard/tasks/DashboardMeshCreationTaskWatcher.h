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

// Follows a cloud job of the project list from its upload task to its mesh
// task: the upload's files are relayed (FileUploaded), the end of the upload
// is announced (UploadComplete) and the job goes on being watched once its
// owner switches the watcher to the mesh task (SetTask); the end of the mesh
// task, or of an upload no mesh task follows, stops the watcher, as failed
// when the task failed. Lives on the GUI thread.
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
    bool IsWatching(const Kvl::Services::ITask* candidate) const;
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
    // Counted at the switch: the manager takes a finished task out of its group.
    bool nextFollows = false;
    // The upload tasks whose end was announced (by address; compared only).
    QSet<const Kvl::Services::ITask*> uploadAnnounced;
};

} // namespace Kvl::AppDashboard
