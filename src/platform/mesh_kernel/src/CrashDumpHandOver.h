#pragma once

#include "Mavix/Core/EQvmStatus.h"

#include <QString>

#include <functional>
#include <mutex>
#include <string>

namespace Mavix::Core {

class ILogger;

// Dumps written by a crashing process wait as "<dump>.dmp" with a sidecar
// "<dump>.dmp.pending"; the next start hands them to the handler, never the
// crashing process itself.
class CrashDumpHandOver {
public:
    using Handler = std::function<bool(const std::wstring& dumpPath)>;

    void SetHandler(Handler handler);

    // Main thread only. See Kernel::SubmitPendingCrashDumps for the results.
    EQvmStatus SubmitPending(const QString& folder, ILogger& logger);

private:
    Handler CurrentHandler() const;

    mutable std::mutex m_mutex;
    Handler m_handler;
    bool m_submitting = false; // main thread only
};

} // namespace Mavix::Core
