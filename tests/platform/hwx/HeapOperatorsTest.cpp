#include <Hwx/Objects/ADevMatrix.h>
#include <Hwx/Objects/HeapOperators.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

using Hwx::Objects::ADevMatrix;
using Hwx::Objects::HeapOperators;

namespace {

struct Tracked : HeapOperators {
    char payload[3] = {};
};

bool IsAligned16(const void* p)
{
    return reinterpret_cast<std::uintptr_t>(p) % 16 == 0;
}

class HeapOperatorsTest : public testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(HeapOperators::LiveAllocations(), m_start); }

    const int64_t m_start = HeapOperators::LiveAllocations();
};

TEST_F(HeapOperatorsTest, CountsSingleObjectsAndAlignsThem)
{
    std::vector<std::unique_ptr<Tracked>> objects;
    for (int i = 0; i < 5; ++i) {
        objects.emplace_back(new Tracked);
        EXPECT_TRUE(IsAligned16(objects.back().get()));
    }
    EXPECT_EQ(HeapOperators::LiveAllocations(), m_start + 5);
    objects.clear();
    EXPECT_EQ(HeapOperators::LiveAllocations(), m_start);
}

TEST_F(HeapOperatorsTest, CountsArraysAndDerivedMatrices)
{
    ADevMatrix* matrix = new ADevMatrix(ADevMatrix::Translation({1, 2, 3}));
    Tracked* many = new Tracked[7];
    EXPECT_TRUE(IsAligned16(matrix));
    EXPECT_TRUE(IsAligned16(many));
    EXPECT_EQ(HeapOperators::LiveAllocations(), m_start + 2);
    EXPECT_EQ(matrix->M41, 1.0f);
    delete matrix;
    delete[] many;
}

TEST_F(HeapOperatorsTest, DeletingNullChangesNothing)
{
    Tracked* none = nullptr;
    delete none;
    EXPECT_EQ(HeapOperators::LiveAllocations(), m_start);
}

} // namespace
