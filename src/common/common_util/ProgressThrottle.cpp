#include "ProgressThrottle.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace Kvl::Utilities {
namespace {

int64_t SteadyMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

ProgressThrottle::ProgressThrottle(int intervalMs, Clock clock)
    : m_intervalMs(intervalMs < 0 ? 0 : intervalMs), m_clock(clock ? clock : &SteadyMilliseconds)
{}

int ProgressThrottle::percentOf(double fraction)
{
    // Floor, so that 100 means done and not "almost done".
    constexpr double kFloatRounding = 1e-4;
    const double clamped = fraction < 0.0 ? 0.0 : (fraction > 1.0 ? 1.0 : fraction);
    return std::min(100, static_cast<int>(std::floor(clamped * 100.0 + kFloatRounding)));
}

int ProgressThrottle::admit(double fraction)
{
    if (!std::isfinite(fraction))
        return -1;
    const int percent = percentOf(fraction);
    const int64_t now = m_clock();
    int shown = m_shown.load();
    while (percent > shown) {
        const bool first = shown < 0;
        const int64_t last = m_lastMs.load();
        if (!first && percent < 100 && now - last < m_intervalMs)
            return -1;
        // One reporter wins a given step; the others see the new value and retry.
        if (m_shown.compare_exchange_weak(shown, percent)) {
            m_lastMs.store(now);
            return percent;
        }
    }
    return -1;
}

} // namespace Kvl::Utilities
