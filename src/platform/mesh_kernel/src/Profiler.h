#pragma once

#include "Mavix/Core/EQvmStatus.h"
#include "Mavix/Core/ProfilerRecord.h"

#include <QElapsedTimer>

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace Mavix::Core {

class ILogger;
class IProfilerSource;

// Waypoints in a ring of the last kCapacity, each with the source's snapshot.
class Profiler {
public:
    static constexpr size_t kCapacity = 10000;

    Profiler();

    EQvmStatus Waypoint(const std::wstring& text, ILogger& logger);
    void SetSource(IProfilerSource* source);
    std::vector<ProfilerRecord> Records() const;

private:
    std::wstring TakeSnapshot();
    void Store(ProfilerRecord record);

    QElapsedTimer m_clock;
    // Held while a snapshot is taken, so that a source removed by SetSource is
    // no longer in use once SetSource returns. Recursive: a source may itself
    // pass a waypoint.
    std::recursive_mutex m_sourceMutex;
    IProfilerSource* m_source = nullptr;
    mutable std::mutex m_ringMutex;
    std::vector<ProfilerRecord> m_ring;
    size_t m_oldest = 0;
};

} // namespace Mavix::Core
