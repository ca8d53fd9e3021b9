#include "TaskJob.h"

#include <QThreadPool>

#include <chrono>
#include <utility>

namespace Kvl::Services {

TaskJob::TaskJob(Work work, bool skipWhenCanceled) : work(std::move(work)), skipWhenCanceled(skipWhenCanceled)
{
    setAutoDelete(false);
}

TaskJob::~TaskJob()
{
    // The pool may still hold the runnable; it must not run after this.
    CancelAndWait(-1);
}

QFuture<QVariant> TaskJob::Future()
{
    return QFuture<QVariant>(this);
}

QFuture<QVariant> TaskJob::Start()
{
    if (started)
        return Future();
    started = true;
    setRunnable(this);
    reportStarted();
    QFuture<QVariant> future = Future();
    QThreadPool::globalInstance()->start(this, 0);
    return future;
}

bool TaskJob::CancelAndWait(int timeoutMs)
{
    if (!started)
        return true;
    cancel();
    // A job still queued is taken off the pool and ended here instead.
    if (QThreadPool::globalInstance()->tryTake(this)) {
        reportFinished();
        MarkEnded();
        return true;
    }
    std::unique_lock<std::mutex> locker(endMutex);
    if (timeoutMs < 0) {
        endCondition.wait(locker, [this] { return ended; });
        return true;
    }
    return endCondition.wait_for(locker, std::chrono::milliseconds(timeoutMs), [this] { return ended; });
}

void TaskJob::MarkEnded()
{
    std::lock_guard<std::mutex> locker(endMutex);
    ended = true;
    endCondition.notify_all();
}

void TaskJob::run()
{
    // A task may wait for hours: while it runs it does not count against the
    // pool's threads, so other tasks and pool work never queue behind it.
    QThreadPool::globalInstance()->releaseThread();
    if (!(skipWhenCanceled && isCanceled()))
        work(*this);
    QThreadPool::globalInstance()->reserveThread();
    reportFinished();
    MarkEnded();
}

} // namespace Kvl::Services
