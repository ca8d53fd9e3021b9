#include <Hwx/Objects/ARefCounted.h>
#include <Hwx/Objects/AutoPtr.h>
#include <Hwx/Objects/HeapOperators.h>
#include <Hwx/Objects/SharedMatrix.h>

#include <gtest/gtest.h>

#include <utility>

using Hwx::Objects::ADevMatrix;
using Hwx::Objects::ARefCounted;
using Hwx::Objects::AutoPtr;
using Hwx::Objects::HeapOperators;
using Hwx::Objects::SharedMatrix;

namespace {

// Counts its own destructions so tests see exactly when the last release hits.
struct Counted : ARefCounted, HeapOperators {
    explicit Counted(int* destroyed) : m_destroyed(destroyed) {}
    ~Counted() override { ++*m_destroyed; }
    int* m_destroyed;
};

class CountingTest : public testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(HeapOperators::LiveAllocations(), m_start); }

    const int64_t m_start = HeapOperators::LiveAllocations();
    int destroyed = 0;
};

TEST_F(CountingTest, NewObjectStartsAtZeroAndDiesAtLastRelease)
{
    auto* object = new Counted(&destroyed);
    EXPECT_EQ(object->RefCount(), 0u);
    EXPECT_EQ(object->AddRef(), 1u);
    EXPECT_EQ(object->AddRef(), 2u);
    EXPECT_EQ(object->ReleaseRef(), 1u);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(object->ReleaseRef(), 0u);
    EXPECT_EQ(destroyed, 1);
}

TEST_F(CountingTest, AssignmentsKeepCountsRight)
{
    AutoPtr<Counted> first(new Counted(&destroyed));
    AutoPtr<Counted> second(new Counted(&destroyed));
    Counted* a = first.get();
    EXPECT_EQ(a->RefCount(), 1u);

    first = first; // self-assignment keeps the object
    EXPECT_EQ(a->RefCount(), 1u);
    EXPECT_EQ(destroyed, 0);

    second = first; // the old object of `second` goes, `a` gains a holder
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(a->RefCount(), 2u);

    AutoPtr<Counted> third(std::move(second));
    EXPECT_FALSE(second);
    EXPECT_EQ(a->RefCount(), 2u);

    Counted* detached = third.detach(); // gives up without releasing
    EXPECT_EQ(detached, a);
    EXPECT_FALSE(third);
    EXPECT_EQ(a->RefCount(), 2u);
    detached->ReleaseRef();

    first.reset();
    EXPECT_EQ(destroyed, 2);
}

TEST_F(CountingTest, SharedMatrixCountsAndVersions)
{
    AutoPtr<SharedMatrix> matrix(new SharedMatrix());
    EXPECT_TRUE(matrix->matrix().IsIdentity());
    const uint64_t before = matrix->version();
    matrix->setMatrix(ADevMatrix::Translation({1.0f, 2.0f, 3.0f}));
    EXPECT_GT(matrix->version(), before);
    EXPECT_FLOAT_EQ(matrix->matrix().M42, 2.0f);
    EXPECT_EQ(matrix->RefCount(), 1u);
}

} // namespace
