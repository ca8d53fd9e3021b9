#pragma once

#include "kvl_platform_win_export.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Kvl::Platform {

// Processors the OS currently schedules on; at least 1.
KVL_PLATFORM_WIN_EXPORT int LogicalProcessorCount();

// Installed and currently available physical memory; 0 when unknown.
KVL_PLATFORM_WIN_EXPORT uint64_t PhysicalMemoryBytes();
KVL_PLATFORM_WIN_EXPORT uint64_t AvailableMemoryBytes();

// The processor's marketing name without surrounding blanks; empty when unknown.
KVL_PLATFORM_WIN_EXPORT std::string CpuBrandString();

// Average current clock over all processors in hertz; 0 when the OS does not tell.
KVL_PLATFORM_WIN_EXPORT double AverageCpuClockHz();

// Asks the OS to back the whole large pages inside a big buffer with large
// pages, which saves page faults when the buffer is filled; a hint only, and
// nothing happens where the OS has no such request.
KVL_PLATFORM_WIN_EXPORT void AdviseLargePages(const void* data, size_t bytes);

} // namespace Kvl::Platform
