#pragma once

#include "Mavix/Core/EQualityOfService.h"
#include "mvx_mesh_kernel_export.h"

#include <cstddef>
#include <functional>

namespace Mavix::Core {

// Queues the job; it never runs inside this call. True when accepted, and an
// accepted job runs exactly once. eQoSMain is first in first out across all
// posters; jobs posted before the application object exists are held until it
// does. Refused (false) for an empty job, an unknown class, a worker class
// after Kernel::Shutdown, and eQoSMain once the application object is gone.
MVX_MESH_KERNEL_EXPORT bool dispatchAsync(std::function<void()> job, EQualityOfService qos);

// Returns after the job ran; true when it ran to completion. Runs inline when
// the caller already is on the queue (the main thread for eQoSMain, any thread
// of the pool for a worker class), and for eQoSMain before the application
// object exists; otherwise blocks until the job has run. A worker that waits on
// eQoSMain while the main thread waits on that worker deadlocks.
MVX_MESH_KERNEL_EXPORT bool dispatchSync(std::function<void()> job, EQualityOfService qos);

// True on the thread of the application object.
MVX_MESH_KERNEL_EXPORT bool isMainThread();

// The main thread for eQoSMain; a thread of the pool for eQoSUserInitiated and
// eQoSBackground.
MVX_MESH_KERNEL_EXPORT bool isCurrentQueue(EQualityOfService qos);

namespace Testing {

// Runs main-queue jobs until none is pending; main thread only. False on
// timeout or when called from another thread.
MVX_MESH_KERNEL_EXPORT bool drainMainQueue(int timeoutMs);

// Waits until the queue has neither queued nor running jobs. For eQoSMain this
// drains the queue on the main thread and waits for it elsewhere. False on
// timeout, and when a pool thread waits for its own pool.
MVX_MESH_KERNEL_EXPORT bool waitForIdle(EQualityOfService qos, int timeoutMs);

// Jobs accepted but not yet started (held jobs included for eQoSMain).
MVX_MESH_KERNEL_EXPORT size_t pendingJobs(EQualityOfService qos);

} // namespace Testing
} // namespace Mavix::Core
