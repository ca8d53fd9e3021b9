#pragma once

#include "MainQueue.h"
#include "Mavix/Core/EQualityOfService.h"
#include "WorkerQueue.h"

#include <QDeadlineTimer>

#include <cstddef>
#include <functional>

namespace Mavix::Core {

// The three queues of the kernel and the rules of dispatchAsync/dispatchSync.
// One per process; it lives until the process ends, because jobs and late
// static destructors may still dispatch while the process winds down.
class Dispatcher {
public:
    static Dispatcher& Instance();

    bool Async(std::function<void()> job, EQualityOfService qos);
    bool Sync(std::function<void()> job, EQualityOfService qos);
    bool IsMainThread() const;
    bool IsCurrentQueue(EQualityOfService qos) const;

    bool DrainMainQueue(QDeadlineTimer deadline);
    bool WaitForIdle(EQualityOfService qos, QDeadlineTimer deadline);
    size_t Pending(EQualityOfService qos) const;

    MainQueue& Main();

    struct WorkerShutdown {
        size_t droppedJobs = 0;
        bool idle = true; // every running job finished in time
    };
    // Stops both worker classes, drops their unstarted jobs and waits for running ones.
    WorkerShutdown ShutdownWorkers(QDeadlineTimer deadline);

private:
    Dispatcher();

    WorkerQueue* Worker(EQualityOfService qos);
    const WorkerQueue* Worker(EQualityOfService qos) const;
    bool SyncOnMain(std::function<void()> job);
    bool SyncOnWorker(std::function<void()> job, WorkerQueue& worker);

    MainQueue m_main;
    WorkerQueue m_userInitiated;
    WorkerQueue m_background;
};

} // namespace Mavix::Core
