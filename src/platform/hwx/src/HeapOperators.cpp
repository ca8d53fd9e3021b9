/*
 * Allocates and frees 16-byte aligned blocks and keeps one process-visible count of those still
 * live. Single and array forms share the same two helpers, so an array counts as one block.
 */
#include <Hwx/Objects/HeapOperators.h>

#include <atomic>
#include <new>

namespace Hwx::Objects {

namespace {

constexpr std::align_val_t kAlignment{16};

std::atomic<int64_t>& LiveCounter()
{
    // Local to the function, so it is ready even for allocations made while other statics are
    // being initialised.
    static std::atomic<int64_t> counter{0};
    return counter;
}

void* AllocateCounted(std::size_t size)
{
    void* block = ::operator new(size, kAlignment);
    // Counted only after the allocation succeeds; if new throws, the count stays right.
    LiveCounter().fetch_add(1, std::memory_order_relaxed);
    return block;
}

void FreeCounted(void* block)
{
    if (block == nullptr)
        return;
    LiveCounter().fetch_sub(1, std::memory_order_relaxed);
    ::operator delete(block, kAlignment);
}

} // namespace

void* HeapOperators::operator new(std::size_t size)
{
    return AllocateCounted(size);
}

void HeapOperators::operator delete(void* block)
{
    FreeCounted(block);
}

void* HeapOperators::operator new[](std::size_t size)
{
    return AllocateCounted(size);
}

void HeapOperators::operator delete[](void* block)
{
    FreeCounted(block);
}

int64_t HeapOperators::LiveAllocations()
{
    return LiveCounter().load(std::memory_order_relaxed);
}

} // namespace Hwx::Objects
