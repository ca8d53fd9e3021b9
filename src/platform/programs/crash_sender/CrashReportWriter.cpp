#include "CrashReportWriter.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSysInfo>

#include <utility>

namespace Kvl::CrashSender {
namespace {

const QString REPORT_FILE_NAME = QStringLiteral("report.json");
constexpr qint64 COPY_CHUNK_BYTES = 1 << 20;
constexpr int MAX_FOLDER_ATTEMPTS = 100;

struct CopiedFile {
    QString fileName;
    qint64 size = 0;
    QByteArray sha256Hex;
};

// A failed copy tells whose fault it was: an unreadable input, or the report folder.
struct CopyOutcome {
    ECrashSenderExit exitCode = eCrashSenderSuccess;
    QString error;
};

CopyOutcome Failure(ECrashSenderExit exitCode, QString error)
{
    return {exitCode, std::move(error)};
}

// Opens an input for reading; the error text names the path.
bool OpenInput(const QString& path, const QString& what, QFile& file, QString& error)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        error = QStringLiteral("The %1 '%2' does not exist.").arg(what, path);
        return false;
    }
    if (!info.isFile()) {
        error = QStringLiteral("The %1 '%2' is not a file.").arg(what, path);
        return false;
    }
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("The %1 '%2' cannot be read: %3").arg(what, path, file.errorString());
        return false;
    }
    return true;
}

// Copies in one pass and hashes the very bytes it writes, so that the report's
// size and digest describe the copy that is kept.
CopyOutcome CopyHashed(QFile& source, const QString& targetPath, CopiedFile& copied)
{
    QFile target(targetPath);
    if (!target.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return Failure(eCrashSenderWriteFailed,
                       QStringLiteral("Cannot create '%1': %2").arg(targetPath, target.errorString()));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    qint64 size = 0;
    for (;;) {
        const QByteArray chunk = source.read(COPY_CHUNK_BYTES);
        if (chunk.isEmpty()) {
            if (source.error() != QFileDevice::NoError)
                return Failure(eCrashSenderInputMissing,
                               QStringLiteral("Reading '%1' failed: %2").arg(source.fileName(), source.errorString()));
            break;
        }
        if (target.write(chunk) != chunk.size())
            return Failure(eCrashSenderWriteFailed,
                           QStringLiteral("Writing '%1' failed: %2").arg(targetPath, target.errorString()));
        hash.addData(chunk);
        size += chunk.size();
    }
    const bool flushed = target.flush();
    target.close();
    if (!flushed || target.error() != QFileDevice::NoError)
        return Failure(eCrashSenderWriteFailed,
                       QStringLiteral("Writing '%1' failed: %2").arg(targetPath, target.errorString()));
    copied.fileName = QFileInfo(targetPath).fileName();
    copied.size = size;
    copied.sha256Hex = hash.result().toHex();
    return {};
}

// The copies keep their own names unless a name is already taken in the folder
// (a dump called "report.json", a log named like the dump).
QString CopyName(const QString& sourcePath, const QString& prefix, const QStringList& taken)
{
    const QString name = QFileInfo(sourcePath).fileName();
    return taken.contains(name) ? prefix + name : name;
}

QJsonObject FileEntry(const QString& sourcePath, const CopiedFile& copied)
{
    return QJsonObject{{QStringLiteral("file"), copied.fileName},
                       {QStringLiteral("source"), QDir::toNativeSeparators(QFileInfo(sourcePath).absoluteFilePath())},
                       {QStringLiteral("size"), static_cast<double>(copied.size)},
                       {QStringLiteral("sha256"), QString::fromLatin1(copied.sha256Hex)}};
}

QJsonObject OsEntry()
{
    return QJsonObject{
        {QStringLiteral("name"), QSysInfo::prettyProductName()},
        {QStringLiteral("type"), QSysInfo::productType()},
        {QStringLiteral("version"), QSysInfo::productVersion()},
        {QStringLiteral("kernel"), QSysInfo::kernelType() + QLatin1Char(' ') + QSysInfo::kernelVersion()},
        {QStringLiteral("architecture"), QSysInfo::currentCpuArchitecture()}};
}

bool WriteJson(const QString& path, const QJsonObject& report, QString& error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = QStringLiteral("Cannot create '%1': %2").arg(path, file.errorString());
        return false;
    }
    const QByteArray text = QJsonDocument(report).toJson(QJsonDocument::Indented);
    if (file.write(text) != text.size() || !file.commit()) {
        error = QStringLiteral("Writing '%1' failed: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

// The dump is what matters: a log that cannot be read is noted in the report and
// in the warnings, not fatal. Only a folder that cannot be written fails.
CopyOutcome AddLog(const QString& logPath, const QString& folder, const QStringList& taken, QJsonObject& report,
                   QStringList& warnings)
{
    const QString target = folder + QLatin1Char('/') + CopyName(logPath, QStringLiteral("log-"), taken);
    QFile log;
    CopiedFile logCopy;
    CopyOutcome outcome;
    QString error;
    if (!OpenInput(logPath, QStringLiteral("log"), log, error))
        outcome = Failure(eCrashSenderInputMissing, error);
    else
        outcome = CopyHashed(log, target, logCopy);
    if (outcome.exitCode == eCrashSenderWriteFailed)
        return outcome;
    if (outcome.exitCode == eCrashSenderSuccess) {
        report.insert(QStringLiteral("log"), FileEntry(logPath, logCopy));
        return outcome;
    }
    QFile::remove(target); // a copy cut short by a read error
    warnings.append(outcome.error);
    report.insert(QStringLiteral("log"), QJsonObject{{QStringLiteral("source"), QDir::toNativeSeparators(logPath)},
                                                     {QStringLiteral("error"), outcome.error}});
    return {};
}

// Makes a new folder of its own: an existing one (the same second and a reused
// process number) is never written into.
bool MakeReportFolder(const QString& reportsFolder, const QString& baseName, QString& folder, QString& error)
{
    QDir reports(reportsFolder);
    if (!reports.mkpath(QStringLiteral("."))) {
        error = QStringLiteral("Cannot create the folder '%1'.").arg(reportsFolder);
        return false;
    }
    for (int attempt = 1; attempt <= MAX_FOLDER_ATTEMPTS; ++attempt) {
        const QString name = attempt == 1 ? baseName : QStringLiteral("%1-%2").arg(baseName).arg(attempt);
        if (reports.exists(name))
            continue;
        if (!reports.mkdir(name)) {
            error = QStringLiteral("Cannot create the folder '%1'.").arg(reports.filePath(name));
            return false;
        }
        folder = reports.filePath(name);
        return true;
    }
    error = QStringLiteral("Too many reports named '%1' in '%2'.").arg(baseName, reportsFolder);
    return false;
}

} // namespace

CrashReportWriter::CrashReportWriter(QString reportsFolder, QDateTime time, qint64 processId)
    : m_reportsFolder(std::move(reportsFolder)), m_time(time.toUTC()), m_processId(processId)
{}

CrashReportResult CrashReportWriter::Write(const CrashReportRequest& request) const
{
    CrashReportResult result;
    auto fail = [&result](ECrashSenderExit exitCode, const QString& error) {
        result.exitCode = exitCode;
        result.error = error;
        result.reportFolder.clear();
        return result;
    };

    QFile dump;
    QString error;
    if (!OpenInput(request.dumpPath, QStringLiteral("dump"), dump, error))
        return fail(eCrashSenderInputMissing, error);

    const QString baseName =
        m_time.toString(QStringLiteral("yyyyMMdd-hhmmss")) + QLatin1Char('-') + QString::number(m_processId);
    QString folder;
    if (!MakeReportFolder(m_reportsFolder, baseName, folder, error))
        return fail(eCrashSenderWriteFailed, error);
    auto failAndRemove = [&](ECrashSenderExit exitCode, const QString& reason) {
        QDir(folder).removeRecursively();
        return fail(exitCode, reason);
    };

    QJsonObject report{{QStringLiteral("time"), m_time.toString(Qt::ISODate)},
                       {QStringLiteral("process"), request.processName},
                       {QStringLiteral("version"), request.version},
                       {QStringLiteral("os"), OsEntry()}};
    QStringList taken{REPORT_FILE_NAME};

    CopiedFile dumpCopy;
    const QString dumpName = CopyName(request.dumpPath, QStringLiteral("dump-"), taken);
    const CopyOutcome dumpOutcome = CopyHashed(dump, folder + QLatin1Char('/') + dumpName, dumpCopy);
    if (dumpOutcome.exitCode != eCrashSenderSuccess)
        return failAndRemove(dumpOutcome.exitCode, dumpOutcome.error);
    report.insert(QStringLiteral("dump"), FileEntry(request.dumpPath, dumpCopy));
    taken.append(dumpName);

    if (!request.logPath.isEmpty()) {
        const CopyOutcome logOutcome = AddLog(request.logPath, folder, taken, report, result.warnings);
        if (logOutcome.exitCode != eCrashSenderSuccess)
            return failAndRemove(logOutcome.exitCode, logOutcome.error);
    }

    if (!WriteJson(folder + QLatin1Char('/') + REPORT_FILE_NAME, report, error))
        return failAndRemove(eCrashSenderWriteFailed, error);
    result.reportFolder = folder;
    return result;
}

} // namespace Kvl::CrashSender
