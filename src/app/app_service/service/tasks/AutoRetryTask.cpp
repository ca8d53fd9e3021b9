/*
 * Calls a delegate's attempt in a loop, pausing after each failure, until it succeeds, a stop is
 * seen or the retries run out. Stopped sets a locked flag and emits Stop(), which cuts the pause
 * short, and the loop checks for a stop around each attempt. A process-wide atomic flag, set when
 * the application is about to quit, ends the runs of all instances.
 */
#include "AutoRetryTask.h"

#include <common_util/Timer.h>

#include <QAtomicInt>
#include <QCoreApplication>
#include <QReadLocker>
#include <QReadWriteLock>
#include <QWriteLocker>

#include <mutex>
#include <utility>

namespace Kvl::Services {

namespace {

QAtomicInt applicationQuitting(0);

void WatchApplicationQuit()
{
    static std::once_flag once;
    QCoreApplication* application = QCoreApplication::instance();
    // Returning before call_once leaves the flag unspent, so a later call can still connect once
    // an application exists.
    if (!application)
        return;
    std::call_once(once, [application] {
        // A direct connection sets the flag inside the emit itself, without waiting for an event
        // loop that is about to end.
        QObject::connect(
            application, &QCoreApplication::aboutToQuit, application, [] { applicationQuitting.storeRelease(1); },
            Qt::DirectConnection);
    });
}

void PauseWithEvents(AutoRetryTask& task, int pauseMs)
{
    Kvl::Utilities::Timer timer;
    timer.AddSignalList(&task, SIGNAL(Stop()));
    // A negative pause cast to unsigned would become a huge one: -1 turns into 4294967295 ms.
    timer.SetTimeout(static_cast<unsigned int>(qMax(0, pauseMs)));
    timer.Pause();
}

} // namespace

class AutoRetryTaskPrivate {
public:
    IAutoRetryTaskDelegate* delegate = nullptr;
    mutable QReadWriteLock lock;
    bool stopped = false;
    int retryCount = 0;
    int pauseMs = AutoRetryTask::DEFAULT_PAUSE_MS;
    int retryLimit = AutoRetryTask::DEFAULT_RETRY_LIMIT;
    AutoRetryTask::PauseFunction pause = PauseWithEvents;
    QFuture<QVariant> future;
    bool watchingFuture = false;
    AutoRetryTask::EOutcome outcome = AutoRetryTask::EOutcome_None;
};

AutoRetryTask::AutoRetryTask() : QObject(nullptr), d(std::make_unique<AutoRetryTaskPrivate>())
{
    WatchApplicationQuit();
}

AutoRetryTask::~AutoRetryTask() = default;

void AutoRetryTask::Reset()
{
    {
        QWriteLocker locker(&d->lock);
        d->stopped = false;
    }
    d->retryCount = 0;
}

void AutoRetryTask::SetDelegate(IAutoRetryTaskDelegate* delegate)
{
    d->delegate = delegate;
}

void AutoRetryTask::SetPause(int milliseconds)
{
    d->pauseMs = milliseconds;
}

void AutoRetryTask::SetRetryLimit(int retries)
{
    d->retryLimit = qMax(0, retries);
}

void AutoRetryTask::SetPauseFunction(PauseFunction pause)
{
    // An empty function restores the default, so Run can call the pause unchecked.
    d->pause = pause ? std::move(pause) : PauseFunction(PauseWithEvents);
}

void AutoRetryTask::WatchFuture(const QFuture<QVariant>& future)
{
    d->future = future;
    d->watchingFuture = true;
}

bool AutoRetryTask::Run()
{
    if (!d->delegate) {
        d->outcome = EOutcome_NoDelegate;
        return false;
    }
    Reset();
    // Preset, so the exits caused by a stop need not set the outcome themselves.
    d->outcome = EOutcome_Stopped;
    while (!StopRequested()) {
        if (d->delegate->Attempt()) {
            d->outcome = EOutcome_Succeeded;
            return true;
        }
        // Checked before the limit, so a stop during the last allowed attempt counts as stopped,
        // not as retries used up.
        if (StopRequested())
            return false;
        // A limit of 10 allows 11 attempts with 10 pauses between them; a limit of 0 allows a
        // single attempt.
        if (d->retryCount >= d->retryLimit) {
            d->outcome = EOutcome_RetryLimitExceeded;
            return false;
        }
        ++d->retryCount;
        d->pause(*this, d->pauseMs);
    }
    return false;
}

bool AutoRetryTask::StopRequested() const
{
    // The future is asked only after WatchFuture, because a default-constructed QFuture already
    // reports itself as cancelled.
    return IsStopped() || ApplicationQuitting() || (d->watchingFuture && d->future.isCanceled());
}

bool AutoRetryTask::IsStopped() const
{
    QReadLocker locker(&d->lock);
    return d->stopped;
}

int AutoRetryTask::RetryCount() const
{
    return d->retryCount;
}

int AutoRetryTask::PauseMs() const
{
    return d->pauseMs;
}

int AutoRetryTask::RetryLimit() const
{
    return d->retryLimit;
}

AutoRetryTask::EOutcome AutoRetryTask::LastOutcome() const
{
    return d->outcome;
}

bool AutoRetryTask::ApplicationQuitting()
{
    // Whoever asks first makes sure the quit is heard.
    WatchApplicationQuit();
    return applicationQuitting.loadAcquire() != 0;
}

void AutoRetryTask::Stopped()
{
    {
        QWriteLocker locker(&d->lock);
        if (d->stopped)
            return;
        d->stopped = true;
    }
    // Emitted after the lock is released, so a directly connected slot can call IsStopped without
    // a deadlock.
    emit Stop();
}

} // namespace Kvl::Services
