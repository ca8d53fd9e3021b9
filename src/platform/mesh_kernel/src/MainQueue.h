#pragma once

#include <QDeadlineTimer>

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QObject;
class QThread;

namespace Mavix::Core {

class SyncCompletion;
class MainQueueJob;

// Class 0: jobs are events posted to one receiver on the application's thread,
// so they run first in first out for every poster. Before the application
// object exists jobs are held; once it is destroyed the queue refuses jobs.
class MainQueue {
public:
    enum class EState { eNoApplication, eRunning, eApplicationGone };

    MainQueue();
    ~MainQueue();

    // False when the application object is gone. A given completion is
    // finished when the job ran or was dropped.
    bool Post(std::function<void()> job, std::shared_ptr<SyncCompletion> completion);

    EState State() const;
    bool IsMainThread() const;
    size_t Pending() const;

    // Main thread only: runs jobs until none is pending.
    bool Drain(QDeadlineTimer deadline);
    // Any other thread: waits until the main thread ran every pending job.
    bool WaitUntilEmpty(QDeadlineTimer deadline) const;

    // Called as the application object is built and destroyed.
    void AttachToApplication();
    void DetachFromApplication();

private:
    friend class MainQueueJob;

    mutable std::mutex m_mutex;
    EState m_state = EState::eNoApplication;
    QObject* m_receiver = nullptr;
    std::atomic<QThread*> m_mainThread{nullptr};
    std::atomic<size_t> m_pending{0}; // before m_held: held jobs uncount themselves
    std::vector<std::unique_ptr<MainQueueJob>> m_held;
};

} // namespace Mavix::Core
