// The fraction lines an engine program prints for the batch modes to pass on.

#include "EngineRun.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

using Kvl::Engine::EngineRun;

// Every call within one second of the first: only rises to 100 and the first pass.
TEST(EngineRunTest, PrintsRisingPercentsAndTheEndAtOnce)
{
    const EngineRun run("Z10A9.exe", {});
    testing::internal::CaptureStdout();
    run.Fraction(29, 100);                                     // 0.29 falls short of 29 %
    run.Fraction(30, 100);                                     // within the second
    run.Fraction(std::numeric_limits<double>::quiet_NaN(), 1); // not a number
    run.Fraction(3, 0);                                        // no total
    run.Fraction(10, 10);                                      // the end
    run.Fraction(5, 10);                                       // falls
    run.Fraction(20, 10);                                      // past the end
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[Z10A9.exe] progress 29%\n[Z10A9.exe] progress 100%\n");
}

// The copies of a run (a step hands its run on) print one sequence.
TEST(EngineRunTest, CopiesShareTheirPercents)
{
    const EngineRun run("Z10A4.exe", {});
    const EngineRun copy = run;
    testing::internal::CaptureStdout();
    run.Fraction(10, 10);
    copy.Fraction(10, 10);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[Z10A4.exe] progress 100%\n");
}

} // namespace
