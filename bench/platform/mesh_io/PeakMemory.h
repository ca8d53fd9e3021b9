#pragma once

// The process's resident memory and its peak, for the mesh-store benchmarks:
// read from and reset through /proc (Linux).
#include <cstdint>
#include <fstream>
#include <string>

namespace MeshBench {

// A "<field>: <n> kB" line of /proc/self/status, in KiB; 0 when absent.
inline uint64_t StatusKiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0)
            return std::stoull(line.substr(prefix.size()));
    return 0;
}

// Starts a new peak (VmHWM) from the current resident size.
inline bool ResetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    return bool(clear);
}

} // namespace MeshBench
