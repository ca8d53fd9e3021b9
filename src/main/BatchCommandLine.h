#pragma once

#include <QByteArray>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace Kvl {

// Exit codes of the batch modes. Every failure has a code of its own, so that
// the program that started the batch job can tell what went wrong; the log in
// the project folder says more.
enum EBatchExitCode {
    eBatchNoRequest = -1, // the command line holds no batch request: start interactively
    eBatchDone = 0,
    eBatchUsage = 2,             // a batch option with arguments that cannot be used
    eBatchProgramsMissing = 3,   // one or more of the chain's engine programs are missing
    eBatchNoProjectFolder = 4,   // the chain was given no project folder
    eBatchProgramRefused = 5,    // "--cmdline" names a program that is not an engine program
    eBatchNoResult = 6,          // the chain's last step left no result
    eBatchInterpreterNotRun = 6, // the script interpreter cannot be started
    eBatchProgramNotRun = 7,     // "--cmdline": the program could not start, crashed or ran too long
    eBatchNoWorkingFolder = 8,   // the chain's private working folder cannot be made
    eBatchOutputNotPlaced = 9,   // the result cannot be put at the output path (it stays in the project folder)
    eBatchResultNotCleared = 10, // a result of an earlier run cannot be set aside
    eBatchScriptUnreadable = 11, // the user's script cannot be read
    eBatchScriptFailed = 12,     // the script stopped at a failing command, or ended with a failure
    eBatchScriptNotWritten = 13, // the translated script cannot be written
    eBatchStepFailedBase = 20,   // step k (1..9) of the chain failed: 20 + k
};

// Where the batch modes find the engine and put their temporary files. The
// program uses its own folder and the system's temporary folder; tests place
// stand-in engine programs elsewhere.
struct BatchEnvironment {
    QString programFolder;
    QString temporaryFolder;
    // This program, which the translated scripts call for each engine program.
    QString programFile;
    // The interpreter that runs the translated scripts.
    QString interpreter;
    // Whether this machine can run the engine at all; not asked when unset.
    std::function<bool()> reconstructionAvailable;
    // A step (or the single program) still running after this long is stopped
    // and counts as failed.
    int programTimeLimitMs = 12 * 60 * 60 * 1000;
    // Where the chain's progress lines go; empty: standard output.
    std::function<void(const QString& line)> console;

    static BatchEnvironment ForThisProgram();
};

// The engine programs that "--cmdline" may start: the fourteen fixed names in
// the program folder and its "Reconstruction" subfolder.
QList<QFileInfo> EnginePrograms(const QString& programFolder);
bool IsEngineProgram(const QFileInfo& program, const QString& programFolder);

// The file's path with its folder resolved (links followed) where it exists:
// two names of one file compare equal even before the file is made.
QString ComparablePath(const QFileInfo& file);

// The nine chain programs in chain order.
QList<QFileInfo> EngineChainPrograms(const QString& programFolder);
// Appends "<absolute path> is missing!\n" for each chain program that does not
// exist or cannot be executed; true when none is missing.
bool CheckEngineChainPrograms(const QString& programFolder, QString& report);

// The text with the log marker appended, as UTF-8, encoded in place.
QByteArray EncodeBatchLog(const QString& text);
// Writes the encoded text into "<prefix>_log.txt" in the folder, byte for byte,
// replacing an older log only once the new one is whole. Returns false when
// the file cannot be written.
bool WriteBatchLog(const QString& folder, const QString& prefix, const QString& text);

// Runs an engine program with the arguments unchanged and returns its exit code.
int RunSingleProgram(const QStringList& arguments, const BatchEnvironment& environment);

// arguments starts with the program name, decoded as UTF-8. Returns an
// EBatchExitCode, or the single program's own exit code.
int RunBatchCommandLine(const QStringList& arguments, const BatchEnvironment& environment);
// The entry point for main: needs no application object and makes its own.
int RunBatchCommandLine(int argc, char** argv);

// The arguments of main decoded as UTF-8.
QStringList BatchArgumentsFromArgv(int argc, char** argv);
// True when main's first argument selects a batch mode: "--quillon",
// "--cmdline" or "--batch". A script is run only when asked for with
// "--batch", never because a file handed to the program ends in ".bat".
bool IsBatchRequest(const QStringList& arguments);

// The batch modes with their arguments and every exit code, as the program's
// help shows them: a person has nowhere else to learn them.
QString BatchModesHelpText();

} // namespace Kvl
