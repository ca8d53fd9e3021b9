#pragma once

#include "IAutoRetryTaskDelegate.h"
#include "kvl_app_service_export.h"

#include <QFuture>
#include <QObject>
#include <QVariant>

#include <functional>
#include <memory>

namespace Kvl::Services {

class AutoRetryTaskPrivate;

// Repeats one step (the delegate's Attempt) until it succeeds, a stop is
// requested, the watched future is cancelled, the application quits or the
// retry limit is used up, pausing between attempts while the thread's events
// are served. No ITask: a helper for the states of a task's worker thread.
//
// A stop is not lost between runs once it belongs to a cancelled future:
// a run checks the watched future before its first attempt. After the
// application's aboutToQuit every run ends at once.
class KVL_APP_SERVICE_EXPORT AutoRetryTask : public QObject {
    Q_OBJECT

public:
    enum EOutcome : qint32 {
        EOutcome_None = 0,
        EOutcome_Succeeded = 1,
        EOutcome_Stopped = 2,
        EOutcome_RetryLimitExceeded = 3,
        EOutcome_NoDelegate = 4
    };

    static constexpr int DEFAULT_PAUSE_MS = 100;
    // Retries after the first attempt before a run gives up.
    static constexpr int DEFAULT_RETRY_LIMIT = 10;

    // Waits pauseMs; returns early when the task's Stop() is emitted. The
    // default serves the thread's events through Utilities::Timer.
    using PauseFunction = std::function<void(AutoRetryTask& task, int pauseMs)>;

    AutoRetryTask();
    ~AutoRetryTask() override;

    virtual void Reset();
    virtual void SetDelegate(IAutoRetryTaskDelegate* delegate);
    virtual void SetPause(int milliseconds);
    void SetRetryLimit(int retries);
    void SetPauseFunction(PauseFunction pause);
    // A cancel of this future counts as a stop, whenever it came.
    void WatchFuture(const QFuture<QVariant>& future);
    // True when an attempt succeeded.
    virtual bool Run();
    virtual bool IsStopped() const;
    virtual int RetryCount() const;
    int PauseMs() const;
    int RetryLimit() const;
    // How the last run ended.
    EOutcome LastOutcome() const;

    // Set once the application announced aboutToQuit; never cleared.
    static bool ApplicationQuitting();

signals:
    void Stop();

public slots:
    // From any thread; the first call of a run emits Stop().
    virtual void Stopped();

private:
    bool StopRequested() const;

    std::unique_ptr<AutoRetryTaskPrivate> d;
};

} // namespace Kvl::Services
