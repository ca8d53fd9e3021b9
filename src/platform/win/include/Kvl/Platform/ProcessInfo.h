#pragma once

#include "kvl_platform_win_export.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Kvl::Platform {

// Absolute path of the running program's file; empty when the OS cannot tell.
KVL_PLATFORM_WIN_EXPORT std::wstring CurrentExecutablePath();

struct ProcessMemory {
    uint64_t peakWorkingSetBytes = 0;
    uint64_t pageFaults = 0; // minor and major faults together
};

// Memory figures of any process the caller may inspect. Empty when the
// process is gone, not accessible, or (as a zombie) has no figures left.
KVL_PLATFORM_WIN_EXPORT std::optional<ProcessMemory> SampleProcessMemory(int64_t pid);

// Puts the calling thread below the threads that serve the user at once (the
// GUI thread), so that work spread over every core leaves the GUI thread its
// turn: the thread's own nice value rises by a few steps (threads it starts
// inherit it), on Windows it goes below normal. False when the OS refuses.
KVL_PLATFORM_WIN_EXPORT bool LowerCurrentThreadPriority();

// Makes a write to a connection the peer has closed fail with an error
// instead of ending the process. TLS libraries write to their sockets without
// the per-call flag that would prevent the signal, so every network client and
// server of the process needs it. Process-wide; true when in effect.
KVL_PLATFORM_WIN_EXPORT bool IgnoreBrokenPipeSignal();

// For a child process between its start and the program it runs (a
// QProcess's setupChildProcess): makes it the first of a process group of its
// own, which the programs it starts join, so that EndProcessGroup can end
// them together. False when the OS refuses or has no such groups (Windows).
KVL_PLATFORM_WIN_EXPORT bool StartOwnProcessGroup();

// Ends at once every process of the group that the process `pid` started with
// StartOwnProcessGroup, also after that process itself has ended. Windows has
// no such groups: there the process and the processes it started, and theirs,
// are ended. False when nothing of it is left.
KVL_PLATFORM_WIN_EXPORT bool EndProcessGroup(int64_t pid);

} // namespace Kvl::Platform
