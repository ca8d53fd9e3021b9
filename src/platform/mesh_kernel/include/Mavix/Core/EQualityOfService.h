#pragma once

#include <cstdint>

namespace Mavix::Core {

// Dispatch queues: eQoSMain is the main thread's queue, eQoSUserInitiated and
// eQoSBackground are the kernel's worker pools.
enum EQualityOfService : int32_t { eQoSMain = 0, eQoSUserInitiated = 1, eQoSBackground = 2 };

} // namespace Mavix::Core
