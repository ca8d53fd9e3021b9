/*
 * Prints a step's progress and failure lines and checks its required paths. Each line is flushed
 * at once, so a reader on a pipe sees it without delay.
 */
#include "EngineRun.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <utility>

namespace Kvl::Engine {
namespace {

constexpr int64_t kFractionIntervalMs = 1000;

// A steady clock, so that a change of the system time cannot hold back or hasten the progress
// lines.
int64_t SteadyMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

struct EngineRun::FractionState {
    std::mutex mutex;
    // Below zero, so that 0% already counts as a rise.
    int printed = -1;
    int64_t printedAtMs = 0;
};

EngineRun::EngineRun(QString program, EngineArguments arguments)
    : m_program(std::move(program)), m_arguments(std::move(arguments)), m_fraction(std::make_shared<FractionState>())
{}

void EngineRun::Fraction(double done, double total) const
{
    // Written as a negation so that a total that is not a number is refused too.
    if (!(total > 0.0) || !std::isfinite(done) || !std::isfinite(total))
        return;
    // Rounded down, but 29 of 100 is 29 even where the division falls just short.
    const int percent = std::min(100, static_cast<int>(std::floor(std::clamp(done / total, 0.0, 1.0) * 100.0 + 1e-4)));
    // Held until the line is printed, which keeps percents from several threads in rising order.
    std::lock_guard<std::mutex> lock(m_fraction->mutex);
    const int64_t now = SteadyMilliseconds();
    // After 40%, a 41% that comes 300 ms later is dropped and a 43% after 1200 ms is printed. 100%
    // skips the wait but appears once only.
    if (percent <= m_fraction->printed || (percent < 100 && now - m_fraction->printedAtMs < kFractionIntervalMs))
        return;
    m_fraction->printed = percent;
    m_fraction->printedAtMs = now;
    Progress(QString("progress %1%").arg(percent));
}

void EngineRun::Progress(const QString& message) const
{
    std::fprintf(stdout, "[%s] %s\n", qPrintable(m_program), qPrintable(message));
    std::fflush(stdout);
}

int EngineRun::Fail(EEngineExit code, const QString& reason) const
{
    std::fprintf(stderr, "[%s] %s\n", qPrintable(m_program), qPrintable(reason));
    std::fflush(stderr);
    return code;
}

// An option given with an empty value counts as missing. `exitCode` is set only on failure.
bool EngineRun::RequiredPath(const QString& option, QString& path, int& exitCode) const
{
    path = m_arguments.Path(option);
    if (!path.isEmpty())
        return true;
    exitCode = Fail(eEngineUsage, QString("option \"%1\" is required").arg(option));
    return false;
}

} // namespace Kvl::Engine
