#pragma once

#include <hwx_objects_export.h>

#include <cstddef>
#include <cstdint>

namespace Hwx::Objects {

// The graphics library's allocator: 16-byte aligned blocks (vector loads of
// matrices) with a live-object counter that leak tests read.
class HWX_OBJECTS_EXPORT HeapOperators {
public:
    static void* operator new(std::size_t size);
    static void operator delete(void* block);
    static void* operator new[](std::size_t size);
    static void operator delete[](void* block);

    // Placement forms stay available (containers and meta types construct in place).
    static void* operator new(std::size_t, void* where) noexcept { return where; }
    static void operator delete(void*, void*) noexcept {}
    static void* operator new[](std::size_t, void* where) noexcept { return where; }
    static void operator delete[](void*, void*) noexcept {}

    // Test hook: blocks made through these operators and not yet freed.
    static int64_t LiveAllocations();
};

} // namespace Hwx::Objects
