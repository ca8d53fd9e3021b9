#pragma once

#include "ITask.h"
#include "kvl_app_service_export.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QWeakPointer>

#include <memory>

namespace Kvl::Services {

class TaskWatcherPrivate;

// Follows one task through a weak pointer: relays its three change signals
// and the arrival of each result of its future, and answers for it while it
// lives (empty values once it is gone). Watching another task stops relaying
// the previous one's signals.
class KVL_APP_SERVICE_EXPORT TaskWatcher : public QObject {
    Q_OBJECT

public:
    explicit TaskWatcher(QObject* parent = nullptr);
    ~TaskWatcher() override;

    virtual void Watch(QWeakPointer<ITask> task);
    // Of the future last set by Watch (before any: the default future, finished).
    virtual bool IsFinished() const;
    virtual void Pause();
    virtual void Cancel();
    virtual QString ProgressText() const;
    virtual ITask::ETaskErrorCode ErrorCode() const;
    virtual int ProgressValue() const;
    // Waits until the watched task's future has the result at index or has
    // finished without it; invalid when there is none or the task is gone.
    QVariant ResultAt(int index) const;

signals:
    void ResultReadyAt(int index);
    void ProgressTextChanged(const QString& text);
    void ErrorCodeChanged(int code);
    void ProgressValueChanged(int value);

private:
    void ConnectTaskSignals(ITask* task);
    void DisconnectTaskSignals(ITask* task);

    std::unique_ptr<TaskWatcherPrivate> d;
};

} // namespace Kvl::Services
