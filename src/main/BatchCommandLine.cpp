#include "BatchCommandLine.h"

#include "BatchProcess.h"
#include "BatchScript.h"
#include "ChainMode.h"

#include <Kvl/Platform/CommandInterpreter.h>
#include <app_create/reconstruction/EngineCommandLines.h>
#include <app_create/reconstruction/LocalReconstruct.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSaveFile>

#include <Validater.h>

namespace Kvl {

namespace {

const QString kQuillonOption = QStringLiteral("--quillon");
const QString kCmdlineOption = QStringLiteral("--cmdline");
const QString kBatchOption = QStringLiteral("--batch");
const QString kReconstructionFolder = QStringLiteral("Reconstruction");
const QString kProgramFolderEngine = QStringLiteral("Z10B1.exe");

const char* const kEngineFileNames[] = {"Z10A1.exe", "Z10A2.exe", "Z10A3.exe", "Z10A4.exe", "Z10A5.exe",
                                        "Z10A6.exe", "Z10A7.exe", "Z10A8.exe", "Z10A9.exe", "Z10B1.exe",
                                        "Z10B2.exe", "Z10B3.exe", "Z10B4.exe", "Z10B5.exe"};
const char* const kChainFileNames[] = {"Z10B2.exe", "Z10A3.exe", "Z10A4.exe", "Z10B3.exe", "Z10B4.exe",
                                       "Z10B5.exe", "Z10A8.exe", "Z10A9.exe", "Z10B1.exe"};

QFileInfo EngineProgram(const QString& programFolder, const QString& fileName)
{
    QDir folder(programFolder);
    // Without a "Reconstruction" folder the programs are looked for beside the program.
    if (fileName != kProgramFolderEngine)
        (void)folder.cd(kReconstructionFolder);
    return QFileInfo(folder.filePath(fileName));
}

template<size_t N>
QList<QFileInfo> EngineProgramsNamed(const QString& programFolder, const char* const (&names)[N])
{
    QList<QFileInfo> programs;
    for (const char* name : names)
        programs.append(EngineProgram(programFolder, QString::fromLatin1(name)));
    return programs;
}

// The exit codes in the order the help lists them; one code may mean one
// thing in one mode and another in another.
const struct {
    int code;
    const char* meaning;
} kExitCodeTexts[] = {
    {eBatchDone, "done"},
    {eBatchUsage, "the batch arguments cannot be used"},
    {eBatchProgramsMissing, "one or more of the engine programs are missing"},
    {eBatchNoProjectFolder, "--quillon was given no project folder"},
    {eBatchProgramRefused, "--cmdline names a program that is not an engine program"},
    {eBatchNoResult, "--quillon: the last step left no result; --batch: the script interpreter cannot be started"},
    {eBatchProgramNotRun, "--cmdline: the program could not start, crashed or ran too long"},
    {eBatchNoWorkingFolder, "the private working folder cannot be made"},
    {eBatchOutputNotPlaced, "the result cannot be put at the output path (it stays in the project folder)"},
    {eBatchResultNotCleared, "a result of an earlier run cannot be set aside"},
    {eBatchScriptUnreadable, "the script cannot be read"},
    {eBatchScriptFailed, "the script stopped at a failing command, or ended with a failure"},
    {eBatchScriptNotWritten, "the translated script cannot be written"},
};
static_assert(eBatchNoResult == eBatchInterpreterNotRun, "one line of the help speaks for both codes");

} // namespace

QString ComparablePath(const QFileInfo& file)
{
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    const QString base = folder.isEmpty() ? file.absolutePath() : folder;
    return QDir::cleanPath(base + QLatin1Char('/') + file.fileName());
}

BatchEnvironment BatchEnvironment::ForThisProgram()
{
    BatchEnvironment environment;
    // Where the local reconstruction finds the engine: beside the program in
    // the build folder, among the helper programs when installed.
    environment.programFolder = AppCreate::ProgramFolder();
    environment.reconstructionAvailable = [] { return AppCreate::LocalReconstruct::IsAvailable(false, nullptr); };
    environment.temporaryFolder = QDir::tempPath();
    environment.programFile = QCoreApplication::applicationFilePath();
    environment.interpreter = QString::fromStdWString(Platform::CommandInterpreterPath());
    return environment;
}

QList<QFileInfo> EnginePrograms(const QString& programFolder)
{
    return EngineProgramsNamed(programFolder, kEngineFileNames);
}

QList<QFileInfo> EngineChainPrograms(const QString& programFolder)
{
    return EngineProgramsNamed(programFolder, kChainFileNames);
}

bool IsEngineProgram(const QFileInfo& program, const QString& programFolder)
{
    const QString candidate = ComparablePath(program);
    for (const QFileInfo& engine : EnginePrograms(programFolder))
        if (ComparablePath(engine) == candidate)
            return true;
    return false;
}

bool CheckEngineChainPrograms(const QString& programFolder, QString& report)
{
    bool allPresent = true;
    for (const QFileInfo& program : EngineChainPrograms(programFolder)) {
        if (program.exists() && program.isExecutable())
            continue;
        report += program.absoluteFilePath() + QStringLiteral(" is missing!\n");
        allPresent = false;
    }
    return allPresent;
}

QByteArray EncodeBatchLog(const QString& text)
{
    QByteArray bytes = (text + QString::fromUtf8(Validater::chaos_string())).toUtf8();
    (void)Validater::enc(bytes.data(), static_cast<unsigned long long>(bytes.size()));
    return bytes;
}

bool WriteBatchLog(const QString& folder, const QString& prefix, const QString& text)
{
    // Binary: the encoded bytes must reach the file unchanged to decode.
    QSaveFile file(QDir(folder).filePath(prefix + QStringLiteral("_log.txt")));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = EncodeBatchLog(text);
    return file.write(bytes) == bytes.size() && file.commit();
}

int RunSingleProgram(const QStringList& arguments, const BatchEnvironment& environment)
{
    if (arguments.size() < 3)
        return eBatchDone;
    const QFileInfo program(arguments.at(2));
    if (!IsEngineProgram(program, environment.programFolder))
        return eBatchProgramRefused;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program.absoluteFilePath(), arguments.mid(3), QIODevice::ReadOnly);
    const ProcessOutcome outcome = WaitForProcess(process, environment.programTimeLimitMs, nullptr);
    return outcome.finished ? outcome.exitCode : eBatchProgramNotRun;
}

bool IsBatchRequest(const QStringList& arguments)
{
    if (arguments.size() < 2)
        return false;
    const QString& mode = arguments.at(1);
    return mode == kQuillonOption || mode == kCmdlineOption || mode == kBatchOption;
}

QString BatchModesHelpText()
{
    QString text = QStringLiteral("Batch modes (the first argument; no window, no display needed):\n"
                                  "  --quillon <project folder> [<output file> [<segment name>]]\n"
                                  "      Runs the reconstruction chain on a folder of photos with a \"pose\" file\n"
                                  "      and moves the package to the output file (without one it stays in the\n"
                                  "      project folder). Each step's progress is printed as a line such as\n"
                                  "      \"step 3/9 pair selection: 42%\"; given a segment name, the step reached\n"
                                  "      is also published in the caller's shared memory of that name. The log\n"
                                  "      is QuillonRecon_log.txt in the project folder.\n"
                                  "  --cmdline <engine program> [<argument>...]\n"
                                  "      Runs one engine program with its own arguments; the exit code is the\n"
                                  "      program's own.\n"
                                  "  --batch <script>\n"
                                  "      Runs a script of engine calls with the interpreter that ships with the\n"
                                  "      program; the log is BatchProcess_log.txt beside the script.\n"
                                  "  The logs are encoded: kvl_logdecode <log> prints them.\n"
                                  "\n"
                                  "Exit codes of the batch modes:\n");
    for (const auto& entry : kExitCodeTexts)
        text += QStringLiteral("  %1  %2\n").arg(entry.code, 2).arg(QLatin1String(entry.meaning));
    text += QStringLiteral("  %1+k  --quillon: step k (1..9) of the chain failed\n").arg(eBatchStepFailedBase);
    return text;
}

int RunBatchCommandLine(const QStringList& arguments, const BatchEnvironment& environment)
{
    if (!IsBatchRequest(arguments))
        return eBatchNoRequest;
    if (arguments.at(1) == kQuillonOption)
        return RunReconstructionChain(arguments, environment);
    if (arguments.at(1) == kBatchOption)
        return arguments.size() == 3 && !arguments.at(2).isEmpty() ? RunBatchScript(arguments.at(2), environment)
                                                                   : eBatchUsage;
    return RunSingleProgram(arguments, environment);
}

QStringList BatchArgumentsFromArgv(int argc, char** argv)
{
    QStringList arguments;
    for (int index = 0; index < argc && argv != nullptr && argv[index] != nullptr; ++index)
        arguments.append(QString::fromUtf8(argv[index]));
    return arguments;
}

int RunBatchCommandLine(int argc, char** argv)
{
    const QStringList arguments = BatchArgumentsFromArgv(argc, argv);
    if (!IsBatchRequest(arguments))
        return eBatchNoRequest;
    // Batch jobs run without a display: a core application is all they need.
    QCoreApplication application(argc, argv);
    return RunBatchCommandLine(arguments, BatchEnvironment::ForThisProgram());
}

} // namespace Kvl
