#pragma once

#include <cstdint>
#include <string>

namespace Mavix::Core {

// One profiler waypoint: when and where it was passed, and the source's state then.
struct ProfilerRecord {
    int64_t msSinceStart;
    uint64_t threadId;
    std::wstring text;
    std::wstring snapshot;
};

} // namespace Mavix::Core
