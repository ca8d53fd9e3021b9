#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QProcess;

namespace Kvl {

// How a started child program ended.
struct ProcessOutcome {
    // The program ran and exited by itself (it neither failed to start, crashed
    // nor was stopped for running too long); exitCode is then its code.
    bool finished = false;
    int exitCode = -1;
    bool timedOut = false;
    bool startFailed = false;
    // Why the program did not finish, for the log.
    QString problem;
};

// Waits for a started process in short waits, letting Qt process events in
// between, and stops it after timeLimitMs (never when it is negative). When
// output is given, the merged output is collected into it, at most
// kBatchOutputBudget bytes. `onOutput`, when given, hears every piece of the
// output as it comes, whether or not it still fits into `output`.
ProcessOutcome WaitForProcess(QProcess& process, qint64 timeLimitMs, QByteArray* output,
                              const std::function<void(const QByteArray&)>& onOutput = {});

// More output of one step than this is dropped (and said so in the log).
constexpr int kBatchOutputBudget = 16 * 1024 * 1024;

} // namespace Kvl
