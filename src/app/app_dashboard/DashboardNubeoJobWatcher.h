#pragma once

#include <kvl_app_dashboard_export.h>

#include <QFutureWatcher>
#include <QObject>
#include <QSharedPointer>
#include <QVariant>
#include <QWeakPointer>

#include <memory>

namespace Kvl::Data {
class ISceneData;
}
namespace Kvl::Services {
class ITask;
class SequentialTaskGroup;
} // namespace Kvl::Services

namespace Kvl::AppDashboard {

// Follows one cloud job of the project list through the tasks of its group,
// one at a time: the upload, then the mesh creation. It relays the watched
// future's progress, the upload's files, the switch to the next task and the
// job's end. Lives on the GUI thread.
class KVL_APP_DASHBOARD_EXPORT DashboardNubeoJobWatcher : public QObject {
    Q_OBJECT

public:
    enum EState { EState_None = 0, EState_Canceled = 1, EState_Finished = 2, EState_Failed = 3 };

    explicit DashboardNubeoJobWatcher(QObject* parent = nullptr);
    ~DashboardNubeoJobWatcher() override;

    // Once: an upload or mesh-creation task; remembers its group and scene.
    bool StartWatching(QSharedPointer<Kvl::Services::ITask> task);
    // Another upload or mesh-creation task of the job; false for the task
    // already watched or any other kind.
    bool SetTask(QSharedPointer<Kvl::Services::ITask> task);
    bool IsWatching(const Kvl::Services::ITask* task) const;

    QWeakPointer<Kvl::Services::SequentialTaskGroup> TaskGroup() const;
    QSharedPointer<Kvl::Services::ITask> Task() const;
    EState Status() const;
    // The last progress, 0 to 100.
    int ProgressValue() const;
    std::shared_ptr<Kvl::Data::ISceneData> SceneData() const;

signals:
    void ProgressValueChanged();
    void FileUploaded(const QString& path);
    void Stopped(Kvl::AppDashboard::DashboardNubeoJobWatcher* watcher, bool canceled);
    void NewTaskStarted(QSharedPointer<Kvl::Services::ITask> task);
    void UploadComplete();

private:
    void Watch(const QSharedPointer<Kvl::Services::ITask>& task);
    void OnProgress(int value);
    void OnFinished();

    QWeakPointer<Kvl::Services::ITask> m_task;
    QWeakPointer<Kvl::Services::SequentialTaskGroup> m_group;
    std::shared_ptr<Kvl::Data::ISceneData> m_scene;
    std::unique_ptr<QFutureWatcher<QVariant>> m_future;
    bool m_started = false;
    bool m_watchingUpload = false;
    bool m_nextFollows = false;
    EState m_state = EState_None;
    int m_progress = 0;
};

} // namespace Kvl::AppDashboard
