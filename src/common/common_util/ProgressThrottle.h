#pragma once

#include <kvl_common_util_export.h>

#include <atomic>
#include <cstdint>

namespace Kvl::Utilities {

// Lets through the reports of one job's fraction that are worth showing: a
// whole percent above every one let through before, at most one per interval
// (the first and 100 always pass). So the shown value never goes back and a
// job reporting thousands of times a second costs a few repaints. Any thread;
// several threads may report at once.
class KVL_COMMON_UTIL_EXPORT ProgressThrottle {
public:
    // Milliseconds of a steady clock; tests drive their own.
    using Clock = int64_t (*)();

    explicit ProgressThrottle(int intervalMs = 250, Clock clock = nullptr);

    // The percent (0..100) to show for `fraction`, or -1 when the report is
    // dropped. A fraction that is not finite is dropped; one outside 0..1 is
    // clamped.
    int admit(double fraction);
    // The last percent let through; -1 before the first.
    int shown() const { return m_shown.load(); }

    // The whole percent of a fraction in 0..1, rounded down; a fraction that
    // misses a whole percent only by the float's rounding (0.42f) reaches it.
    static int percentOf(double fraction);

private:
    const int m_intervalMs;
    const Clock m_clock;
    std::atomic<int> m_shown{-1};
    std::atomic<int64_t> m_lastMs{0};
};

} // namespace Kvl::Utilities
