/*
 * Turns the argument list into a CrashSenderArguments and builds the help text for the same
 * options. Parsing and help each make their own parser but fill it through AddOptions, so an
 * option registered there reaches both. Nothing here prints or exits: errors come back as text and
 * a help request as a flag, for the caller to act on.
 */
#include "CrashSenderCommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace Kvl::CrashSender {
namespace {

// Parse looks values up with these same objects, so each option's name is spelled only here.
struct Options {
    QCommandLineOption dump{QStringLiteral("dump"), QStringLiteral("Crash dump to file as a report (required)."),
                            QStringLiteral("path")};
    QCommandLineOption process{QStringLiteral("process"), QStringLiteral("Name of the process that crashed."),
                               QStringLiteral("name")};
    QCommandLineOption version{QStringLiteral("version"), QStringLiteral("Version of the program that crashed."),
                               QStringLiteral("version")};
    QCommandLineOption log{QStringLiteral("log"), QStringLiteral("Log file to keep with the report."),
                           QStringLiteral("path")};
    QCommandLineOption gui{QStringLiteral("gui"), QStringLiteral("Tell the user in a dialog where the report is.")};
};

void AddOptions(QCommandLineParser& parser, const Options& options)
{
    parser.setApplicationDescription(QStringLiteral("Files a crash dump as a report in the user's data folder."));
    // Callers on every platform may write "-dump"; it must not read as "-d -u -m -p".
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions({options.dump, options.process, options.version, options.log, options.gui});
}

// Path arguments accept both separators; on POSIX a '\' is read as '/'.
QString PathArgument(QString path)
{
    return path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

} // namespace

bool CrashSenderCommandLine::Parse(const QStringList& arguments, CrashSenderArguments& out, QString& error)
{
    QCommandLineParser parser;
    const Options options;
    AddOptions(parser, options);
    const QCommandLineOption help = parser.addHelpOption();
    // parse() leaves errors and help to the caller, where process() would print and exit. On
    // failure out is still untouched.
    if (!parser.parse(arguments)) {
        error = parser.errorText();
        return false;
    }
    // Drops whatever the caller's object held, so fields not reached below keep their defaults.
    out = CrashSenderArguments();
    // Help is taken before the checks below, so it works without a dump, but an unknown option has
    // already failed above.
    if (parser.isSet(help)) {
        out.helpRequested = true;
        return true;
    }
    if (!parser.positionalArguments().isEmpty()) {
        error = QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().constFirst());
        return false;
    }
    // value() is empty for an option that was not given, so a missing --dump and an empty path end
    // in the same error.
    out.dumpPath = PathArgument(parser.value(options.dump));
    if (out.dumpPath.isEmpty()) {
        error = QStringLiteral("The dump must be given with --dump <path>.");
        return false;
    }
    out.processName = parser.value(options.process);
    out.version = parser.value(options.version);
    out.logPath = PathArgument(parser.value(options.log));
    out.gui = parser.isSet(options.gui);
    return true;
}

QString CrashSenderCommandLine::HelpText()
{
    QCommandLineParser parser;
    const Options options;
    AddOptions(parser, options);
    parser.addHelpOption();
    return parser.helpText();
}

} // namespace Kvl::CrashSender
