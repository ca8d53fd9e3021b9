#include "ArchiveProgram.h"

#include <common_res/String.h>

#include <QCoreApplication>
#include <QDir>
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

bool IsProgram(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

QString Tail(const QByteArray& output)
{
    constexpr int kShownChars = 400;
    const QString text = QString::fromLocal8Bit(output).trimmed();
    return text.size() > kShownChars ? text.right(kShownChars) : text;
}

} // namespace

void ArchiveProgram::setProgramOverride(const QString& path)
{
    std::lock_guard<std::mutex> lock(g_overrideMutex);
    g_override = path;
    g_overridden = !path.isEmpty();
}

void ArchiveProgram::setTimeLimitMs(int milliseconds)
{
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
    return head.size() == 2 && quint8(head[0]) == 0x1f && quint8(head[1]) == 0x8b;
}

PrintOutcome ArchiveProgram::Pack(const QString& program, const QString& folder, const QString& archive)
{
    PrintOutcome outcome;
    outcome.target = archive;
    const QString name = QFileInfo(program).fileName();
    if (program.isEmpty() || !IsProgram(program)) {
        outcome.result = EPrintResult::eArchiverMissing;
        return outcome;
    }
    QProcess process;
    process.setProgram(program);
    process.setArguments({QStringLiteral("-czf"), archive, QStringLiteral(".")});
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(kStartTimeoutMs)) {
        outcome.result = EPrintResult::eArchiverNotStarted;
        outcome.detail = String::PRINT_FAILED_ARCHIVER_NOT_STARTED_TEXT.arg(name, process.errorString());
        process.kill();
        process.waitForFinished(kStartTimeoutMs);
        return outcome;
    }
    process.closeWriteChannel();
    const int limit = timeLimitMs();
    if (!process.waitForFinished(limit)) {
        process.kill();
        process.waitForFinished(kStartTimeoutMs);
        outcome.result = EPrintResult::eArchiverTimedOut;
        outcome.detail = String::PRINT_FAILED_ARCHIVER_TIMEOUT_TEXT.arg(name).arg(double(limit) / 1000.0, 0, 'g', 3);
        return outcome;
    }
    const bool normalExit = process.exitStatus() == QProcess::NormalExit;
    const int exitCode = process.exitCode();
    if (!normalExit || exitCode != 0) {
        outcome.result = EPrintResult::eArchiverFailed;
        outcome.detail = String::PRINT_FAILED_ARCHIVER_EXIT_TEXT.arg(name)
                             .arg(normalExit ? exitCode : -1)
                             .arg(normalExit ? Tail(process.readAll()) : process.errorString());
        return outcome;
    }
    if (!IsGzipFile(archive)) {
        outcome.result = EPrintResult::eArchiveMissing;
        outcome.detail = String::PRINT_FAILED_ARCHIVE_MISSING_TEXT.arg(QDir::toNativeSeparators(archive));
    }
    return outcome;
}

} // namespace Kvl::App3dp
