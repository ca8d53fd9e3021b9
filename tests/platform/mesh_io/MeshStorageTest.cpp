#include "package/MeshStorage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using Mavix::IO::Package::MeshStorage;

namespace {

// The process's resident size in KiB, from /proc; 0 where there is none.
uint64_t ResidentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stoull(line.substr(6));
    return 0;
}

// Keeps the compiler from leaving out the block below.
char* volatile gTouched = nullptr;

// A freed block of a few tens of MB raises the allocator's mapping threshold
// above that size, as the large buffers of an earlier load or save do: blocks
// of that size then come from the heap and stay resident after they are freed.
void RaiseTheMappingThreshold()
{
    constexpr size_t kBytes = size_t(30) << 20;
    std::unique_ptr<char[]> block(new char[kBytes]);
    std::memset(block.get(), 1, kBytes);
    gTouched = block.get();
}

// A load's scratch (the corners, the twin links) must not stay resident
// beside the mesh it built once it is freed.
TEST(MeshStorage, AFreedScratchArrayLeavesTheProcess)
{
    if (ResidentKiB() == 0)
        GTEST_SKIP() << "no /proc/self/status";
    RaiseTheMappingThreshold();
    constexpr size_t kCount = size_t(6) << 20; // 24 MB of corners, as 2 million faces have
    auto scratch = MeshStorage::freshArray<uint32_t>(kCount);
    ASSERT_NE(scratch.get(), nullptr);
    for (size_t i = 0; i < kCount; ++i)
        scratch[i] = uint32_t(i);
    const uint64_t filled = ResidentKiB();
    scratch.reset();
    EXPECT_LT(ResidentKiB() + 20 * 1024, filled);
}

// A reader's per-thread lists are filled on the parsing threads and freed on
// another: the parsing thread's arena must not keep them resident.
TEST(MeshStorage, AScratchVectorFilledOnOneThreadLeavesTheProcessWhenFreedOnAnother)
{
    if (ResidentKiB() == 0)
        GTEST_SKIP() << "no /proc/self/status";
    RaiseTheMappingThreshold();
    using ScratchVector = std::vector<uint32_t, MeshStorage::ScratchAllocator<uint32_t>>;
    constexpr size_t kCount = size_t(5) << 20; // 20 MB: below the raised threshold
    ScratchVector filled, small;
    std::thread parser([&] {
        filled.reserve(kCount);
        for (size_t i = 0; i < kCount; ++i)
            filled.push_back(uint32_t(i));
        small.assign(16, 7u);
    });
    parser.join();
    ASSERT_EQ(filled.size(), kCount);
    EXPECT_EQ(filled[kCount - 1], uint32_t(kCount - 1));
    EXPECT_EQ(small, ScratchVector(16, 7u));
    const uint64_t resident = ResidentKiB();
    ScratchVector().swap(filled);
    EXPECT_LT(ResidentKiB() + 15 * 1024, resident);
}

TEST(MeshStorage, AnEmptyScratchArrayIsNull)
{
    EXPECT_EQ(MeshStorage::freshArray<uint32_t>(0).get(), nullptr);
}

} // namespace
