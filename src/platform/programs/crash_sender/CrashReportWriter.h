#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace Kvl::CrashSender {

// The program's exit codes, shared by every helper program.
enum ECrashSenderExit {
    eCrashSenderSuccess = 0,
    eCrashSenderUsageError = 1,
    eCrashSenderInputMissing = 2,
    eCrashSenderWriteFailed = 3
};

struct CrashReportRequest {
    QString dumpPath;
    QString processName;
    QString version;
    QString logPath; // empty: no log
};

struct CrashReportResult {
    ECrashSenderExit exitCode = eCrashSenderSuccess;
    QString reportFolder; // set on success
    QString error;        // set on failure
    QStringList warnings; // problems that did not stop the report, e.g. an unreadable log
};

// Files one crash as "<reports folder>/<yyyyMMdd-hhmmss>-<pid>/" holding a byte-exact
// copy of the dump, the log when one is given, and report.json. report.json is
// written last and atomically, so its presence means the report is complete; a
// report that fails half-way is removed again.
class CrashReportWriter {
public:
    // reportsFolder is created when missing; time is the crash report's time (UTC)
    // and processId the number that tells two reports of the same second apart.
    CrashReportWriter(QString reportsFolder, QDateTime time, qint64 processId);

    CrashReportResult Write(const CrashReportRequest& request) const;

private:
    QString m_reportsFolder;
    QDateTime m_time;
    qint64 m_processId;
};

} // namespace Kvl::CrashSender
