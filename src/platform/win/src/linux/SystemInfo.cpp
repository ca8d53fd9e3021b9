/*
 * Reports processor count, memory sizes, processor name and clock rate, and advises the kernel
 * about large pages. The figures come from sysconf, the CPUID instruction and text files under
 * /proc and /sys, read afresh on each call. Processor name and clock each have a preferred source
 * and fall back to /proc/cpuinfo. An unknown figure comes back as 0 or an empty string, except
 * that the processor count is at least 1.
 */
#include "Kvl/Platform/SystemInfo.h"

#include <QDir>
#include <QRegularExpression>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <sys/mman.h>
#include <unistd.h>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <cstring>
#endif

namespace Kvl::Platform {

namespace {

std::string trimmed(const std::string& text)
{
    const std::string::size_type first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const std::string::size_type last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// The value after the colon of every /proc/cpuinfo line whose key is `key`.
std::vector<std::string> cpuInfoValues(const std::string& key)
{
    std::vector<std::string> values;
    std::ifstream cpuInfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuInfo, line)) {
        const std::string::size_type colon = line.find(':');
        // Keys are padded with tabs before the colon, so they are trimmed before the comparison,
        // which must match in full.
        if (colon == std::string::npos || trimmed(line.substr(0, colon)) != key)
            continue;
        values.push_back(trimmed(line.substr(colon + 1)));
    }
    return values;
}

std::string cpuidBrandString()
{
#if defined(__x86_64__) || defined(__i386__)
    unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
    // Leaf 0x80000000 returns the highest extended leaf. The name occupies 0x80000002 to
    // 0x80000004, so a processor that stops earlier has none.
    if (!__get_cpuid(0x80000000u, &eax, &ebx, &ecx, &edx) || eax < 0x80000004u)
        return {};
    // Three leaves of 16 bytes fill 48 characters, the last one starting at offset 32. The 49th
    // byte stays zero and ends the string.
    char brand[49] = {};
    for (unsigned int leaf = 0; leaf < 3; ++leaf) {
        unsigned int regs[4] = {};
        __get_cpuid(0x80000002u + leaf, &regs[0], &regs[1], &regs[2], &regs[3]);
        std::memcpy(brand + leaf * 16, regs, sizeof(regs));
    }
    return trimmed(brand);
#else
    return {};
#endif
}

double average(const std::vector<double>& values)
{
    // Guards the division; 0.0 stands for an unknown clock rate.
    if (values.empty())
        return 0.0;
    double sum = 0.0;
    for (double v : values)
        sum += v;
    return sum / static_cast<double>(values.size());
}

std::vector<double> scalingFrequenciesHz()
{
    std::vector<double> frequencies;
    const QDir cpuRoot(QStringLiteral("/sys/devices/system/cpu"));
    // The same folder holds entries such as cpufreq and cpuidle; only cpu0, cpu1 and so on are
    // processors.
    const QRegularExpression cpuName(QStringLiteral("^cpu[0-9]+$"));
    for (const QString& entry : cpuRoot.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!cpuName.match(entry).hasMatch())
            continue;
        std::ifstream file(cpuRoot.filePath(entry + QStringLiteral("/cpufreq/scaling_cur_freq")).toStdString());
        double kilohertz = 0.0;
        // A processor without a readable frequency is left out instead of pulling the average down
        // as 0. The file counts in kHz: 2400000 becomes 2.4e9 Hz.
        if (file >> kilohertz && kilohertz > 0.0)
            frequencies.push_back(kilohertz * 1e3);
    }
    return frequencies;
}

std::vector<double> cpuInfoFrequenciesHz()
{
    std::vector<double> frequencies;
    for (const std::string& text : cpuInfoValues("cpu MHz")) {
        std::istringstream value(text);
        double megahertz = 0.0;
        // The text is in MHz: "2400.000" becomes 2.4e9 Hz.
        if (value >> megahertz && megahertz > 0.0)
            frequencies.push_back(megahertz * 1e6);
    }
    return frequencies;
}

} // namespace

int LogicalProcessorCount()
{
    const long count = sysconf(_SC_NPROCESSORS_ONLN);
    return count > 0 ? static_cast<int>(count) : 1;
}

uint64_t PhysicalMemoryBytes()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0;
    // Both factors are widened before multiplying, because the product can exceed a 32-bit long.
    return static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize);
}

uint64_t AvailableMemoryBytes()
{
    std::ifstream memInfo("/proc/meminfo");
    std::string line;
    while (std::getline(memInfo, line)) {
        if (line.rfind("MemAvailable:", 0) != 0)
            continue;
        // 13 is the length of "MemAvailable:". The stream skips the blanks after it, and the kB
        // figure is multiplied by 1024.
        std::istringstream value(line.substr(13));
        uint64_t kilobytes = 0;
        return (value >> kilobytes) ? kilobytes * 1024 : 0;
    }
    return 0;
}

std::string CpuBrandString()
{
    const std::string brand = cpuidBrandString();
    if (!brand.empty())
        return brand;
    const std::vector<std::string> names = cpuInfoValues("model name");
    return names.empty() ? std::string() : names.front();
}

double AverageCpuClockHz()
{
    const std::vector<double> scaling = scalingFrequenciesHz();
    // The two sources are never mixed: one usable scaling figure is enough to leave /proc/cpuinfo
    // unread.
    if (!scaling.empty())
        return average(scaling);
    return average(cpuInfoFrequenciesHz());
}

void AdviseLargePages(const void* data, size_t bytes)
{
#if defined(MADV_HUGEPAGE)
    constexpr uintptr_t kHugePageBytes = uintptr_t(2) << 20;
    // A buffer of at least two huge pages, 4 MiB, holds one whole aligned page wherever it starts.
    if (!data || bytes < 2 * kHugePageBytes)
        return;
    // Only whole huge pages inside the buffer: the neighbours' memory keeps its settings.
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
    // The start is rounded up and the end down: 6 MiB of data beginning at 3 MiB gives the range
    // from 4 to 8 MiB. The result of madvise is ignored, since it is only a hint.
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(kHugePageBytes - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

} // namespace Kvl::Platform
