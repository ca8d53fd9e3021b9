#include "Kvl/Platform/ProcessInfo.h"

#include <algorithm>
#include <psapi.h>
#include <tlhelp32.h>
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

namespace {

// When the process was started, as a number; 0 when it cannot be asked.
ULONGLONG CreationTime(DWORD pid)
{
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process)
        return 0;
    FILETIME created{}, exited{}, kernel{}, user{};
    ULONGLONG time = 0;
    if (GetProcessTimes(process, &created, &exited, &kernel, &user))
        time = (ULONGLONG(created.dwHighDateTime) << 32) | created.dwLowDateTime;
    CloseHandle(process);
    return time;
}

bool Terminate(DWORD pid)
{
    HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, pid);
    if (!process)
        return false;
    const BOOL ended = TerminateProcess(process, 1);
    CloseHandle(process);
    return ended != 0;
}

} // namespace

// No groups here: the tree of processes the first one started stands in. A
// child is younger than its parent, which tells it from a process that took
// over a freed parent number.
bool EndProcessGroup(int64_t pid)
{
    if (pid <= 0)
        return false;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return false;
    std::vector<PROCESSENTRY32W> all;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        all.push_back(entry);
    CloseHandle(snapshot);
    std::vector<DWORD> tree{static_cast<DWORD>(pid)};
    for (size_t k = 0; k < tree.size(); ++k) {
        const ULONGLONG parentBorn = CreationTime(tree[k]);
        for (const PROCESSENTRY32W& candidate : all) {
            if (candidate.th32ParentProcessID != tree[k]
                || std::find(tree.begin(), tree.end(), candidate.th32ProcessID) != tree.end())
                continue;
            if (parentBorn == 0 || CreationTime(candidate.th32ProcessID) >= parentBorn)
                tree.push_back(candidate.th32ProcessID);
        }
    }
    bool ended = false;
    for (const DWORD id : tree)
        ended = Terminate(id) || ended;
    return ended;
}

} // namespace Kvl::Platform
