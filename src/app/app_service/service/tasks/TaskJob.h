#pragma once

#include "kvl_app_service_export.h"

#include <QFuture>
#include <QFutureInterface>
#include <QRunnable>
#include <QVariant>

#include <condition_variable>
#include <functional>
#include <mutex>

namespace Kvl::Services {

// The thread-pool job of a concrete task: a future interface of QVariant
// results joined with a runnable that the pool does not delete (the job
// belongs to its task). A running job gives its slot in the pool back, so
// long jobs never hold up the pool's other work. The work reports results and progress on the job
// itself and checks isCanceled() at its own points.
class KVL_APP_SERVICE_EXPORT TaskJob : public QRunnable, public QFutureInterface<QVariant> {
public:
    using Work = std::function<void(TaskJob& job)>;

    // skipWhenCanceled: a job cancelled before it runs does not call the work.
    explicit TaskJob(Work work, bool skipWhenCanceled = false);
    ~TaskJob() override;
    TaskJob(const TaskJob&) = delete;
    TaskJob& operator=(const TaskJob&) = delete;

    // A new future on the job; not started until Start.
    QFuture<QVariant> Future();
    // Reports the future started before the job is queued on the global pool
    // with priority 0; a second call only returns the future.
    QFuture<QVariant> Start();
    // Cancels the future and waits until a started job has ended; true when
    // it ended within timeoutMs (negative: no limit).
    bool CancelAndWait(int timeoutMs);

    void run() override;

private:
    Work work;
    bool skipWhenCanceled;
    bool started = false;
    // Set as the last thing run does; what CancelAndWait waits for.
    std::mutex endMutex;
    std::condition_variable endCondition;
    bool ended = false;

    void MarkEnded();
};

} // namespace Kvl::Services
