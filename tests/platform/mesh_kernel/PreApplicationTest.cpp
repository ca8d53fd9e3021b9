// Main-queue jobs posted before the application object exists. The binary has
// its own main, which posts before anything else; the test then builds the
// application object and destroys it again.
#include "Mavix/Core/Dispatch.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <numeric>
#include <thread>
#include <vector>

using namespace Mavix::Core;

namespace {

constexpr int kTimeoutMs = 30000; // a guard against hangs, not a speed target
constexpr int kHeldJobs = 100;

int gArgc = 0;
char** gArgv = nullptr;
int gAccepted = 0;
std::vector<int> gRunOrder;
bool gAllOnMain = true;

void RecordRun(int sequence)
{
    gRunOrder.push_back(sequence);
    gAllOnMain = gAllOnMain && isMainThread();
}

void PostHeldJobs()
{
    for (int i = 0; i < kHeldJobs; ++i)
        gAccepted += dispatchAsync([i] { RecordRun(i); }, eQoSMain) ? 1 : 0;
}

std::vector<int> Sequence(int count)
{
    std::vector<int> values(static_cast<size_t>(count));
    std::iota(values.begin(), values.end(), 0);
    return values;
}

TEST(PreApplicationTest, ClassZeroFollowsTheApplicationObjectsLifetime)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    EXPECT_EQ(gAccepted, kHeldJobs);
    EXPECT_TRUE(gRunOrder.empty());
    EXPECT_EQ(Testing::pendingJobs(eQoSMain), static_cast<size_t>(kHeldJobs));
    EXPECT_FALSE(isMainThread());

    // Nothing could run a held job for a waiting caller yet, so sync runs inline.
    std::thread::id syncThread;
    EXPECT_TRUE(dispatchSync([&] { syncThread = std::this_thread::get_id(); }, eQoSMain));
    EXPECT_EQ(syncThread, std::this_thread::get_id());

    {
        QCoreApplication application(gArgc, gArgv);
        EXPECT_TRUE(isMainThread());
        EXPECT_TRUE(dispatchAsync([] { RecordRun(kHeldJobs); }, eQoSMain));
        EXPECT_TRUE(gRunOrder.empty()) << "held jobs ran inside the application's constructor";
        ASSERT_TRUE(Testing::drainMainQueue(kTimeoutMs));
        EXPECT_EQ(gRunOrder, Sequence(kHeldJobs + 1));
        EXPECT_TRUE(gAllOnMain);
        EXPECT_TRUE(dispatchAsync([] { RecordRun(-1); }, eQoSMain)); // never delivered
    }

    EXPECT_EQ(Testing::pendingJobs(eQoSMain), 0u) << "the undelivered job was not released";
    EXPECT_FALSE(isMainThread());
    bool ranAfterApplication = false;
    EXPECT_FALSE(dispatchAsync([&] { ranAfterApplication = true; }, eQoSMain));
    EXPECT_FALSE(dispatchSync([&] { ranAfterApplication = true; }, eQoSMain));
    EXPECT_FALSE(ranAfterApplication);
    EXPECT_EQ(gRunOrder, Sequence(kHeldJobs + 1));
    EXPECT_TRUE(dispatchSync([] {}, eQoSBackground)) << "worker classes outlive the application object";
}

} // namespace

int main(int argc, char** argv)
{
    PostHeldJobs();
    ::testing::InitGoogleTest(&argc, argv);
    gArgc = argc;
    gArgv = argv;
    return RUN_ALL_TESTS();
}
