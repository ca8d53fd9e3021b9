/*
 * Joins the logger, profiler, crash dump hand-over and dispatcher behind one process-wide object.
 * Logging, profiling and path calls pass straight through; crash dump submission is moved to the
 * main queue, and Shutdown stops the worker queues before it flushes the log.
 */
#include "Mavix/Core/Kernel.h"

#include "CrashDumpHandOver.h"
#include "DataPaths.h"
#include "Dispatcher.h"
#include "Mavix/Core/Dispatch.h"
#include "Profiler.h"
#include "SpdLogger.h"

#include <QDeadlineTimer>

#include <atomic>
#include <cstdlib>

namespace Mavix::Core {
namespace {

constexpr int kShutdownWaitMs = 5000;

void FlushLoggerAtExit()
{
    Kernel::Instance().Logger()->Flush();
}

} // namespace

class KernelPrivate {
public:
    SpdLogger logger;
    Profiler profiler;
    CrashDumpHandOver crashDumps;
    std::atomic<bool> shutDown{false};
};

Kernel& Kernel::Instance()
{
    // Never destroyed: static destructors of other libraries may still log
    // while the process ends. The log is flushed at exit instead.
    static Kernel* const instance = [] {
        auto* kernel = new Kernel;
        std::atexit(&FlushLoggerAtExit);
        return kernel;
    }();
    return *instance;
}

Kernel::Kernel() : d(std::make_unique<KernelPrivate>()) {}

Kernel::~Kernel() = default;

ILogger* Kernel::Logger()
{
    return &d->logger;
}

EQvmStatus Kernel::ProfilerWaypoint(const std::wstring& text)
{
    return d->profiler.Waypoint(text, d->logger);
}

EQvmStatus Kernel::SetProfilerSource(IProfilerSource* source)
{
    d->profiler.SetSource(source);
    return eQvmSuccess;
}

EQvmStatus Kernel::SetSendCrashDumpHandler(std::function<bool(const std::wstring& dumpPath)> handler)
{
    const bool hasHandler = static_cast<bool>(handler);
    // Stored before the job is queued, so the job finds it. An empty handler clears the old one
    // and queues nothing.
    d->crashDumps.SetHandler(std::move(handler));
    if (!hasHandler)
        return eQvmSuccess;
    // Before the application object exists the job is held and runs later. The handler stays set
    // even if queuing fails.
    if (!dispatchAsync([this] { SubmitPendingCrashDumps(); }, eQoSMain)) {
        d->logger.LogText(eLogError, L"[kernel] Crash dump hand-over not queued: the main queue is gone");
        return eQvmError;
    }
    return eQvmSuccess;
}

EQvmStatus Kernel::SubmitPendingCrashDumps()
{
    EQvmStatus status = eQvmError;
    // Capturing status by reference works because dispatchSync returns only after the job has run
    // or been dropped.
    const bool ran = dispatchSync(
        [this, &status] { status = d->crashDumps.SubmitPending(ResolveDataPath(eDataPathCrashDumps), d->logger); },
        eQoSMain);
    // An escaped exception or a dropped job gives eQvmError.
    return ran ? status : eQvmError;
}

std::wstring Kernel::GetDataPath(EDataPath which) const
{
    return ResolveDataPath(which).toStdWString();
}

std::vector<ProfilerRecord> Kernel::ProfilerRecords() const
{
    return d->profiler.Records();
}

void Kernel::Shutdown()
{
    // Only the first call does the work; a concurrent second one returns at once without waiting
    // for it.
    if (d->shutDown.exchange(true))
        return;
    const Dispatcher::WorkerShutdown result = Dispatcher::Instance().ShutdownWorkers(QDeadlineTimer(kShutdownWaitMs));
    d->logger.Log(eLogInfo, L"[kernel] Shutdown: dropped %zu unstarted worker jobs", result.droppedJobs);
    if (!result.idle)
        d->logger.Log(eLogWarning, L"[kernel] Shutdown: worker jobs still running after %d ms", kShutdownWaitMs);
    d->logger.Flush();
}

} // namespace Mavix::Core
