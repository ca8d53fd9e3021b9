#pragma once

#include <cstdint>

namespace Mavix::Core {

// Service-level result codes. The values are fixed: callers built separately
// compare with them.
enum EQvmStatus : int32_t {
    eQvmSuccess = 0,
    eQvmFailure = 1,
    eQvmError = 2,
    eQvmNotSignedIn = 3,
    eQvmInvalidArgument = 4,
    eQvmNotFound = 5,
    eQvmNotSupported = 6,
    eQvmBusy = 7,
    eQvmCancelled = 8,
    eQvmOutOfMemory = 9,
    eQvmIOError = 10
};

// States reported to task-completion handlers: eQvmTaskEnded and eQvmTaskRunning.
enum EQvmTaskState : int32_t { eQvmTaskEnded = 0, eQvmTaskStarted = 1, eQvmTaskRunning = 2, eQvmTaskCancelled = 3 };

} // namespace Mavix::Core
