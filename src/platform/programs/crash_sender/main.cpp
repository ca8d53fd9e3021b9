// KvlCrashSender.exe: files a crash dump, and the log when given, as a report in
// the user's data folder and prints the report's folder. It sends nothing
// anywhere; the report stays on this machine.
#include "CrashReportWriter.h"
#include "CrashSenderCommandLine.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QMessageBox>
#include <QStandardPaths>

#include <cstdio>
#include <memory>

namespace {

using namespace Kvl::CrashSender;

// The main program's identity: the reports must land in its data folder.
const QString ORGANISATION_NAME = QStringLiteral("Ostrel");
const QString APPLICATION_NAME = QStringLiteral("Ostrel Kelvra");
const QString REPORTS_FOLDER_NAME = QStringLiteral("CrashReports");

// The temporary byte array lives until fputs returns. The flush lets a caller reading through a
// pipe get the line at once, even while a dialog then holds the program open.
void Print(std::FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

// The kind of application object must be known before the real parse, which
// needs that object for the program's own arguments.
bool WantsGui(int argc, char** argv)
{
    // A failed parse counts as no GUI and its error is dropped here, because main parses again and
    // reports it. Help also yields false, since Parse returns before it reads --gui.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    CrashSenderArguments parsed;
    QString error;
    return CrashSenderCommandLine::Parse(arguments, parsed, error) && parsed.gui;
}

// argc is passed by reference because Qt's application object keeps referring to it, so it must be
// main's own variable and outlive the object.
std::unique_ptr<QCoreApplication> MakeApplication(bool gui, int& argc, char** argv)
{
    if (gui)
        return std::make_unique<QApplication>(argc, argv);
    return std::make_unique<QCoreApplication>(argc, argv);
}

CrashReportResult WriteReport(const CrashSenderArguments& arguments)
{
    // Qt builds this location from the organisation and application names, so main must have set
    // both before this runs.
    const QString userData = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (userData.isEmpty()) {
        CrashReportResult result;
        result.exitCode = eCrashSenderWriteFailed;
        result.error = QStringLiteral("The user data folder is unknown.");
        return result;
    }
    // The process id is this helper's own, not that of the process that crashed.
    const CrashReportWriter writer(userData + QLatin1Char('/') + REPORTS_FOLDER_NAME, QDateTime::currentDateTimeUtc(),
                                   QCoreApplication::applicationPid());
    // The values fill CrashReportRequest by position, so their order must follow its fields: dump,
    // process, version, log.
    return writer.Write({arguments.dumpPath, arguments.processName, arguments.version, arguments.logPath});
}

// Only the report's folder goes to stdout; warnings and errors go to stderr, so a caller can take
// stdout as the path. With gui set, a QApplication must exist, as QMessageBox is a widget.
void Tell(const CrashReportResult& result, bool gui)
{
    for (const QString& warning : result.warnings)
        Print(stderr, QStringLiteral("KvlCrashSender: warning: ") + warning);
    if (result.exitCode != eCrashSenderSuccess) {
        Print(stderr, QStringLiteral("KvlCrashSender: ") + result.error);
        if (gui)
            QMessageBox::warning(nullptr, APPLICATION_NAME,
                                 QStringLiteral("The crash report could not be saved.\n\n%1").arg(result.error));
        return;
    }
    const QString folder = QDir::toNativeSeparators(result.reportFolder);
    Print(stdout, folder);
    if (gui)
        QMessageBox::information(nullptr, APPLICATION_NAME,
                                 QStringLiteral("A report of the crash was saved in:\n\n%1").arg(folder));
}

} // namespace

int main(int argc, char** argv)
{
    // The order matters: the first parse picks the application type, the object must exist before
    // arguments() is read, and the names must be set before WriteReport asks for the data folder.
    const bool gui = WantsGui(argc, argv);
    const std::unique_ptr<QCoreApplication> application = MakeApplication(gui, argc, argv);
    QCoreApplication::setOrganizationName(ORGANISATION_NAME);
    QCoreApplication::setApplicationName(APPLICATION_NAME);

    CrashSenderArguments arguments;
    QString error;
    if (!CrashSenderCommandLine::Parse(QCoreApplication::arguments(), arguments, error)) {
        Print(stderr, QStringLiteral("KvlCrashSender: ") + error);
        Print(stderr, CrashSenderCommandLine::HelpText());
        return eCrashSenderUsageError;
    }
    if (arguments.helpRequested) {
        Print(stdout, CrashSenderCommandLine::HelpText());
        return eCrashSenderSuccess;
    }
    const CrashReportResult result = WriteReport(arguments);
    Tell(result, arguments.gui);
    return result.exitCode;
}
