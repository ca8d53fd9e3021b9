#include "WorkerQueue.h"

#include "GuardedJob.h"
#include "SyncCompletion.h"

#include <Kvl/Platform/ProcessInfo.h>

#include <QRunnable>
#include <QString>
#include <QThread>

#include <chrono>

namespace Mavix::Core {
namespace {

constexpr int kIdleThreadExpiryMs = 30000;

// The queue whose job the current thread runs, if any.
thread_local const WorkerQueue* tCurrentQueue = nullptr;
thread_local bool tThreadNamed = false;

} // namespace

// One queued job. Counted as pending until it starts; when the pool deletes it
// unstarted it counts as dropped and a waiting caller is told it did not run.
class WorkerJob final : public QRunnable {
public:
    WorkerJob(WorkerQueue& queue, std::function<void()> job, std::shared_ptr<SyncCompletion> completion)
        : m_queue(queue), m_job(std::move(job)), m_completion(std::move(completion))
    {
        ++m_queue.m_pending;
        m_queue.JobCreated();
    }

    ~WorkerJob() override
    {
        if (!m_started) {
            --m_queue.m_pending;
            ++m_queue.m_dropped;
            if (m_completion)
                m_completion->Finish(false);
        }
        m_queue.JobDestroyed();
    }

    void run() override
    {
        m_started = true;
        --m_queue.m_pending;
        m_queue.PrepareCurrentThread();
        const WorkerQueue* previous = tCurrentQueue;
        tCurrentQueue = &m_queue;
        const bool ran = RunGuardedJob(m_job);
        tCurrentQueue = previous;
        if (m_completion)
            m_completion->Finish(ran);
    }

private:
    WorkerQueue& m_queue;
    std::function<void()> m_job;
    std::shared_ptr<SyncCompletion> m_completion;
    bool m_started = false;
};

WorkerQueue::WorkerQueue(EQualityOfService qos) : m_qos(qos)
{
    m_pool.setObjectName(QStringLiteral("mvx-qos%1").arg(static_cast<int>(qos)));
    m_pool.setMaxThreadCount(QThread::idealThreadCount());
    m_pool.setExpiryTimeout(kIdleThreadExpiryMs);
}

WorkerQueue::~WorkerQueue()
{
    StopAccepting();
    m_pool.waitForDone();
}

void WorkerQueue::JobCreated()
{
    std::lock_guard<std::mutex> lock(m_idleMutex);
    ++m_outstanding;
}

void WorkerQueue::JobDestroyed()
{
    std::lock_guard<std::mutex> lock(m_idleMutex);
    if (--m_outstanding == 0)
        m_idleChanged.notify_all();
}

bool WorkerQueue::Post(std::function<void()> job, std::shared_ptr<SyncCompletion> completion)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_accepting)
        return false;
    m_pool.start(new WorkerJob(*this, std::move(job), std::move(completion)));
    return true;
}

bool WorkerQueue::IsAccepting() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_accepting;
}

bool WorkerQueue::IsCurrent() const
{
    return tCurrentQueue == this;
}

size_t WorkerQueue::Pending() const
{
    return m_pending.load();
}

bool WorkerQueue::WaitForIdle(QDeadlineTimer deadline)
{
    // A pool thread waiting for its own pool would wait for itself.
    if (IsCurrent())
        return false;
    std::unique_lock<std::mutex> lock(m_idleMutex);
    const auto idle = [this] { return m_outstanding == 0; };
    if (deadline.isForever()) {
        m_idleChanged.wait(lock, idle);
        return true;
    }
    return m_idleChanged.wait_for(lock, std::chrono::milliseconds(deadline.remainingTime()), idle);
}

size_t WorkerQueue::StopAccepting()
{
    // Under the lock, so that a refused Post proves the queue is already cleared.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_accepting)
        return 0;
    m_accepting = false;
    const size_t droppedBefore = m_dropped.load();
    m_pool.clear();
    return m_dropped.load() - droppedBefore;
}

void WorkerQueue::PrepareCurrentThread()
{
    // Pool threads serve one pool for their whole life: named and lowered once.
    if (tThreadNamed)
        return;
    tThreadNamed = true;
    const int number = ++m_threadsNamed;
    QThread::currentThread()->setObjectName(QStringLiteral("mvx-qos%1-%2").arg(static_cast<int>(m_qos)).arg(number));
    // A load or a check spreads over every core; below the GUI thread, the
    // pool's threads (and those they start) leave it its turn at once.
    Kvl::Platform::LowerCurrentThreadPriority();
}

} // namespace Mavix::Core
