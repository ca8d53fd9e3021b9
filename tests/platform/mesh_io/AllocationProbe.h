#pragma once

#include <cstddef>

namespace Mavix::IO::PackageTest {

// Watches operator new while it lives and keeps the largest single request,
// so a test can tell that hostile input caused no large allocation.
class AllocationProbe {
public:
    AllocationProbe();
    ~AllocationProbe();
    AllocationProbe(const AllocationProbe&) = delete;
    AllocationProbe& operator=(const AllocationProbe&) = delete;

    size_t largest() const;
};

} // namespace Mavix::IO::PackageTest
