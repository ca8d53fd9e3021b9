#include "Mavix/Core/WorkThenMain.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

using namespace Mavix::Core;

namespace {

constexpr int kTimeoutMs = 30000; // a guard against hangs, not a speed target

// Pumps the main queue until the condition holds; false if it never does.
template<typename Condition>
bool PumpUntil(Condition condition)
{
    QDeadlineTimer guard(kTimeoutMs);
    while (!condition()) {
        if (guard.hasExpired() || !Testing::drainMainQueue(kTimeoutMs))
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST(WorkThenMain, TheWorkRunsOnAWorkerAndItsResultReachesTheMainThread)
{
    std::atomic<bool> workedOnWorker{false};
    std::atomic<int> workers{0};
    bool deliveredOnMain = false;
    std::string delivered;
    ASSERT_TRUE(workThenMain(
        eQoSUserInitiated,
        [&] {
            workedOnWorker = !isMainThread() && isCurrentQueue(eQoSUserInitiated);
            ++workers;
            return std::string("figures");
        },
        [] { return true; },
        [&](std::string result) {
            deliveredOnMain = isMainThread();
            delivered = std::move(result);
        }));
    ASSERT_TRUE(PumpUntil([&] { return !delivered.empty(); }));
    EXPECT_TRUE(workedOnWorker);
    EXPECT_EQ(workers.load(), 1);
    EXPECT_TRUE(deliveredOnMain);
    EXPECT_EQ(delivered, "figures");
}

// A table of the main thread's answer: a result no longer current is dropped,
// with or without a value, and the current one is delivered once.
TEST(WorkThenMain, OnlyACurrentResultIsDelivered)
{
    for (const bool current : {true, false}) {
        std::atomic<bool> worked{false};
        int delivered = 0;
        bool asked = false;
        ASSERT_TRUE(workThenMain(
            eQoSBackground, [&] { worked = true; },
            [&] {
                asked = true;
                return current;
            },
            [&] { ++delivered; }));
        ASSERT_TRUE(PumpUntil([&] { return asked; }));
        ASSERT_TRUE(Testing::waitForIdle(eQoSBackground, kTimeoutMs));
        ASSERT_TRUE(Testing::drainMainQueue(kTimeoutMs));
        EXPECT_TRUE(worked);
        EXPECT_EQ(delivered, current ? 1 : 0) << current;
    }
}

// The result's owner may go while the work runs: the check is made on the
// main thread when the result arrives, not when the work was asked for.
TEST(WorkThenMain, AnOwnerGoneWhileTheWorkRanGetsNothing)
{
    auto owner = std::make_shared<int>(7);
    const std::weak_ptr<int> watched = owner;
    std::atomic<bool> release{false};
    std::atomic<bool> started{false};
    int delivered = 0;
    bool askedAfter = false;
    ASSERT_TRUE(workThenMain(
        eQoSUserInitiated,
        [&] {
            started = true;
            while (!release)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return 1;
        },
        [&, watched] {
            askedAfter = true;
            return !watched.expired();
        },
        [&](int value) { delivered += value; }));
    ASSERT_TRUE(PumpUntil([&] { return started.load(); }));
    owner.reset();
    release = true;
    ASSERT_TRUE(PumpUntil([&] { return askedAfter; }));
    EXPECT_EQ(delivered, 0);
}

TEST(WorkThenMain, AnUnknownQueueRefusesTheWork)
{
    bool ran = false;
    EXPECT_FALSE(workThenMain(
        EQualityOfService(99), [&] { ran = true; }, [] { return true; }, [] {}));
    EXPECT_FALSE(ran);
}

} // namespace
