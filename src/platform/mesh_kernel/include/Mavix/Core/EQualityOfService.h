#pragma once

#include <cstdint>

namespace Mavix::Core {

// Dispatch queues: 0 is the main thread's queue, 1 and 2 are the kernel's worker pools.
enum EQualityOfService : int32_t {
    eQoSMain = 0,
    eQoSUserInitiated = 1,
    eQoSBackground = 2
};

} // namespace Mavix::Core
