#include "ChainConsole.h"

#include <QRegularExpression>

#include <chrono>
#include <cstdio>

namespace Kvl {
namespace {

// A program's output line can be anything; a percent line is short.
constexpr int kLongestPercentLine = 256;

int64_t SteadyMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void PrintToStandardOutput(const QString& line)
{
    std::fprintf(stdout, "%s\n", qUtf8Printable(line));
    std::fflush(stdout);
}

struct NamedStep {
    const char* fileName;
    const char* name;
};

// The chain's programs in chain order, by what they do.
constexpr NamedStep kStepNames[] = {
    {"Z10B2.exe", "pose decimation"}, {"Z10A3.exe", "bundle adjustment"},  {"Z10A4.exe", "pair selection"},
    {"Z10B3.exe", "coarse mesh"},     {"Z10B4.exe", "trimming"},           {"Z10B5.exe", "component cleaning"},
    {"Z10A8.exe", "simplification"},  {"Z10A9.exe", "remeshing clean-up"}, {"Z10B1.exe", "package writing"},
};

} // namespace

ChainConsole::ChainConsole(Print print, int intervalMs, Clock clock)
    : m_print(print ? std::move(print) : Print(&PrintToStandardOutput)), m_intervalMs(intervalMs),
      m_clock(clock ? clock : &SteadyMilliseconds)
{}

int ChainConsole::PercentOfLine(const QByteArray& line)
{
    if (line.size() > kLongestPercentLine)
        return -1;
    static const QRegularExpression pattern(QStringLiteral("^\\[[^\\]]*\\] progress (\\d{1,3})%\\s*$"));
    const QRegularExpressionMatch match = pattern.match(QString::fromUtf8(line));
    if (!match.hasMatch())
        return -1;
    const int percent = match.captured(1).toInt();
    return percent <= 100 ? percent : -1;
}

QString ChainConsole::StepName(const QString& programFileName)
{
    for (const NamedStep& step : kStepNames)
        if (programFileName == QLatin1String(step.fileName))
            return QString::fromLatin1(step.name);
    return programFileName;
}

void ChainConsole::StepBegan(int step, int steps, const QString& name)
{
    m_step = step;
    m_steps = steps;
    m_name = name;
    m_shown = -1;
    m_partialLine.clear();
    Show(0);
}

void ChainConsole::StepOutput(const QByteArray& output)
{
    m_partialLine += output;
    int start = 0;
    for (int end = m_partialLine.indexOf('\n'); end >= 0; end = m_partialLine.indexOf('\n', start)) {
        const int percent = PercentOfLine(m_partialLine.mid(start, end - start));
        start = end + 1;
        // The end gets its own line from StepEnded, once the program has succeeded.
        if (percent > m_shown && percent < 100 && m_clock() - m_shownAtMs >= m_intervalMs)
            Show(percent);
    }
    m_partialLine.remove(0, start);
    // A program that never ends its lines must not fill memory.
    if (m_partialLine.size() > kLongestPercentLine)
        m_partialLine.clear();
}

void ChainConsole::StepEnded()
{
    m_partialLine.clear();
    Show(100);
}

void ChainConsole::Show(int percent)
{
    m_shown = percent;
    m_shownAtMs = m_clock();
    m_print(QStringLiteral("step %1/%2 %3: %4%").arg(m_step).arg(m_steps).arg(m_name).arg(percent));
}

} // namespace Kvl
