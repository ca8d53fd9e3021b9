#pragma once

#include "kvl_app_service_export.h"

#include <app_service/service/IManagerBase.h>

#include <QFuture>
#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QVariant>

#include <memory>

namespace Kvl::Data {
class ISceneData;
}

namespace Kvl::Services {

class ITask;
class SequentialTaskGroup;

// Starts tasks and sequential groups, keeps the running ones and finds the
// running task of a scene. An empty future below is a default QFuture: started,
// finished and cancelled, without results.
class KVL_APP_SERVICE_EXPORT ITaskManager : public QObject, public IManagerBase {
    Q_OBJECT

public:
    ITaskManager();
    ~ITaskManager() override;

    // Registers the group as running and starts its first member; the next
    // member starts when this one finished neither cancelled nor failed.
    virtual QFuture<QVariant> RunTaskGroup(QSharedPointer<SequentialTaskGroup> group) = 0;
    // Watches the task, announces TaskStarted, then runs it.
    virtual QFuture<QVariant> RunTask(QSharedPointer<ITask> task) = 0;
    virtual int GetRunningTaskCount() = 0;
    virtual QList<QSharedPointer<ITask>> GetRunningTasks() = 0;
    // The first running task of that very scene object, else null.
    virtual QSharedPointer<ITask> GetTaskBySceneData(std::shared_ptr<Kvl::Data::ISceneData> sceneData) = 0;
    // The first running task whose scene's id equals id exactly; an empty id finds none.
    virtual QSharedPointer<ITask> GetTaskBySceneId(const QString& id) = 0;
    virtual void RequestSyncStates() = 0;
    virtual void CancelSyncStates() = 0;
    // Brackets that may nest and come from several threads.
    virtual void BeginSyncStates() = 0;
    virtual void EndSyncStates() = 0;

signals:
    void TaskStarted(QSharedPointer<Kvl::Services::ITask> task);
    void TaskFinished(QSharedPointer<Kvl::Services::ITask> task);
    void SyncStatesRequested();
    void SyncStatesCanceled();
    void SyncStatesStarted();
    void SyncStatesFinished();
};

} // namespace Kvl::Services
