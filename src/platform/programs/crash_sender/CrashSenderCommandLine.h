#pragma once

#include <QString>
#include <QStringList>

namespace Kvl::CrashSender {

// What the command line asks for. Paths are given with '/' separators.
struct CrashSenderArguments {
    QString dumpPath;
    QString processName;
    QString version;
    QString logPath; // empty: no log to file with the report
    bool gui = false;
    bool helpRequested = false;
};

// Reads "--dump <path> [--process <name>] [--version <version>] [--log <path>] [--gui]".
class CrashSenderCommandLine {
public:
    // The arguments include the program name first, as QCoreApplication::arguments()
    // gives them. False on a usage error, with the reason in error.
    static bool Parse(const QStringList& arguments, CrashSenderArguments& out, QString& error);

    // Needs the application object, which names the program in the usage line.
    static QString HelpText();
};

} // namespace Kvl::CrashSender
