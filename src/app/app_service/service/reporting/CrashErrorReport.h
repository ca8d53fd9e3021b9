#pragma once

#include "kvl_app_service_export.h"

#include <QString>

#include <string>

namespace Kvl::Services {

// Hands a crash dump to the crash sender (Kvl::Utilities::DEFAULT_CRASH_SENDER_EXE),
// which files it as a report in the user's data folder. The sender runs detached,
// so a slow copy never holds up the program, and it is given an argument list,
// never a command line a shell would read.
class KVL_APP_SERVICE_EXPORT CrashErrorReport {
public:
    // Starts the sender from the program folder. False, with the reason logged,
    // when the dump does not exist, the sender is missing or it cannot be started.
    static bool sendDump(const std::wstring& dumpPath);

    // The same with the sender taken from programFolder.
    static bool sendDump(const std::wstring& dumpPath, const QString& programFolder);
};

} // namespace Kvl::Services
