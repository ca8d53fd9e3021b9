#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>

namespace Kvl::AppCreate {

// How one run of an engine program ended.
struct StepOutcome {
    bool cancelled = false;
    bool startFailed = false;
    bool crashed = false;
    int exitCode = -1;
    QString output;  // standard output and error, merged
    QString reason;  // the program's last own line before it ended, for the user
    QString problem; // why it did not start
    bool Succeeded() const { return !cancelled && !startFailed && !crashed && exitCode == 0; }
};

// One engine program run as a child process in the working folder, watched
// in short waits: its output is read as it comes (its "progress N%" lines
// are passed on), its memory sampled, and the cancel flag honoured by ending
// it (the engine ends its own children on that signal). Peak figures are kept
// over every Run of the object.
class StepProcess {
public:
    StepProcess(const QString& program, const QString& workingFolder, const std::atomic<bool>& cancel);

    StepOutcome Run(const QStringList& arguments, const std::function<void(int percent)>& onPercent);

    uint64_t PeakMemoryBytes() const { return m_peakMemory; }
    uint64_t PageFaults() const { return m_pageFaults; }

private:
    QString m_program, m_workingFolder;
    const std::atomic<bool>& m_cancel;
    uint64_t m_peakMemory = 0, m_pageFaults = 0;
};

} // namespace Kvl::AppCreate
