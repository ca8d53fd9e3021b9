#pragma once

#include "kvl_app_service_export.h"

#include <QEnableSharedFromThis>
#include <QObject>
#include <QSharedPointer>
#include <QString>

namespace Kvl::Services {

class ITask;
class SequentialTaskGroupPrivate;
class TaskManager;

// Tasks the task manager runs one after another as one job: each member
// starts when the one before finished neither cancelled nor failed. The group
// keeps the members that have not finished, the running one first; each member
// holds only a weak pointer back. Own it by QSharedPointer, made right after
// construction and before the first AddTask. No lock: members are added on
// one thread before the group is handed to the task manager.
class KVL_APP_SERVICE_EXPORT SequentialTaskGroup : public QObject, public QEnableSharedFromThis<SequentialTaskGroup> {
public:
    // Empty, with a new braced uuid as id.
    SequentialTaskGroup();
    ~SequentialTaskGroup() override;

    // Ignores a null task; otherwise tells the task its group, then appends it.
    void AddTask(QSharedPointer<ITask> task);
    int Count() const;
    // The members still to run, in their order.
    QList<QSharedPointer<ITask>> Tasks() const;
    virtual const QString& Id() const;

protected:
    explicit SequentialTaskGroup(SequentialTaskGroupPrivate& d);

    // Null when the group is empty.
    QSharedPointer<ITask> GetFirst() const;
    // Removes the first member that is this very task object.
    void RemoveTask(QSharedPointer<ITask> task);

private:
    friend class TaskManager;

    SequentialTaskGroupPrivate* const d_ptr;
};

} // namespace Kvl::Services
