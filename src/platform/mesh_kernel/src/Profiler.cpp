/*
 * Stamps each waypoint with time, thread and a snapshot from the current source, traces it to the
 * log and stores it in a fixed-size ring. Source and ring have separate locks, and the source's is
 * never taken while the ring's is held.
 */
#include "Profiler.h"

#include "Mavix/Core/ILogger.h"
#include "Mavix/Core/IProfilerSource.h"

#include <QThread>

namespace Mavix::Core {

Profiler::Profiler()
{
    m_clock.start();
    m_ring.reserve(kCapacity);
}

EQvmStatus Profiler::Waypoint(const std::wstring& text, ILogger& logger)
{
    if (text.empty())
        return eQvmInvalidArgument;
    ProfilerRecord record;
    record.msSinceStart = m_clock.elapsed();
    record.threadId = static_cast<uint64_t>(reinterpret_cast<quintptr>(QThread::currentThreadId()));
    record.text = text;
    record.snapshot = TakeSnapshot();
    // Spares building the string when trace is off.
    if (logger.IsLogged(eLogTrace))
        logger.LogText(eLogTrace, L"[kernel] PROFILE " + record.text + L" [" + record.snapshot + L"]");
    Store(std::move(record));
    return eQvmSuccess;
}

void Profiler::SetSource(IProfilerSource* source)
{
    std::lock_guard<std::recursive_mutex> lock(m_sourceMutex);
    m_source = source;
}

std::vector<ProfilerRecord> Profiler::Records() const
{
    std::lock_guard<std::mutex> lock(m_ringMutex);
    std::vector<ProfilerRecord> records;
    records.reserve(m_ring.size());
    // Once full, the ring starts at m_oldest: with m_oldest 2, slots 2 to 9999 come first, then 0
    // and 1. Until then it is 0 and the second insert adds nothing.
    records.insert(records.end(), m_ring.begin() + static_cast<std::ptrdiff_t>(m_oldest), m_ring.end());
    records.insert(records.end(), m_ring.begin(), m_ring.begin() + static_cast<std::ptrdiff_t>(m_oldest));
    return records;
}

std::wstring Profiler::TakeSnapshot()
{
    std::lock_guard<std::recursive_mutex> lock(m_sourceMutex);
    if (m_source == nullptr)
        return {};
    try {
        return m_source->ProfilerSnapshot();
    } catch (...) {
        // A failing source costs only its snapshot; the waypoint is still recorded.
        return L"(snapshot failed)";
    }
}

void Profiler::Store(ProfilerRecord record)
{
    std::lock_guard<std::mutex> lock(m_ringMutex);
    if (m_ring.size() < kCapacity) {
        m_ring.push_back(std::move(record));
        return;
    }
    m_ring[m_oldest] = std::move(record);
    m_oldest = (m_oldest + 1) % kCapacity;
}

} // namespace Mavix::Core
