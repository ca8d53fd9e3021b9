/*
 * Runs one external program to its end and records how it ended. Run starts the child and then
 * loops in short waits; each turn reads output, lets pending events through, samples memory and
 * looks at the cancel flag. OutputReader cuts the byte stream into lines and sorts them into
 * percents and the latest reason. The outcome belongs to a single Run, while the memory figures
 * live in the object.
 */
#include "StepProcess.h"

#include <Kvl/Platform/ProcessInfo.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>

namespace Kvl::AppCreate {

namespace {

constexpr int kWaitMs = 100;
constexpr int kEventsMs = 50;
// After this the asked program is killed.
constexpr int kTerminateGraceMs = 5000;
// More output of one step than this does not go into the run log.
constexpr int kOutputBudget = 8 * 1024 * 1024;

// Such a line would match kOwnLine too, so Line tests this one first: "[step] progress 42%"
// reports 42, while "[step] No photos" becomes the reason "No photos".
const QRegularExpression kProgressLine(QStringLiteral("^\\[[^\\]]+\\] progress (\\d+)%\\s*$"));
const QRegularExpression kOwnLine(QStringLiteral("^\\[[^\\]]+\\] (.+)$"));

// The engine's programs keep every core busy: started below the GUI thread,
// they leave it its turn, so the program stays responsive during a run.
class EngineChild : public QProcess {
protected:
    // On Unix Qt calls this in the forked child before the program is loaded, so this process
    // keeps its priority. A failure is ignored, as the run can go on without it.
    void setupChildProcess() override { (void)Kvl::Platform::LowerCurrentThreadPriority(); }
};

class OutputReader {
public:
    explicit OutputReader(const std::function<void(int)>& onPercent) : m_onPercent(onPercent) {}

    void Read(QProcess& process, StepOutcome& outcome)
    {
        const QByteArray chunk = process.readAll();
        if (chunk.isEmpty())
            return;
        // The room left is counted in characters but cut in bytes. UTF-8 never decodes to more
        // UTF-16 units than it has bytes, so the budget holds. Lines are still parsed after it is
        // used up.
        if (outcome.output.size() < kOutputBudget)
            outcome.output += QString::fromUtf8(chunk.left(kOutputBudget - outcome.output.size()));
        // A chunk may end in the middle of a line; the rest waits here for the next one.
        m_pending += chunk;
        int end = 0;
        while ((end = m_pending.indexOf('\n')) >= 0) {
            Line(QString::fromUtf8(m_pending.left(end)).trimmed(), outcome);
            m_pending.remove(0, end + 1);
        }
    }

    void Finish(StepOutcome& outcome)
    {
        // A last line without a line end would otherwise be lost, and it may be the one with the
        // reason.
        if (!m_pending.isEmpty())
            Line(QString::fromUtf8(m_pending).trimmed(), outcome);
        m_pending.clear();
    }

private:
    void Line(const QString& line, StepOutcome& outcome)
    {
        const QRegularExpressionMatch progress = kProgressLine.match(line);
        if (progress.hasMatch()) {
            if (m_onPercent)
                m_onPercent(progress.captured(1).toInt());
            return;
        }
        const QRegularExpressionMatch own = kOwnLine.match(line);
        if (own.hasMatch())
            outcome.reason = own.captured(1);
    }

    // A reference, so the callback must outlive the reader.
    const std::function<void(int)>& m_onPercent;
    QByteArray m_pending;
};

} // namespace

// The flag is kept by reference and must outlive this object; a change made on another thread is
// seen in the loop's next turn.
StepProcess::StepProcess(const QString& program, const QString& workingFolder, const std::atomic<bool>& cancel)
    : m_program(program), m_workingFolder(workingFolder), m_cancel(cancel)
{}

StepOutcome StepProcess::Run(const QStringList& arguments, const std::function<void(int)>& onPercent)
{
    StepOutcome outcome;
    OutputReader reader(onPercent);
    EngineChild process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(m_workingFolder);
    // The engine's scratch folders (and colmap's within them) go into the
    // working folder too: a run writes only where the user chose, whose room
    // was measured, and its end removes them with the rest.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& name : {QStringLiteral("TMPDIR"), QStringLiteral("TMP"), QStringLiteral("TEMP")})
        environment.insert(name, QDir::toNativeSeparators(m_workingFolder));
    process.setProcessEnvironment(environment);
    process.start(m_program, arguments, QIODevice::ReadWrite);
    if (!process.waitForStarted()) {
        outcome.startFailed = true;
        outcome.problem = process.errorString();
        return outcome;
    }
    // With a dispatcher, as on the GUI thread, events are handled inside the loop, so other slots
    // may run before Run returns.
    const bool hasEvents = QAbstractEventDispatcher::instance(QThread::currentThread()) != nullptr;
    // waitForFinished answers false on a timeout but also when there is nothing left to wait for;
    // the state check ends the loop then.
    while (!process.waitForFinished(kWaitMs) && process.state() == QProcess::Running) {
        reader.Read(process, outcome);
        if (hasEvents)
            QCoreApplication::processEvents(QEventLoop::AllEvents, kEventsMs);
        if (const auto memory = Kvl::Platform::SampleProcessMemory(process.processId())) {
            m_peakMemory = std::max(m_peakMemory, memory->peakWorkingSetBytes);
            m_pageFaults = std::max(m_pageFaults, memory->pageFaults);
        }
        if (m_cancel.load()) {
            outcome.cancelled = true;
            // Both waits are bounded, so a child that does not react holds up a cancel for about
            // ten seconds at most.
            process.terminate();
            if (!process.waitForFinished(kTerminateGraceMs)) {
                process.kill();
                (void)process.waitForFinished(kTerminateGraceMs);
            }
            break;
        }
    }
    // Fetches what came after the last turn. For a program that ends within the first wait this is
    // the only read.
    reader.Read(process, outcome);
    reader.Finish(outcome);
    // Qt reports a killed program as crashed, so after a cancel crashed stays false and exitCode
    // stays -1.
    if (!outcome.cancelled) {
        outcome.crashed = process.exitStatus() == QProcess::CrashExit;
        outcome.exitCode = process.exitCode();
    }
    process.close();
    return outcome;
}

} // namespace Kvl::AppCreate
