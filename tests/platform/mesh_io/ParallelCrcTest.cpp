#include "package/ParallelCrc.h"

#include "package/ParallelFor.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

using namespace Mavix::IO::Package;

namespace {

constexpr uint64_t kMiB = uint64_t(1) << 20;

std::vector<unsigned char> Pattern(uint64_t size)
{
    std::vector<unsigned char> bytes(size);
    uint32_t state = 0x9E3779B9u;
    for (unsigned char& byte : bytes) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<unsigned char>(state >> 24);
    }
    return bytes;
}

struct CrcCase {
    const char* name;
    uint64_t size;
};

class ParallelCrc : public ::testing::TestWithParam<CrcCase> {};

// The partial sums of the slices, combined, must equal zlib's CRC of the whole
// buffer in one pass, whether the buffer is one slice, cut exactly at slice
// boundaries or cut unevenly over every thread.
TEST_P(ParallelCrc, EqualsTheOnePassCrc)
{
    const std::vector<unsigned char> bytes = Pattern(GetParam().size);
    const uLong onePass = crc32_z(crc32_z(0L, nullptr, 0), bytes.data(), bytes.size());
    EXPECT_EQ(Crc32(bytes.data(), bytes.size()), uint32_t(onePass));
}

const CrcCase kCrcCases[] = {
    {"Empty", 0},
    {"OneByte", 1},
    {"JustUnderTwoSlices", 16 * kMiB - 1},
    {"ExactlyTwoSlices", 16 * kMiB},
    {"TwoSlicesAndABit", 16 * kMiB + 7},
    {"EverySliceUneven", 67 * kMiB + 13},
};

INSTANTIATE_TEST_SUITE_P(Sizes, ParallelCrc, ::testing::ValuesIn(kCrcCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The slices cover every item once, in order, so per-slice results combine
// into the result of one pass.
TEST(ParallelForSlices, CoverTheRangeOnceInOrder)
{
    for (const uint64_t count : {uint64_t(0), uint64_t(5), uint64_t(1000003)}) {
        std::mutex guard;
        std::vector<std::pair<uint64_t, uint64_t>> ranges(ParallelSlices(count, 1000));
        ParallelFor(count, 1000, [&](uint64_t begin, uint64_t end, unsigned slice) {
            const std::lock_guard<std::mutex> lock(guard);
            ranges.at(slice) = {begin, end};
        });
        uint64_t next = 0;
        for (const auto& [begin, end] : ranges) {
            EXPECT_EQ(begin, next) << count;
            EXPECT_LE(begin, end) << count;
            next = end;
        }
        EXPECT_EQ(next, count);
    }
}

// More slices than threads: each slice runs once, on no more than eight threads.
TEST(ParallelForSlices, EachSliceRunsOnceOnAtMostEightThreads)
{
    const uint64_t count = 1000003;
    const unsigned slices = ParallelSlices(count, 1000);
    EXPECT_GT(slices, 8u);
    std::mutex guard;
    std::vector<int> runs(slices, 0);
    std::set<std::thread::id> threads;
    ParallelFor(count, 1000, [&](uint64_t, uint64_t, unsigned slice) {
        const std::lock_guard<std::mutex> lock(guard);
        ++runs.at(slice);
        threads.insert(std::this_thread::get_id());
    });
    EXPECT_EQ(std::count(runs.begin(), runs.end(), 1), ptrdiff_t(slices));
    EXPECT_LE(threads.size(), 8u);
}

} // namespace
