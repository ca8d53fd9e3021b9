#pragma once

#include "Mavix/Core/EDataPath.h"
#include "Mavix/Core/EQvmStatus.h"
#include "Mavix/Core/ILogger.h"
#include "Mavix/Core/IProfilerSource.h"
#include "Mavix/Core/ProfilerRecord.h"
#include "mvx_mesh_kernel_export.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Mavix::Core {

class KernelPrivate;

// The process-wide kernel: logger, profiler, crash-dump hand-over, data paths
// and the worker pools behind dispatchAsync/dispatchSync. Thread-safe.
class MVX_MESH_KERNEL_EXPORT Kernel {
public:
    static Kernel& Instance();

    Kernel(const Kernel&) = delete;
    Kernel& operator=(const Kernel&) = delete;

    // Never null, also before the logger is configured and after Shutdown.
    ILogger* Logger();

    // Stores (time, thread, text, source snapshot) in a ring of the last 10000
    // and logs "PROFILE <text> [<snapshot>]" at trace. eQvmInvalidArgument for empty text.
    EQvmStatus ProfilerWaypoint(const std::wstring& text);

    // Not owned; null removes the source. Returns once no snapshot of the old source runs.
    EQvmStatus SetProfilerSource(IProfilerSource* source);

    // Stores the handler and queues one main-queue job that hands every pending
    // dump to it (see SubmitPendingCrashDumps). An empty handler removes it.
    // eQvmError when the main queue no longer accepts jobs.
    EQvmStatus SetSendCrashDumpHandler(std::function<bool(const std::wstring& dumpPath)> handler);

    // Hands every "<dump>.dmp" with a "<dump>.dmp.pending" sidecar in the crash
    // folder to the handler, oldest first, on the main thread (blocking a caller on
    // another thread). A true answer removes the sidecar. Files older than 30 days
    // are deleted first. eQvmSuccess when every dump was accepted (or none waits),
    // eQvmFailure when the handler kept one, eQvmNotFound without a handler,
    // eQvmBusy when called from inside the handler, eQvmIOError when the folder
    // cannot be made, eQvmError when the main queue no longer runs jobs.
    EQvmStatus SubmitPendingCrashDumps();

    // Empty for an unknown value, and for eDataPathProgram before the application exists.
    std::wstring GetDataPath(EDataPath which) const;

    // The last 10000 waypoints, oldest first.
    std::vector<ProfilerRecord> ProfilerRecords() const;

    // Stops the worker pools accepting jobs, drops their unstarted jobs (counted in
    // one log line), waits up to 5000 ms for running ones and flushes the logger.
    // The main queue keeps working. A second call does nothing.
    void Shutdown();

private:
    Kernel();
    ~Kernel();

    std::unique_ptr<KernelPrivate> d;
};

} // namespace Mavix::Core
