#pragma once

#include <QString>
#include <QStringList>

namespace Kvl {

// Exit status of the program. Every failed step of the start has its own
// code and a message on stderr.
enum EExitCode {
    eExitSuccess = 0,
    eExitStartFailed = 1, // graphics system, services or configuration
    eExitUsage = 2,       // the command line cannot be used
    eExitDocumentsFailed = 3,
    eExitWindowFailed = 4,
};

// What the command line asks for, as Qt decoded it (UTF-8 paths on Linux, the
// wide command line on Windows).
struct ProgramArguments {
    // Every file named, in order: the editor opens the first and says that
    // the others were not opened.
    QStringList filesToOpen;
    // Start the services, print what was started and stop again, with no window.
    bool startupReport = false;
    // Set when the command line cannot be used; the text says why.
    QString error;
    bool helpOrVersionShown = false;
    QString shownText;
};

// arguments starts with the program name, as QCoreApplication::arguments().
ProgramArguments ParseProgramArguments(const QStringList& arguments);

// The arguments without Qt's own options (-platform xcb, -style=fusion, ...),
// which the application object takes out of its arguments once it exists.
QStringList WithoutQtOptions(const QStringList& arguments);

// The arguments of main in the locale's encoding, for use before the
// application object exists.
QStringList ArgumentsFromArgv(int argc, char** argv);

} // namespace Kvl
