#include "BatchProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>

namespace Kvl {

namespace {

constexpr int kWaitSliceMs = 500;

void CollectOutput(QProcess& process, QByteArray* output, bool& truncated,
                   const std::function<void(const QByteArray&)>& onOutput)
{
    if (output == nullptr)
        return;
    const QByteArray chunk = process.readAll();
    if (onOutput && !chunk.isEmpty())
        onOutput(chunk);
    const int room = kBatchOutputBudget - output->size();
    if (chunk.size() > room)
        truncated = true;
    output->append(chunk.left(qMax(room, 0)));
}

} // namespace

ProcessOutcome WaitForProcess(QProcess& process, qint64 timeLimitMs, QByteArray* output,
                              const std::function<void(const QByteArray&)>& onOutput)
{
    ProcessOutcome outcome;
    QElapsedTimer clock;
    clock.start();
    bool truncated = false;
    while (process.state() != QProcess::NotRunning) {
        if (timeLimitMs >= 0 && clock.elapsed() > timeLimitMs) {
            outcome.timedOut = true;
            process.kill();
            (void)process.waitForFinished(kWaitSliceMs * 10);
            break;
        }
        (void)process.waitForFinished(kWaitSliceMs);
        CollectOutput(process, output, truncated, onOutput);
        QCoreApplication::processEvents(QEventLoop::AllEvents, kWaitSliceMs);
    }
    CollectOutput(process, output, truncated, onOutput);
    if (truncated)
        output->append("\n[output cut off: more than the log keeps]\n");

    if (outcome.timedOut)
        outcome.problem = QStringLiteral("stopped after running longer than %1 s").arg(timeLimitMs / 1000);
    else if (process.error() == QProcess::FailedToStart) {
        outcome.startFailed = true;
        outcome.problem = QStringLiteral("could not be started: ") + process.errorString();
    } else if (process.exitStatus() == QProcess::CrashExit)
        outcome.problem = QStringLiteral("crashed");
    else {
        outcome.finished = true;
        outcome.exitCode = process.exitCode();
    }
    return outcome;
}

} // namespace Kvl
