/*
 * Routes a job to the main queue or one of two worker queues by its quality of service and returns
 * false when the queue refuses it. Async posts and returns. Sync runs the job inline when the
 * caller is already on the target queue; otherwise it posts the job with a shared completion and
 * blocks until that is finished, whether the job ran or was dropped.
 */
#include "Dispatcher.h"

#include "GuardedJob.h"
#include "SyncCompletion.h"

#include <memory>

namespace Mavix::Core {

Dispatcher& Dispatcher::Instance()
{
    static Dispatcher* const instance = new Dispatcher;
    return *instance;
}

Dispatcher::Dispatcher() : m_userInitiated(eQoSUserInitiated), m_background(eQoSBackground) {}

bool Dispatcher::Async(std::function<void()> job, EQualityOfService qos)
{
    if (!job)
        return false;
    if (qos == eQoSMain)
        return m_main.Post(std::move(job), nullptr);
    WorkerQueue* worker = Worker(qos);
    return worker != nullptr && worker->Post(std::move(job), nullptr);
}

bool Dispatcher::Sync(std::function<void()> job, EQualityOfService qos)
{
    if (!job)
        return false;
    if (qos == eQoSMain)
        return SyncOnMain(std::move(job));
    WorkerQueue* worker = Worker(qos);
    return worker != nullptr && SyncOnWorker(std::move(job), *worker);
}

bool Dispatcher::SyncOnMain(std::function<void()> job)
{
    // Only a first look: the application may go away before Post, which checks again under its own
    // lock.
    switch (m_main.State()) {
    case MainQueue::EState::eApplicationGone: return false;
    case MainQueue::EState::eNoApplication:
        // Nothing could ever run a held job while this caller waits for it.
        return RunGuardedJob(job);
    case MainQueue::EState::eRunning: break;
    }
    // The main thread must not wait for its own event loop, which could not deliver the job
    // meanwhile.
    if (m_main.IsMainThread())
        return RunGuardedJob(job);
    auto completion = std::make_shared<SyncCompletion>();
    if (!m_main.Post(std::move(job), completion))
        return false;
    return completion->Wait();
}

bool Dispatcher::SyncOnWorker(std::function<void()> job, WorkerQueue& worker)
{
    // Checked before the inline case, so a nested call is refused too once shutdown has begun.
    if (!worker.IsAccepting())
        return false;
    // Nested calls from the pool's own jobs run inline: posting would tie up a
    // second thread, and deadlock once every thread of the pool waits.
    if (worker.IsCurrent())
        return RunGuardedJob(job);
    auto completion = std::make_shared<SyncCompletion>();
    if (!worker.Post(std::move(job), completion))
        return false;
    return completion->Wait();
}

bool Dispatcher::IsMainThread() const
{
    return m_main.IsMainThread();
}

bool Dispatcher::IsCurrentQueue(EQualityOfService qos) const
{
    if (qos == eQoSMain)
        return m_main.IsMainThread();
    const WorkerQueue* worker = Worker(qos);
    return worker != nullptr && worker->IsCurrent();
}

bool Dispatcher::DrainMainQueue(QDeadlineTimer deadline)
{
    return m_main.Drain(deadline);
}

bool Dispatcher::WaitForIdle(EQualityOfService qos, QDeadlineTimer deadline)
{
    // On the main thread the jobs must be run here, as sleeping would block the loop that runs
    // them.
    if (qos == eQoSMain)
        return m_main.IsMainThread() ? m_main.Drain(deadline) : m_main.WaitUntilEmpty(deadline);
    WorkerQueue* worker = Worker(qos);
    return worker != nullptr && worker->WaitForIdle(deadline);
}

size_t Dispatcher::Pending(EQualityOfService qos) const
{
    if (qos == eQoSMain)
        return m_main.Pending();
    const WorkerQueue* worker = Worker(qos);
    return worker != nullptr ? worker->Pending() : 0;
}

MainQueue& Dispatcher::Main()
{
    return m_main;
}

Dispatcher::WorkerShutdown Dispatcher::ShutdownWorkers(QDeadlineTimer deadline)
{
    WorkerShutdown result;
    // Both stop accepting first, so that a running job cannot move work to the other.
    result.droppedJobs += m_userInitiated.StopAccepting();
    result.droppedJobs += m_background.StopAccepting();
    // Both waits share one deadline: if the first uses 3000 of 5000 ms, the second has 2000 left.
    result.idle = m_userInitiated.WaitForIdle(deadline);
    // The wait stands on the left so that it happens even when the first one timed out.
    result.idle = m_background.WaitForIdle(deadline) && result.idle;
    return result;
}

WorkerQueue* Dispatcher::Worker(EQualityOfService qos)
{
    switch (qos) {
    case eQoSUserInitiated: return &m_userInitiated;
    case eQoSBackground: return &m_background;
    case eQoSMain: break;
    }
    // No worker queue for this value; callers turn null into false, or into 0 in Pending.
    return nullptr;
}

const WorkerQueue* Dispatcher::Worker(EQualityOfService qos) const
{
    return const_cast<Dispatcher*>(this)->Worker(qos);
}

} // namespace Mavix::Core
