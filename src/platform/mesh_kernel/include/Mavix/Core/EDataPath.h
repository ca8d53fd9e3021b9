#pragma once

namespace Mavix::Core {

// Folders the kernel resolves (see Kernel::GetDataPath).
enum EDataPath {
    eDataPathUserData,
    eDataPathCache,
    eDataPathTemp,
    eDataPathProgram,
    eDataPathLogs,
    eDataPathCrashDumps
};

} // namespace Mavix::Core
