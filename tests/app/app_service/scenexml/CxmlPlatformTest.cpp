/*
 * Checks that concurrent and repeated calls initialise the Xerces-C platform a single time, report
 * success to each caller and leave the library usable.
 */
#include <app_service/scenexml/CxmlPlatform.h>

#include <gtest/gtest.h>
#include <xercesc/util/XMLString.hpp>

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(CxmlPlatformTest, ManyThreadsInitialiseTheLibraryOnce)
{
    constexpr int kThreads = 16;
    std::atomic<bool> start{false};
    std::atomic<int> succeeded{0};
    std::vector<std::thread> threads;
    for (int index = 0; index < kThreads; ++index) {
        threads.emplace_back([&] {
            // Holds the threads back until all 16 exist, so that their calls overlap. Without this
            // gate early threads could finish before later ones start, and the race would go
            // untested.
            while (!start.load()) {
                std::this_thread::yield();
            }
            if (CxmlPlatform::initialize()) {
                ++succeeded;
            }
        });
    }
    start = true;
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(succeeded.load(), kThreads);
    EXPECT_TRUE(CxmlPlatform::isInitialized());
    EXPECT_EQ(CxmlPlatform::getInitializationCount(), 1);
    EXPECT_TRUE(CxmlPlatform::getLastError().empty());

    // The library is usable: its string services need the initialised platform.
    XMLCh* text = xercesc::XMLString::transcode("PELX");
    EXPECT_EQ(xercesc::XMLString::stringLen(text), 4u);
    xercesc::XMLString::release(&text);

    // A later call succeeds too, but must not raise the count.
    EXPECT_TRUE(CxmlPlatform::initialize());
    EXPECT_EQ(CxmlPlatform::getInitializationCount(), 1);
}

} // namespace
