// Shutdown is process-wide and final, hence a binary of its own.
#include "KernelTestLog.h"
#include "Mavix/Core/Dispatch.h"
#include "Mavix/Core/Kernel.h"

#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace Mavix::Core;

namespace {

constexpr int kTimeoutMs = 30000; // a guard against hangs, not a speed target

// Holds every job that waits on it until it opens.
class Gate {
public:
    void Wait()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The predicate covers spurious wake-ups and also a gate that was opened before the wait
        // began.
        m_changed.wait(lock, [this] { return m_open; });
    }
    void Open()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Set under the mutex, so a waiter cannot check the flag, miss the notification and
            // then sleep for good.
            m_open = true;
        }
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
};

// Has no time limit of its own: a condition that never comes true hangs the test.
template<typename Condition>
void SpinUntil(Condition condition)
{
    while (!condition())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST(ShutdownTest, RefusesNewWorkerJobsAndDropsUnstartedOnes)
{
    ASSERT_TRUE(KernelTestLog::Configure());
    constexpr size_t kQueuedEach = 5;
    // The test counts on each worker pool having this many threads. With fewer, the started count
    // below would never be reached; with more, the queued jobs could run.
    const int threadsEach = QThread::idealThreadCount();
    Gate gate;
    std::atomic<int> started{0};
    std::atomic<int> finished{0};
    std::atomic<int> queuedRan{0};

    // Occupy every thread of both pools, so that later jobs stay queued.
    for (EQualityOfService qos : {eQoSUserInitiated, eQoSBackground}) {
        for (int i = 0; i < threadsEach; ++i) {
            ASSERT_TRUE(dispatchAsync(
                [&] {
                    ++started;
                    gate.Wait();
                    ++finished;
                },
                qos));
        }
    }
    SpinUntil([&] { return started.load() == 2 * threadsEach; });
    for (EQualityOfService qos : {eQoSUserInitiated, eQoSBackground}) {
        for (size_t i = 0; i < kQueuedEach; ++i)
            ASSERT_TRUE(dispatchAsync([&] { ++queuedRan; }, qos));
    }
    // Starts as true, so the false expected later can only come from dispatchSync.
    bool syncCallerResult = true;
    std::thread syncCaller([&] { syncCallerResult = dispatchSync([&] { ++queuedRan; }, eQoSUserInitiated); });
    // Waits for the sixth pending job, the five queued ones plus the blocked sync call. Without
    // this wait, Shutdown might come first and the call would be refused on entry instead of
    // dropped from the queue.
    SpinUntil([&] { return Testing::pendingJobs(eQoSUserInitiated) == kQueuedEach + 1; });
    EXPECT_EQ(Testing::pendingJobs(eQoSBackground), kQueuedEach);

    // Running jobs may only finish once Shutdown has dropped the queued ones.
    std::thread opener([&] {
        // Shutdown does not return while jobs are running, so the gate has to be opened from
        // another thread. Empty queues are the sign that the unstarted jobs are gone.
        SpinUntil(
            [] { return Testing::pendingJobs(eQoSUserInitiated) == 0 && Testing::pendingJobs(eQoSBackground) == 0; });
        gate.Open();
    });
    Kernel::Instance().Shutdown();
    opener.join();
    syncCaller.join();

    EXPECT_EQ(finished.load(), 2 * threadsEach) << "Shutdown returned before the running jobs ended";
    EXPECT_EQ(queuedRan.load(), 0);
    EXPECT_FALSE(syncCallerResult);
    bool ranAfterShutdown = false;
    for (EQualityOfService qos : {eQoSUserInitiated, eQoSBackground}) {
        EXPECT_FALSE(dispatchAsync([&] { ranAfterShutdown = true; }, qos)) << int(qos);
        EXPECT_FALSE(dispatchSync([&] { ranAfterShutdown = true; }, qos)) << int(qos);
    }
    EXPECT_FALSE(ranAfterShutdown);

    bool mainJobRan = false;
    // Only the worker classes are closed by Shutdown; the main queue still accepts and delivers
    // jobs.
    EXPECT_TRUE(dispatchAsync([&] { mainJobRan = true; }, eQoSMain));
    ASSERT_TRUE(Testing::drainMainQueue(kTimeoutMs));
    EXPECT_TRUE(mainJobRan);

    Kernel::Instance().Shutdown();
    const QString log = KernelTestLog::Read();
    // Five queued jobs in each of two classes plus the sync call make 11.
    const QString dropLine = QStringLiteral("Shutdown: dropped %1 unstarted worker jobs").arg(2 * kQueuedEach + 1);
    EXPECT_TRUE(log.contains(dropLine)) << log.toStdString();
    EXPECT_EQ(log.count(QStringLiteral("Shutdown: dropped")), 1) << "the second Shutdown did something";
}

} // namespace
