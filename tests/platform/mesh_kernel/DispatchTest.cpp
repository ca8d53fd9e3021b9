/*
 * Checks on which thread, in which order and with which result dispatched jobs run, for the main
 * queue and two classes of worker threads. Each scenario is a plain function in a table, and a
 * single parameterised test calls them one by one. The scenarios must run on the main thread,
 * since they drain its queue themselves and compare it with the workers. Jobs capture locals by
 * reference, so a scenario has to wait for its jobs, by a drain, a future, a flag or a sync call,
 * before it returns.
 */
#include "Mavix/Core/Dispatch.h"

#include "KernelTestLog.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <atomic>
#include <chrono>
#include <climits>
#include <future>
#include <numeric>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace Mavix::Core;

namespace {

constexpr int kTimeoutMs = 30000; // a guard against hangs, not a speed target

// Sequence(3) gives 0, 1, 2. The count must not be negative, as the cast to size_t would turn it
// into a huge size.
std::vector<int> Sequence(int count)
{
    std::vector<int> values(static_cast<size_t>(count));
    std::iota(values.begin(), values.end(), 0);
    return values;
}

// Pumps the main queue until done is set; fails if it never is.
void PumpUntil(const std::atomic<bool>& done)
{
    // One deadline covers the whole loop. A single drain is not enough, because the queue may be
    // empty before the worker has posted its job.
    QDeadlineTimer guard(kTimeoutMs);
    while (!done.load()) {
        ASSERT_FALSE(guard.hasExpired()) << "the awaited job never finished";
        ASSERT_TRUE(Testing::drainMainQueue(kTimeoutMs));
        // Gives the worker time to get on instead of spinning on an empty queue.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void MainQueueKeepsOrderFromOneThread()
{
    constexpr int kJobs = 1000;
    // Needs no lock: the jobs run on this same thread, inside the drain.
    std::vector<int> order;
    for (int i = 0; i < kJobs; ++i)
        ASSERT_TRUE(dispatchAsync([&order, i] { order.push_back(i); }, eQoSMain));
    ASSERT_TRUE(Testing::drainMainQueue(kTimeoutMs));
    EXPECT_EQ(order, Sequence(kJobs));
}

void MainQueueKeepsEachPostersOrderFromEightThreads()
{
    constexpr int kPosters = 8;
    constexpr int kJobsEach = 500;
    // One list per poster, as only the order within a poster is promised; jobs of different
    // posters may mix freely. The lists are filled by main queue jobs alone, while accepted is
    // counted on the posting threads and so is atomic.
    std::vector<std::vector<int>> seen(kPosters);
    std::atomic<int> accepted{0};
    bool allOnMain = true;
    std::vector<std::thread> posters;
    for (int poster = 0; poster < kPosters; ++poster) {
        // The poster's number is captured by value, because the loop variable moves on while the
        // thread runs.
        posters.emplace_back([&, poster] {
            for (int i = 0; i < kJobsEach; ++i) {
                const bool ok = dispatchAsync(
                    [&, poster, i] {
                        seen[static_cast<size_t>(poster)].push_back(i);
                        allOnMain = allOnMain && isMainThread();
                    },
                    eQoSMain);
                accepted += ok ? 1 : 0;
            }
        });
    }
    // Joining comes before the drain; otherwise the drain could find the queue empty while a
    // thread still has jobs to post.
    for (std::thread& poster : posters)
        poster.join();
    ASSERT_TRUE(Testing::drainMainQueue(kTimeoutMs));
    EXPECT_EQ(accepted.load(), kPosters * kJobsEach);
    EXPECT_TRUE(allOnMain);
    for (int poster = 0; poster < kPosters; ++poster)
        EXPECT_EQ(seen[static_cast<size_t>(poster)], Sequence(kJobsEach)) << "poster " << poster;
}

// The flag is set only after dispatchAsync has returned. A job run inside the call would read
// false, a queued one reads true.
void MainAsyncNeverRunsInline()
{
    bool postedAfterCall = false;
    bool jobSawFlag = false;
    ASSERT_TRUE(dispatchAsync([&] { jobSawFlag = postedAfterCall; }, eQoSMain));
    postedAfterCall = true;
    EXPECT_EQ(Testing::pendingJobs(eQoSMain), 1u);
    ASSERT_TRUE(Testing::drainMainQueue(kTimeoutMs));
    EXPECT_TRUE(jobSawFlag);
    EXPECT_EQ(Testing::pendingJobs(eQoSMain), 0u);
}

void WorkerAsyncRunsOnANamedThreadOfItsPool()
{
    for (EQualityOfService qos : {eQoSUserInitiated, eQoSBackground}) {
        // These values are taken inside the job, since they describe the thread that asks.
        struct Seen {
            QThread* thread;
            QString name;
            bool onOwnQueue;
            bool onOtherQueues;
        };
        std::promise<Seen> seen;
        const EQualityOfService other = qos == eQoSUserInitiated ? eQoSBackground : eQoSUserInitiated;
        ASSERT_TRUE(dispatchAsync(
            [&] {
                seen.set_value({QThread::currentThread(), QThread::currentThread()->objectName(), isCurrentQueue(qos),
                                isMainThread() || isCurrentQueue(eQoSMain) || isCurrentQueue(other)});
            },
            qos));
        const Seen result = seen.get_future().get();
        EXPECT_NE(result.thread, QThread::currentThread());
        EXPECT_TRUE(result.onOwnQueue);
        EXPECT_FALSE(result.onOtherQueues);
        // The thread's name holds the number of its class and a counter that starts at 1 without
        // leading zeros, so an ending of "-1" or "-12" fits, but "-0" does not.
        const QRegularExpression expectedName(QStringLiteral("^mvx-qos%1-[1-9][0-9]*$").arg(int(qos)));
        EXPECT_TRUE(expectedName.match(result.name).hasMatch()) << result.name.toStdString();
        // The future can be ready while set_value is still finishing in the job. Waiting for idle
        // keeps the promise alive until the job is done with it.
        ASSERT_TRUE(Testing::waitForIdle(qos, kTimeoutMs));
    }
}

#ifdef __linux__
// The calling thread's nice value, field 19 of its stat line; the name in
// field 2 may hold blanks, so counting starts after its last ')'.
int NiceOfThisThread()
{
    QFile stat(QStringLiteral("/proc/thread-self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return INT_MIN;
    const QByteArray line = stat.readAll();
    // The step of 2 skips the ')' and the blank after it, so the first element is field 3 and
    // field 19 has index 19 - 3 = 16. INT_MIN marks a failed read, as nice values run from -20 to
    // 19.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 16 ? fields[16].toInt() : INT_MIN;
}

// A load spread over every core must leave the GUI thread its turn: the
// pools' threads run below it, and so do the threads they start.
void PoolThreadsRunBelowTheMainThread()
{
    const int mainNice = NiceOfThisThread();
    ASSERT_NE(mainNice, INT_MIN);
    // Started with the lowest priority (nice 19), no thread can run below it.
    if (mainNice >= 19)
        GTEST_SKIP() << "the process runs at the lowest priority already";
    for (EQualityOfService qos : {eQoSUserInitiated, eQoSBackground}) {
        std::promise<std::pair<int, int>> seen;
        ASSERT_TRUE(dispatchAsync(
            [&] {
                int started = INT_MIN;
                // Linux threads inherit the nice value of the thread that starts them. The join
                // makes the result ready before it is read.
                std::thread([&] { started = NiceOfThisThread(); }).join();
                seen.set_value({NiceOfThisThread(), started});
            },
            qos));
        const auto [poolNice, startedNice] = seen.get_future().get();
        // A larger nice value means a lower priority. This check also catches failed reads, where
        // both values would be INT_MIN and pass the equality below.
        EXPECT_GT(poolNice, mainNice) << "quality of service " << int(qos);
        EXPECT_EQ(startedNice, poolNice) << "quality of service " << int(qos);
        // The nice value belongs to the single thread on Linux, so lowering a pool thread must
        // leave the main thread's value as it was.
        EXPECT_EQ(NiceOfThisThread(), mainNice);
        ASSERT_TRUE(Testing::waitForIdle(qos, kTimeoutMs));
    }
}
#endif

// A job is queued first, to show that a sync call on the main thread runs at once and neither
// waits for the queue nor empties it.
void MainSyncOnMainRunsInline()
{
    bool queuedRan = false;
    ASSERT_TRUE(dispatchAsync([&] { queuedRan = true; }, eQoSMain));
    bool ranInline = false;
    // Starts as true, so the check below fails if the sync job never stores what it saw.
    bool queuedRanFirst = true;
    EXPECT_TRUE(isMainThread());
    EXPECT_TRUE(isCurrentQueue(eQoSMain));
    EXPECT_TRUE(dispatchSync(
        [&] {
            ranInline = true;
            queuedRanFirst = queuedRan;
        },
        eQoSMain));
    EXPECT_TRUE(ranInline);
    EXPECT_FALSE(queuedRanFirst);
    ASSERT_TRUE(Testing::drainMainQueue(kTimeoutMs));
    EXPECT_TRUE(queuedRan);
}

void MainSyncFromWorkerWaitsWhileTheLoopTurns()
{
    std::atomic<bool> mainJobRan{false};
    std::atomic<bool> workerDone{false};
    // Plain variables suffice here: the worker writes them before it sets workerDone, and the main
    // thread reads them only after it has seen that flag.
    bool ranOnMain = false;
    bool syncResult = false;
    bool returnedAfterJob = false;
    ASSERT_TRUE(dispatchAsync(
        [&] {
            syncResult = dispatchSync(
                [&] {
                    ranOnMain = isMainThread();
                    mainJobRan = true;
                },
                eQoSMain);
            returnedAfterJob = mainJobRan.load();
            workerDone = true;
        },
        eQoSUserInitiated));
    // The worker is blocked until the main thread runs its job, so this thread has to keep
    // pumping; waiting on a future here would leave both stuck.
    PumpUntil(workerDone);
    EXPECT_TRUE(syncResult);
    EXPECT_TRUE(ranOnMain);
    EXPECT_TRUE(returnedAfterJob);
}

// A job that sync-dispatches to its own class runs the inner job on the same thread. The trace
// must therefore nest, with "leave 3" before "leave 2"; the outer call blocks this thread, so the
// vectors need no lock.
void WorkerSyncToOwnClassRunsInlineThreeDeep()
{
    for (EQualityOfService qos : {eQoSUserInitiated, eQoSBackground}) {
        std::vector<std::string> trace;
        std::vector<std::thread::id> threads;
        std::function<void(int)> nest = [&](int depth) {
            trace.push_back("enter " + std::to_string(depth));
            threads.push_back(std::this_thread::get_id());
            if (depth < 3) {
                EXPECT_TRUE(dispatchSync([&nest, depth] { nest(depth + 1); }, qos));
            }
            trace.push_back("leave " + std::to_string(depth));
        };
        ASSERT_TRUE(dispatchSync([&] { nest(1); }, qos));
        const std::vector<std::string> expected = {"enter 1", "enter 2", "enter 3", "leave 3", "leave 2", "leave 1"};
        EXPECT_EQ(trace, expected);
        ASSERT_EQ(threads.size(), 3u);
        // The outermost call comes from the main thread and does move to a worker; only the inner
        // two stay where they are.
        EXPECT_NE(threads[0], std::this_thread::get_id());
        EXPECT_EQ(threads[1], threads[0]);
        EXPECT_EQ(threads[2], threads[0]);
    }
}

void ThrowingJobIsLoggedAndTheQueueGoesOn()
{
    ASSERT_TRUE(KernelTestLog::Configure());
    bool laterJobRan = false;
    ASSERT_TRUE(dispatchAsync([] { throw std::runtime_error("main queue failure"); }, eQoSMain));
    ASSERT_TRUE(dispatchAsync([&] { laterJobRan = true; }, eQoSMain));
    ASSERT_TRUE(Testing::drainMainQueue(kTimeoutMs));
    EXPECT_TRUE(laterJobRan);

    // A sync call reports a throwing job by returning false, on a worker and inline on the main
    // thread alike; the exception does not reach the caller.
    EXPECT_FALSE(dispatchSync([] { throw std::runtime_error("worker failure"); }, eQoSBackground));
    // An int carries no message, which leads to the "unknown exception" text in the log.
    EXPECT_FALSE(dispatchSync([] { throw 7; }, eQoSMain));
    EXPECT_TRUE(dispatchSync([] {}, eQoSBackground));

    const QString log = KernelTestLog::Read();
    EXPECT_TRUE(log.contains(QStringLiteral("Dispatched job threw: main queue failure"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Dispatched job threw: worker failure")));
    EXPECT_TRUE(log.contains(QStringLiteral("Dispatched job threw: unknown exception")));
}

void EmptyJobsAndUnknownClassesAreRefused()
{
    const auto unknownClass = static_cast<EQualityOfService>(3);
    for (EQualityOfService qos : {eQoSMain, eQoSUserInitiated, eQoSBackground}) {
        EXPECT_FALSE(dispatchAsync({}, qos)) << int(qos);
        EXPECT_FALSE(dispatchSync({}, qos)) << int(qos);
    }
    bool ran = false;
    EXPECT_FALSE(dispatchAsync([&] { ran = true; }, unknownClass));
    EXPECT_FALSE(dispatchSync([&] { ran = true; }, unknownClass));
    EXPECT_FALSE(isCurrentQueue(unknownClass));
    // Gives a job that was queued in spite of the refusal the chance to run and set the flag.
    EXPECT_TRUE(Testing::drainMainQueue(kTimeoutMs));
    EXPECT_FALSE(ran);
}

struct DispatchCase {
    const char* name;
    void (*scenario)();
};

// A scenario runs only if it is listed here. The Linux entry needs the same guard as its function,
// which does not exist elsewhere.
const DispatchCase kDispatchCases[] = {
    {"MainQueueKeepsOrderFromOneThread", &MainQueueKeepsOrderFromOneThread},
    {"MainQueueKeepsEachPostersOrderFromEightThreads", &MainQueueKeepsEachPostersOrderFromEightThreads},
    {"MainAsyncNeverRunsInline", &MainAsyncNeverRunsInline},
    {"WorkerAsyncRunsOnANamedThreadOfItsPool", &WorkerAsyncRunsOnANamedThreadOfItsPool},
    {"MainSyncOnMainRunsInline", &MainSyncOnMainRunsInline},
    {"MainSyncFromWorkerWaitsWhileTheLoopTurns", &MainSyncFromWorkerWaitsWhileTheLoopTurns},
    {"WorkerSyncToOwnClassRunsInlineThreeDeep", &WorkerSyncToOwnClassRunsInlineThreeDeep},
    {"ThrowingJobIsLoggedAndTheQueueGoesOn", &ThrowingJobIsLoggedAndTheQueueGoesOn},
    {"EmptyJobsAndUnknownClassesAreRefused", &EmptyJobsAndUnknownClassesAreRefused},
#ifdef __linux__
    {"PoolThreadsRunBelowTheMainThread", &PoolThreadsRunBelowTheMainThread},
#endif
};

class DispatchTest : public ::testing::TestWithParam<DispatchCase> {
protected:
    void TearDown() override
    {
        // No case may leave work behind for the next one.
        EXPECT_TRUE(Testing::drainMainQueue(kTimeoutMs));
        EXPECT_TRUE(Testing::waitForIdle(eQoSUserInitiated, kTimeoutMs));
        EXPECT_TRUE(Testing::waitForIdle(eQoSBackground, kTimeoutMs));
    }
};

TEST_P(DispatchTest, Behaves)
{
    GetParam().scenario();
}

INSTANTIATE_TEST_SUITE_P(Cases, DispatchTest, ::testing::ValuesIn(kDispatchCases),
                         [](const ::testing::TestParamInfo<DispatchCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
