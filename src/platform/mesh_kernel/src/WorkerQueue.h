#pragma once

#include "Mavix/Core/EQualityOfService.h"

#include <QDeadlineTimer>
#include <QThreadPool>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>

namespace Mavix::Core {

class SyncCompletion;
class WorkerJob;

// A worker class: a pool of idealThreadCount threads (idle ones expire after
// 30 s) named "mvx-qos<class>-<n>". Jobs start in posting order and run
// concurrently.
class WorkerQueue {
public:
    explicit WorkerQueue(EQualityOfService qos);
    ~WorkerQueue();

    // False once the queue stopped accepting. A given completion is finished
    // when the job ran or was dropped.
    bool Post(std::function<void()> job, std::shared_ptr<SyncCompletion> completion);

    bool IsAccepting() const;
    // True on a thread of this pool while it runs one of its jobs.
    bool IsCurrent() const;
    size_t Pending() const;
    // Until no job is queued or running. Does not touch the pool's threads.
    bool WaitForIdle(QDeadlineTimer deadline);

    // Refuses further jobs and drops the unstarted ones; returns how many were dropped.
    size_t StopAccepting();

private:
    friend class WorkerJob;

    // Once per pool thread: its name, and a priority below the GUI thread's.
    void PrepareCurrentThread();
    void JobCreated();
    void JobDestroyed();

    const EQualityOfService m_qos;
    std::atomic<size_t> m_pending{0};
    std::atomic<size_t> m_dropped{0};
    std::atomic<int> m_threadsNamed{0};
    std::mutex m_idleMutex;
    std::condition_variable m_idleChanged;
    size_t m_outstanding = 0; // queued or running jobs
    mutable std::mutex m_mutex;
    bool m_accepting = true;
    QThreadPool m_pool;
};

} // namespace Mavix::Core
