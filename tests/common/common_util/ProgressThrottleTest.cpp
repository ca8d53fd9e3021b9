/*
 * Checks that ProgressThrottle turns a stream of fractions into whole percents that only rise and
 * are spaced by an interval. The single-threaded tests inject a hand-set clock, so that timing is
 * exact and nothing sleeps; the racing test uses no injected clock and judges the collected values
 * after the threads have ended.
 */
#include <common_util/ProgressThrottle.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

using Kvl::Utilities::ProgressThrottle;

namespace {

// A plain, unsynchronized variable: it is fit for the tests that run on one thread, and the racing
// test does not use TestClock.
int64_t g_nowMs = 0;

int64_t TestClock()
{
    return g_nowMs;
}

struct Report {
    int64_t atMs;
    double fraction;
    int expected; // -1: dropped
};

class ProgressThrottleTest : public ::testing::Test {
protected:
    // Every test starts from the same time, whatever the one before left in the clock.
    void SetUp() override { g_nowMs = 1000; }
};

} // namespace

TEST_F(ProgressThrottleTest, LetsThroughRisingPercentsAtMostOncePerInterval)
{
    // With an interval of 250 ms, 1010 is 10 ms after the first report and is dropped, while 1250
    // is exactly 250 ms after it and passes, so the limit is inclusive. At 1810 just 10 ms have
    // gone by since 42, but 100 does not wait.
    const std::vector<Report> reports = {
        {1000, 0.0, 0},    // the first always passes
        {1010, 0.05, -1},  // too soon
        {1250, 0.05, 5},   // an interval later
        {1600, 0.051, -1}, // the same whole percent
        {1700, 0.03, -1},  // backwards
        {1800, 0.42, 42},  //
        {1810, 1.0, 100},  // the end passes at once
        {5000, 1.0, -1},   // nothing above 100
    };
    ProgressThrottle throttle(250, &TestClock);
    for (const Report& report : reports) {
        g_nowMs = report.atMs;
        EXPECT_EQ(throttle.admit(report.fraction), report.expected)
            << "at " << report.atMs << " ms, fraction " << report.fraction;
    }
    EXPECT_EQ(throttle.shown(), 100);
}

TEST_F(ProgressThrottleTest, RefusesNonFiniteFractionsAndClampsTheRest)
{
    // With an interval of 0 no report is dropped for its time, so the results depend on the values
    // alone.
    ProgressThrottle throttle(0, &TestClock);
    EXPECT_EQ(throttle.admit(std::numeric_limits<double>::quiet_NaN()), -1);
    EXPECT_EQ(throttle.admit(std::numeric_limits<double>::infinity()), -1);
    // The refused values left no trace: -1 here means that nothing has been shown yet.
    EXPECT_EQ(throttle.shown(), -1);
    EXPECT_EQ(throttle.admit(-3.0), 0);
    EXPECT_EQ(throttle.admit(0.999), 99);
    EXPECT_EQ(throttle.admit(7.0), 100);
}

// A float's 0.42 lies just below 0.42: it still shows 42, not 41.
TEST_F(ProgressThrottleTest, AFloatsRoundingDoesNotCostAPercent)
{
    EXPECT_EQ(ProgressThrottle::percentOf(double(0.42f)), 42);
    EXPECT_EQ(ProgressThrottle::percentOf(double(0.29f)), 29);
    // Bounds the rounding allowance from above: 41.99 percent must stay 41, whereas 0.42f, about
    // 41.999999 percent, has to reach 42.
    EXPECT_EQ(ProgressThrottle::percentOf(0.4199), 41);
    EXPECT_EQ(ProgressThrottle::percentOf(double(1.0f)), 100);
}

// Reporters racing on several threads: every value let through is above the
// one before, and the end is let through exactly once.
TEST_F(ProgressThrottleTest, ConcurrentReportersNeverLetAValueThroughTwice)
{
    ProgressThrottle throttle(0);
    // Sized before the threads start, and each thread appends to its own element, so no lock is
    // needed; the main thread reads them after the joins.
    std::vector<std::vector<int>> passed(4);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&throttle, &passed, t] {
            for (int i = 0; i <= 10000; ++i) {
                const int shown = throttle.admit(i / 10000.0);
                if (shown >= 0)
                    passed[t].push_back(shown);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    std::vector<int> all;
    for (const std::vector<int>& values : passed) {
        for (size_t i = 1; i < values.size(); ++i)
            EXPECT_LT(values[i - 1], values[i]);
        all.insert(all.end(), values.begin(), values.end());
    }
    std::sort(all.begin(), all.end());
    // Sorting puts equal values side by side, so this finds a percent let through twice, even by
    // two different threads.
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
    EXPECT_EQ(std::count(all.begin(), all.end(), 100), 1);
}
