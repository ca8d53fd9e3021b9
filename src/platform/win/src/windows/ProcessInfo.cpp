#include "Kvl/Platform/ProcessInfo.h"

#include <psapi.h>
#include <vector>
#include <windows.h>

namespace Kvl::Platform {

std::wstring CurrentExecutablePath()
{
    // Long paths need more than MAX_PATH; grow until the name fits.
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return {};
        if (length < buffer.size())
            return std::wstring(buffer.data(), length);
        if (buffer.size() >= 32768)
            return {};
        buffer.resize(buffer.size() * 2);
    }
}

std::optional<ProcessMemory> SampleProcessMemory(int64_t pid)
{
    if (pid <= 0)
        return std::nullopt;
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (!process)
        return std::nullopt;
    std::optional<ProcessMemory> result;
    // A handle held elsewhere keeps an ended process openable; it has no figures worth reporting.
    DWORD exitCode = 0;
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    if (GetExitCodeProcess(process, &exitCode) && exitCode == STILL_ACTIVE
        && GetProcessMemoryInfo(process, &counters, sizeof(counters)))
        result = ProcessMemory{static_cast<uint64_t>(counters.PeakWorkingSetSize), counters.PageFaultCount};
    CloseHandle(process);
    return result;
}

bool LowerCurrentThreadPriority()
{
    return SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL) != 0;
}

// Windows has no such signal: a closed connection is an error code already.
bool IgnoreBrokenPipeSignal()
{
    return true;
}

bool StartOwnProcessGroup()
{
    // A Windows child runs its program at once; there is no moment to regroup it.
    return false;
}

bool EndProcessGroup(int64_t)
{
    return false;
}

} // namespace Kvl::Platform
