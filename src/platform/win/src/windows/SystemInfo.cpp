#include "Kvl/Platform/SystemInfo.h"

#include <cstring>
#include <intrin.h>
#include <powrprof.h>
#include <vector>
#include <windows.h>

namespace Kvl::Platform {

namespace {

// Declared by the DDK only; the layout is documented for CallNtPowerInformation.
struct ProcessorPowerInformation {
    ULONG Number;
    ULONG MaxMhz;
    ULONG CurrentMhz;
    ULONG MhzLimit;
    ULONG MaxIdleState;
    ULONG CurrentIdleState;
};

std::string trimmed(const std::string& text)
{
    const std::string::size_type first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const std::string::size_type last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

} // namespace

int LogicalProcessorCount()
{
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    return info.dwNumberOfProcessors > 0 ? static_cast<int>(info.dwNumberOfProcessors) : 1;
}

uint64_t PhysicalMemoryBytes()
{
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof(status);
    return GlobalMemoryStatusEx(&status) ? status.ullTotalPhys : 0;
}

uint64_t AvailableMemoryBytes()
{
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof(status);
    return GlobalMemoryStatusEx(&status) ? status.ullAvailPhys : 0;
}

std::string CpuBrandString()
{
    int regs[4] = {};
    __cpuid(regs, 0x80000000);
    if (static_cast<unsigned int>(regs[0]) < 0x80000004u)
        return {};
    char brand[49] = {};
    for (int leaf = 0; leaf < 3; ++leaf) {
        __cpuid(regs, 0x80000002 + leaf);
        std::memcpy(brand + leaf * 16, regs, sizeof(regs));
    }
    return trimmed(brand);
}

double AverageCpuClockHz()
{
    const int count = LogicalProcessorCount();
    std::vector<ProcessorPowerInformation> info(static_cast<size_t>(count));
    const ULONG bytes = static_cast<ULONG>(info.size() * sizeof(ProcessorPowerInformation));
    if (CallNtPowerInformation(ProcessorInformation, nullptr, 0, info.data(), bytes) != 0)
        return 0.0;
    double sum = 0.0;
    for (const ProcessorPowerInformation& processor : info)
        sum += processor.CurrentMhz;
    return sum / count * 1e6;
}

void AdviseLargePages(const void*, size_t)
{
    // Large pages on Windows need a privilege and must be asked for when the
    // memory is allocated; there is nothing to advise afterwards.
}

} // namespace Kvl::Platform
