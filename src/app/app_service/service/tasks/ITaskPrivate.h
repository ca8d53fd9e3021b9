#pragma once

// Private to the tasks: the state behind ITask.

#include "SequentialTaskGroup.h"

#include <QPointer>
#include <QReadWriteLock>
#include <QString>
#include <QWeakPointer>

namespace Kvl::Services {

class TaskManager;

class ITaskPrivate {
public:
    virtual ~ITaskPrivate() = default;

    // Guards failed, progressValue, progressText and errorCode.
    mutable QReadWriteLock lock;
    // Set before the task runs, only read afterwards.
    QWeakPointer<SequentialTaskGroup> group;
    // The manager that started the task; written and read on the manager's
    // thread only.
    QPointer<TaskManager> manager;
    bool failed = false;
    int progressValue = 0;
    QString progressText;
    qint32 errorCode = 0;
};

} // namespace Kvl::Services
