#pragma once

#include "kvl_platform_win_export.h"

#include <cstdint>
#include <string>

namespace Kvl::Platform {

// What is known of a fault when its dump is written.
struct KVL_PLATFORM_WIN_EXPORT ExceptionInformation {
    enum Kind { CppException, Signal, SehException };

    Kind kind = CppException;
    int signal = 0;
    uintptr_t faultAddress = 0;
    uint32_t code = 0;
    char what[256] = {};
    uint64_t threadId = 0;
    const void* nativeInfo = nullptr;

    // The exception being handled (inside a catch block): its what() when it
    // is a std::exception, "unknown exception" otherwise.
    static ExceptionInformation FromCurrentException();
};

// Writes a dump of our own text format ("KVLDUMP 1": time, program version,
// process and thread, the fault, the stack and the memory map) to path, and
// the sidecar "<path>.pending" that tells the next start a dump waits to be
// handed over. False for a null path or when the dump cannot be written.
KVL_PLATFORM_WIN_EXPORT bool WriteCrashDump(const ExceptionInformation* info, const wchar_t* path);

// Catches the fatal signals (segmentation fault, bus error, arithmetic fault,
// illegal instruction, abort) of every thread: the handler writes the dump
// "<dumpFolder>/<dumpFileName>" with its sidecar and the line
// "CRASH DETECTED - Mini dump saved to: <dumpFileName>" to emergencyLogFd
// (when not negative), then lets the signal kill the process as it would have.
// Creates the dump folder. False when the folder or the handlers cannot be set up.
KVL_PLATFORM_WIN_EXPORT bool InstallCrashGuard(const std::wstring& dumpFolder, const std::wstring& dumpFileName,
                                               int emergencyLogFd);

// Gives the calling thread the alternate stack the signal handler runs on, so
// that a stack overflow can still be reported. Threads other than the one that
// installed the guard call it when they start.
KVL_PLATFORM_WIN_EXPORT void PrepareThreadForCrashGuard();

} // namespace Kvl::Platform
