/*
 * Routes the global operator new and delete through malloc and free. While at least one probe
 * object exists, the size of each larger request is also kept in an atomic. Overlapping probes
 * share that one value, and it starts from zero only when the first of them is made.
 */
#include "AllocationProbe.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<int> g_probes{0};
std::atomic<size_t> g_largest{0};

void* Allocate(size_t bytes)
{
    if (g_probes.load(std::memory_order_relaxed) > 0) {
        size_t seen = g_largest.load(std::memory_order_relaxed);
        // A failed exchange reloads seen, so the loop ends once a value at least as large is
        // stored: after 100, a request for 64 changes nothing.
        while (bytes > seen && !g_largest.compare_exchange_weak(seen, bytes, std::memory_order_relaxed)) {
        }
    }
    // malloc(0) may return null, which operator new would report as failure.
    return std::malloc(bytes == 0 ? 1 : bytes);
}

} // namespace

// Replacements of the global allocation functions for the whole test program
// (the libraries under test included); they only add the bookkeeping.
void* operator new(size_t bytes)
{
    if (void* p = Allocate(bytes))
        return p;
    throw std::bad_alloc();
}

void* operator new[](size_t bytes)
{
    return operator new(bytes);
}

void* operator new(size_t bytes, const std::nothrow_t&) noexcept
{
    return Allocate(bytes);
}

void* operator new[](size_t bytes, const std::nothrow_t&) noexcept
{
    return Allocate(bytes);
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete[](void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, size_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, size_t) noexcept
{
    std::free(p);
}

namespace Mavix::IO::PackageTest {

AllocationProbe::AllocationProbe()
{
    if (g_probes.fetch_add(1) == 0)
        g_largest = 0;
}

AllocationProbe::~AllocationProbe()
{
    g_probes.fetch_sub(1);
}

size_t AllocationProbe::largest() const
{
    return g_largest.load();
}

} // namespace Mavix::IO::PackageTest
