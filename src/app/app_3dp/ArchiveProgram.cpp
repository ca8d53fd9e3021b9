/*
 * Finds the bsdtar executable, runs it to pack a folder into a gzip-compressed tar archive, and
 * runs it again to prove that the archive can be read. Both runs go through one helper, which
 * polls the child process and stops its process group on a cancel or when the time limit is
 * reached. A failed step fills in the outcome and ends the packing, so the later checks can rely
 * on the earlier ones. The program override sits behind a mutex and the time limit is atomic, so
 * both can be set from another thread.
 */
#include "ArchiveProgram.h"

#include <Kvl/Platform/ProcessInfo.h>
#include <common_res/String.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <atomic>
#include <mutex>

namespace Kvl::App3dp {

namespace String = Kvl::Resource::String;

namespace {

std::mutex g_overrideMutex;
QString g_override;
bool g_overridden = false;
std::atomic<int> g_timeLimitMs{ArchiveProgram::kDefaultTimeLimitMs};

QString ExecutableName()
{
#if defined(Q_OS_WIN)
    return String::DEFAULT_BSDTAR_EXE + QStringLiteral(".exe");
#else
    return String::DEFAULT_BSDTAR_EXE;
#endif
}

// The isFile test matters because folders usually carry the execute permission too and would pass
// isExecutable alone.
bool IsProgram(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

QString Tail(const QByteArray& output)
{
    // Keeps the end of the output, where a command-line tool usually prints the error that stopped
    // it. Of 1000 characters, the last 400 are shown.
    constexpr int kShownChars = 400;
    const QString text = QString::fromLocal8Bit(output).trimmed();
    return text.size() > kShownChars ? text.right(kShownChars) : text;
}

} // namespace

void ArchiveProgram::setProgramOverride(const QString& path)
{
    std::lock_guard<std::mutex> lock(g_overrideMutex);
    g_override = path;
    // The flag is kept apart from the path so that Locate can tell "no override" from an override
    // that names no usable program.
    g_overridden = !path.isEmpty();
}

void ArchiveProgram::setTimeLimitMs(int milliseconds)
{
    // Zero or a negative value restores the default of 120000 ms; it does not mean "no limit".
    g_timeLimitMs = milliseconds > 0 ? milliseconds : kDefaultTimeLimitMs;
}

int ArchiveProgram::timeLimitMs()
{
    return g_timeLimitMs.load();
}

QString ArchiveProgram::Locate()
{
    {
        std::lock_guard<std::mutex> lock(g_overrideMutex);
        // An override that is not an executable file gives an empty path instead of falling
        // through to the lookup, so an installed bsdtar cannot stand in for it.
        if (g_overridden)
            return IsProgram(g_override) ? QFileInfo(g_override).absoluteFilePath() : QString();
    }
    const QDir programFolder(QCoreApplication::applicationDirPath());
    for (const QString& candidate :
         {programFolder.filePath(String::DEFAULT_BSDTAR_DIR + QLatin1Char('/') + ExecutableName()),
          programFolder.filePath(ExecutableName())}) {
        if (IsProgram(candidate))
            return candidate;
    }
    return QStandardPaths::findExecutable(ExecutableName());
}

bool ArchiveProgram::IsGzipFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(2);
    // The size test comes first because an empty or one-byte file has no head[1]. The casts are
    // needed where char is signed: there 0x8b reads as -117 and would never equal 139.
    return head.size() == 2 && quint8(head[0]) == 0x1f && quint8(head[1]) == 0x8b;
}

namespace {

// Also bounds how late a cancel or the time limit is noticed: by about one poll, 50 ms.
constexpr int kPollMs = 50;

// The archive program in a process group of its own: whatever it starts ends
// with it when it is stopped, and nothing of it runs on after the step,
// whichever way the step ended.
class ArchiverProcess : public QProcess {
public:
    // Covers each way out of Pack. After a normal end or a Stop the leader is already 0 and this
    // does nothing.
    ~ArchiverProcess() override { EndGroup(); }
    // Valid only once the start has been confirmed, since processId() is 0 before that. With 0 as
    // leader, EndGroup signals nothing.
    void Started() { m_leader = processId(); }
    // Once only: afterwards the group's number may belong to someone else.
    void EndGroup()
    {
        if (m_leader > 0)
            (void)Kvl::Platform::EndProcessGroup(m_leader);
        m_leader = 0;
    }
    // Ends the group, then the program itself where the system has no groups.
    void Stop()
    {
        EndGroup();
        kill();
        waitForFinished(ArchiveProgram::kStartTimeoutMs);
    }

protected:
    // Qt calls this in the child between fork and exec, on Unix only. The group therefore exists
    // before the program can start helpers of its own.
    void setupChildProcess() override { (void)Kvl::Platform::StartOwnProcessGroup(); }

private:
    qint64 m_leader = 0;
};

// eFinished says only that the process ended by itself. A crash or a non-zero exit code counts as
// finished too, so the caller must still look at both.
enum class ERun { eFinished, eNotStarted, eTimedOut, eCancelled };

// Runs the program to its end, its time limit or a cancel request.
ERun Run(ArchiverProcess& process, const QString& program, const QStringList& arguments, const QString& folder,
         const std::atomic<bool>* cancel, int limitMs)
{
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(folder);
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(ArchiveProgram::kStartTimeoutMs)) {
        process.Stop();
        return ERun::eNotStarted;
    }
    process.Started();
    // Gives the program end-of-file on its standard input, so it cannot sit waiting for an answer
    // until the time limit.
    process.closeWriteChannel();
    QElapsedTimer clock;
    clock.start();
    while (!process.waitForFinished(kPollMs)) {
        // waitForFinished also returns false when the process has already ended. Without this test
        // such a run would go on polling and be reported as timed out.
        if (process.state() == QProcess::NotRunning)
            break;
        if (cancel != nullptr && cancel->load()) {
            process.Stop();
            return ERun::eCancelled;
        }
        if (clock.elapsed() >= limitMs) {
            process.Stop();
            return ERun::eTimedOut;
        }
    }
    // Helpers the program left behind go with it.
    process.EndGroup();
    return ERun::eFinished;
}

} // namespace

PrintOutcome ArchiveProgram::Pack(const QString& program, const QString& folder, const QString& archive,
                                  const std::atomic<bool>* cancel)
{
    PrintOutcome outcome;
    outcome.target = archive;
    const QString name = QFileInfo(program).fileName();
    if (program.isEmpty() || !IsProgram(program)) {
        outcome.result = EPrintResult::eArchiverMissing;
        return outcome;
    }
    // Read once, so both runs and the timeout message use the same value even if the limit changes
    // meanwhile. It applies to each run separately: with 120000 ms, packing and listing together
    // may take up to four minutes.
    const int limit = timeLimitMs();
    // Turns a run that did not finish into the outcome and returns true when Pack must return. A
    // cancel carries no detail text. A limit of 1500 ms is shown as "1.5".
    const auto stopped = [&](ERun run, ArchiverProcess& process) {
        if (run == ERun::eNotStarted) {
            outcome.result = EPrintResult::eArchiverNotStarted;
            outcome.detail = String::PRINT_FAILED_ARCHIVER_NOT_STARTED_TEXT.arg(name, process.errorString());
        } else if (run == ERun::eCancelled) {
            outcome.result = EPrintResult::eCancelled;
        } else if (run == ERun::eTimedOut) {
            outcome.result = EPrintResult::eArchiverTimedOut;
            outcome.detail =
                String::PRINT_FAILED_ARCHIVER_TIMEOUT_TEXT.arg(name).arg(double(limit) / 1000.0, 0, 'g', 3);
        }
        return run != ERun::eFinished;
    };
    {
        ArchiverProcess process;
        // Error text and normal output share one stream here, so the readAll below also gets what
        // the program wrote to standard error.
        process.setProcessChannelMode(QProcess::MergedChannels);
        if (stopped(
                Run(process, program, {QStringLiteral("-czf"), archive, QStringLiteral(".")}, folder, cancel, limit),
                process))
            return outcome;
        const bool normalExit = process.exitStatus() == QProcess::NormalExit;
        const int exitCode = process.exitCode();
        if (!normalExit || exitCode != 0) {
            outcome.result = EPrintResult::eArchiverFailed;
            // The exit code means nothing after a crash, so -1 is shown with Qt's error text in
            // place of the program's output.
            outcome.detail = String::PRINT_FAILED_ARCHIVER_EXIT_TEXT.arg(name)
                                 .arg(normalExit ? exitCode : -1)
                                 .arg(normalExit ? Tail(process.readAll()) : process.errorString());
            return outcome;
        }
    }
    // Exit code 0 alone is not enough; this cheap look at the first two bytes catches an absent or
    // wrong file before the second run.
    if (!IsGzipFile(archive)) {
        outcome.result = EPrintResult::eArchiveMissing;
        outcome.detail = String::PRINT_FAILED_ARCHIVE_MISSING_TEXT.arg(QDir::toNativeSeparators(archive));
        return outcome;
    }
    // Read back to its end: a gzip header alone (a cut-off or damaged
    // archive) is no archive to hand on while the job's files are deleted.
    ArchiverProcess listing;
    // Kept apart so that a warning on standard error cannot pass for an entry in the emptiness
    // test below.
    listing.setProcessChannelMode(QProcess::SeparateChannels);
    if (stopped(Run(listing, program, {QStringLiteral("-tzf"), archive}, folder, cancel, limit), listing))
        return outcome;
    const bool listed = listing.exitStatus() == QProcess::NormalExit && listing.exitCode() == 0;
    const QByteArray entries = listing.readAllStandardOutput().trimmed();
    if (!listed || entries.isEmpty()) {
        outcome.result = EPrintResult::eArchiveDamaged;
        const QString why = listed ? QStringLiteral("no entries") : Tail(listing.readAllStandardError());
        outcome.detail = String::PRINT_FAILED_ARCHIVE_UNREADABLE_TEXT.arg(QDir::toNativeSeparators(archive), why);
    }
    return outcome;
}

} // namespace Kvl::App3dp
