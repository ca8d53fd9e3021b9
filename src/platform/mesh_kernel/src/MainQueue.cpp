/*
 * Runs jobs on the application's thread by wrapping each in a Qt event for one receiver object.
 * Post holds the event, posts it or refuses it, depending on whether the application object is
 * still to come, present or gone. Attaching posts the held events, and detaching deletes the
 * receiver with whatever was not delivered. An atomic count of unstarted jobs lets callers watch
 * the queue without taking its lock.
 */
#include "MainQueue.h"

#include "GuardedJob.h"
#include "SyncCompletion.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QThread>

#include <thread>

namespace Mavix::Core {
namespace {

QEvent::Type JobEventType()
{
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

} // namespace

// One queued job. Counted as pending from creation until it starts; when Qt or
// the queue deletes it unstarted, a waiting caller is told it did not run.
class MainQueueJob final : public QEvent {
public:
    MainQueueJob(MainQueue& queue, std::function<void()> job, std::shared_ptr<SyncCompletion> completion)
        : QEvent(JobEventType()), m_queue(queue), m_job(std::move(job)), m_completion(std::move(completion))
    {
        // Counted before the event is posted, so the count cannot drop below zero if the job
        // starts at once.
        ++m_queue.m_pending;
    }

    ~MainQueueJob() override
    {
        if (m_started)
            return;
        --m_queue.m_pending;
        if (m_completion)
            m_completion->Finish(false);
    }

    void Run()
    {
        // Qt deletes the event after delivery; the flag keeps the destructor from uncounting and
        // finishing it a second time.
        m_started = true;
        // Uncounted before it runs, so that a job which drains the queue does not wait for itself.
        --m_queue.m_pending;
        const bool ran = RunGuardedJob(m_job);
        if (m_completion)
            m_completion->Finish(ran);
    }

private:
    MainQueue& m_queue;
    std::function<void()> m_job;
    std::shared_ptr<SyncCompletion> m_completion;
    bool m_started = false;
};

namespace {

class MainQueueReceiver final : public QObject {
protected:
    void customEvent(QEvent* event) override
    {
        if (event->type() == JobEventType())
            static_cast<MainQueueJob*>(event)->Run();
    }
};

} // namespace

MainQueue::MainQueue() = default;

MainQueue::~MainQueue()
{
    DetachFromApplication();
}

bool MainQueue::Post(std::function<void()> job, std::shared_ptr<SyncCompletion> completion)
{
    // Held through the post, so detaching cannot delete the receiver in between and held jobs keep
    // their place ahead of new ones.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_state == EState::eApplicationGone)
        return false;
    auto event = std::make_unique<MainQueueJob>(*this, std::move(job), std::move(completion));
    if (m_state == EState::eNoApplication)
        m_held.push_back(std::move(event));
    else
        QCoreApplication::postEvent(m_receiver, event.release());
    return true;
}

MainQueue::EState MainQueue::State() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_state;
}

bool MainQueue::IsMainThread() const
{
    QThread* mainThread = m_mainThread.load();
    return mainThread != nullptr && mainThread == QThread::currentThread();
}

size_t MainQueue::Pending() const
{
    return m_pending.load();
}

bool MainQueue::Drain(QDeadlineTimer deadline)
{
    if (!IsMainThread())
        return false;
    while (Pending() > 0) {
        QCoreApplication::sendPostedEvents(nullptr, JobEventType());
        if (Pending() == 0)
            break;
        // Tested after a pass, so even an expired deadline lets the queued jobs run once.
        if (deadline.hasExpired())
            return false;
        // A job counted but not yet posted, or posted during the pass above.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

bool MainQueue::WaitUntilEmpty(QDeadlineTimer deadline) const
{
    while (Pending() > 0) {
        // Without a running application nothing empties the queue, so there is no point in waiting
        // on; the count is read again in case it has just reached zero.
        if (deadline.hasExpired() || State() != EState::eRunning)
            return Pending() == 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void MainQueue::AttachToApplication()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_state == EState::eRunning)
        return;
    m_receiver = new MainQueueReceiver;
    // The caller may be on another thread than the application's, and events are delivered on the
    // receiver's thread.
    if (m_receiver->thread() != application->thread())
        m_receiver->moveToThread(application->thread());
    m_mainThread = application->thread();
    m_state = EState::eRunning;
    // postEvent takes ownership, so the clear below finds only null pointers.
    for (auto& held : m_held)
        QCoreApplication::postEvent(m_receiver, held.release());
    m_held.clear();
}

void MainQueue::DetachFromApplication()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_state != EState::eRunning)
        return;
    m_state = EState::eApplicationGone;
    m_mainThread = nullptr;
    // Deleting the receiver deletes its undelivered jobs, which wakes their waiters.
    delete m_receiver;
    m_receiver = nullptr;
}

} // namespace Mavix::Core
