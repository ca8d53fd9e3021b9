/*
 * Drives the profiler of the process-wide Kernel instance and checks what it records: order,
 * thread, the snapshot text of a registered source, the refusal of empty text and the limit on how
 * many waypoints are kept. The tests share that instance and do not clear its records, so they
 * look at the newest ones or, in the ring test, overfill the store first. A source is registered
 * by address, so it has to stay alive until it is replaced or set to null.
 */
#include "KernelTestLog.h"
#include "Mavix/Core/Dispatch.h"
#include "Mavix/Core/Kernel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Mavix::Core;

namespace {

class CountingSource final : public IProfilerSource {
public:
    // The count goes up before it is printed, so the first snapshot reads "frames=1" and each
    // number tells which call produced it.
    std::wstring ProfilerSnapshot() const override { return L"frames=" + std::to_wstring(++m_calls); }

private:
    // Mutable because ProfilerSnapshot is const.
    mutable int m_calls = 0;
};

// Returns fewer than count records when fewer exist, so callers assert the size before they index.
std::vector<ProfilerRecord> LastRecords(size_t count)
{
    const std::vector<ProfilerRecord> records = Kernel::Instance().ProfilerRecords();
    if (records.size() < count)
        return records;
    return {records.end() - static_cast<std::ptrdiff_t>(count), records.end()};
}

TEST(ProfilerTest, RecordsWaypointsInOrderWithTheSourcesSnapshot)
{
    ASSERT_TRUE(KernelTestLog::Configure());
    Kernel& kernel = Kernel::Instance();
    CountingSource source;
    ASSERT_EQ(kernel.SetProfilerSource(&source), eQvmSuccess);
    EXPECT_EQ(kernel.ProfilerWaypoint(L"load begins"), eQvmSuccess);
    EXPECT_TRUE(
        dispatchSync([&] { EXPECT_EQ(kernel.ProfilerWaypoint(L"load on worker"), eQvmSuccess); }, eQoSBackground));
    EXPECT_EQ(kernel.ProfilerWaypoint(L"load ends"), eQvmSuccess);
    // Unregistered before source leaves the stack; the next waypoint then has an empty snapshot.
    ASSERT_EQ(kernel.SetProfilerSource(nullptr), eQvmSuccess);
    EXPECT_EQ(kernel.ProfilerWaypoint(L"no source"), eQvmSuccess);

    const std::vector<ProfilerRecord> records = LastRecords(4);
    ASSERT_EQ(records.size(), 4u);
    const std::vector<std::pair<std::wstring, std::wstring>> expected = {{L"load begins", L"frames=1"},
                                                                         {L"load on worker", L"frames=2"},
                                                                         {L"load ends", L"frames=3"},
                                                                         {L"no source", L""}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(records[i].text, expected[i].first) << i;
        EXPECT_EQ(records[i].snapshot, expected[i].second) << i;
        if (i > 0) {
            // Two waypoints can fall in the same millisecond, so equal times are accepted.
            EXPECT_GE(records[i].msSinceStart, records[i - 1].msSinceStart) << i;
        }
    }
    EXPECT_EQ(records[0].threadId, records[2].threadId);
    EXPECT_NE(records[0].threadId, records[1].threadId);
    EXPECT_TRUE(KernelTestLog::Read().contains(QStringLiteral("PROFILE load begins [frames=1]")));
}

TEST(ProfilerTest, EmptyTextIsRefusedAndNotRecorded)
{
    Kernel& kernel = Kernel::Instance();
    // A known record goes in first, so a wrongly recorded empty text would take its place as the
    // newest.
    ASSERT_EQ(kernel.ProfilerWaypoint(L"before empty"), eQvmSuccess);
    EXPECT_EQ(kernel.ProfilerWaypoint(L""), eQvmInvalidArgument);
    const std::vector<ProfilerRecord> records = LastRecords(1);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].text, L"before empty");
}

TEST(ProfilerTest, RingKeepsTheLastTenThousandWaypoints)
{
    constexpr int kCapacity = 10000;
    // Five more than fit: "ring 0" to "ring 4" are pushed out, which leaves "ring 5" as the oldest
    // and "ring 10004" as the newest.
    constexpr int kWaypoints = kCapacity + 5;
    Kernel& kernel = Kernel::Instance();
    for (int i = 0; i < kWaypoints; ++i)
        ASSERT_EQ(kernel.ProfilerWaypoint(L"ring " + std::to_wstring(i)), eQvmSuccess);
    const std::vector<ProfilerRecord> records = kernel.ProfilerRecords();
    ASSERT_EQ(records.size(), static_cast<size_t>(kCapacity));
    EXPECT_EQ(records.front().text, L"ring 5");
    EXPECT_EQ(records.back().text, L"ring " + std::to_wstring(kWaypoints - 1));
}

} // namespace
