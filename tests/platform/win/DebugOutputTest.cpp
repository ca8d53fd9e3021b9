/*
 * Checks that debug text goes to an installed sink, and to stderr once the sink is removed. The
 * sink is shared by the whole process, so the fixture removes it after each test.
 */
#include "Kvl/Platform/DebugOutput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Platform = Kvl::Platform;

namespace {

class DebugOutputTest : public ::testing::Test {
protected:
    void TearDown() override { Platform::SetDebugOutputSink({}); }
};

TEST_F(DebugOutputTest, TextReachesTheSinkUnchanged)
{
    std::vector<std::string> received;
    Platform::SetDebugOutputSink([&received](const char* text) { received.emplace_back(text); });
    Platform::DebugOutput("first line\n");
    Platform::DebugOutput("");
    // Null is dropped without a call to the sink, while the empty text before it is delivered,
    // which leaves two entries.
    Platform::DebugOutput(nullptr);
    EXPECT_EQ(received, (std::vector<std::string>{"first line\n", ""}));
}

TEST_F(DebugOutputTest, EmptySinkRestoresTheOsChannel)
{
    int calls = 0;
    Platform::SetDebugOutputSink([&calls](const char*) { ++calls; });
    Platform::SetDebugOutputSink({});
    testing::internal::CaptureStderr();
    Platform::DebugOutput("to the OS\n");
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(written, "to the OS\n");
}

} // namespace
