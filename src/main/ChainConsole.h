#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

namespace Kvl {

// The chain's progress as lines on the console, for a person watching a run
// without a window: "step 3/9 pair selection: 42%". A step's start and end
// always get a line; between them the percents an engine program prints
// ("[<program>] progress 42%") are passed on when they rise, one line a
// second at most.
class ChainConsole {
public:
    using Print = std::function<void(const QString& line)>;
    // Milliseconds of a steady clock; null takes the system's.
    using Clock = int64_t (*)();

    // An empty print writes to standard output.
    explicit ChainConsole(Print print = {}, int intervalMs = 1000, Clock clock = nullptr);

    // `step` counts from 1.
    void StepBegan(int step, int steps, const QString& name);
    // The program's output as it comes, in pieces of any size.
    void StepOutput(const QByteArray& output);
    void StepEnded();

    // The percent of a line "[<program>] progress <n>%", or -1 for any other line.
    static int PercentOfLine(const QByteArray& line);
    // The name a person reads for the chain program with this file name.
    static QString StepName(const QString& programFileName);

private:
    void Show(int percent);

    Print m_print;
    const int m_intervalMs;
    const Clock m_clock;
    int m_step = 0;
    int m_steps = 0;
    QString m_name;
    int m_shown = -1;
    int64_t m_shownAtMs = 0;
    QByteArray m_partialLine;
};

} // namespace Kvl
