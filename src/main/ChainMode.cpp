/*
 * Runs the engine's reconstruction programs one after another on a project folder and puts the
 * finished result where the caller wants it. RunReconstructionChain checks the programs, sets an
 * earlier result aside, makes a working folder and hands over to ChainRun, which starts one
 * process per step and gathers the output into one log. The steps pass files to one another by
 * name in the shared working folder, so programs and argument lists must keep the same order. When
 * a step fails, the earlier result comes back.
 */
#include "ChainMode.h"

#include "BatchCommandLine.h"
#include "BatchProcess.h"
#include "ChainConsole.h"

#include <boost/interprocess/managed_shared_memory.hpp>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>

#include <filesystem>
#include <system_error>

namespace Kvl {

namespace {

namespace fs = std::filesystem;

// The starter must have made an int under exactly this name in its segment; Publish finds it by
// name and type.
const char* const kProgressObjectName = "MVX_RECON_PROGRESS";
const QString kResultFileName = QStringLiteral("pkfile.qvm");
const QString kLogPrefix = QStringLiteral("QuillonRecon");

QStringList Words(const char* text)
{
    // Splits at spaces and knows no quoting, so it suits fixed option text only. A path with a
    // space would fall into two arguments, which is why EngineChainArguments adds paths as list
    // entries of their own.
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

fs::path FileSystemPath(const QString& path)
{
    // toStdString gives UTF-8 and u8path reads it as UTF-8, so names beyond ASCII reach
    // std::filesystem unchanged.
    return fs::u8path(path.toStdString());
}

QString UniqueSibling(const QString& path, const char* suffix)
{
    const QFileInfo file(path);
    // The new name lies in the folder of path itself, so a rename between the two stays on one
    // volume. The fresh UUID keeps two runs from meeting at the same name.
    return file.absoluteDir().filePath(QStringLiteral(".") + file.fileName() + QLatin1Char('.')
                                       + QUuid::createUuid().toString(QUuid::WithoutBraces) + QLatin1String(suffix));
}

// The integer in the starter's segment; the chain looks it up and never makes it.
class ChainProgress {
public:
    explicit ChainProgress(const QString& segmentName)
    {
        if (segmentName.isEmpty())
            return;
        try {
            // open_only throws when no segment has this name, so a wrong name costs the progress
            // display and not the run.
            m_segment = std::make_unique<boost::interprocess::managed_shared_memory>(boost::interprocess::open_only,
                                                                                     segmentName.toUtf8().constData());
        } catch (const std::exception&) {
            m_segment.reset(); // the chain runs without publishing progress
        }
    }

    void Publish(int value)
    {
        if (!m_segment)
            return;
        try {
            // find gives a null pointer when the segment holds no int of that name; then nothing
            // is written.
            if (int* progress = m_segment->find<int>(kProgressObjectName).first)
                *progress = value;
        } catch (const std::exception&) {
            // this update is skipped
        }
    }

private:
    std::unique_ptr<boost::interprocess::managed_shared_memory> m_segment;
};

// The result "pkfile.qvm" in the project folder. One left by an earlier run is
// set aside before the first step, so that it cannot pass for this run's
// result, and put back when this run fails.
class ChainResult {
public:
    explicit ChainResult(const QString& projectFolder) : m_path(QDir(projectFolder).filePath(kResultFileName)) {}

    const QString& Path() const { return m_path; }
    const QString& Previous() const { return m_previous; }
    bool Exists() const { return QFileInfo(m_path).isFile(); }

    bool SetAside()
    {
        if (!QFileInfo(m_path).exists())
            return true;
        const QString previous = UniqueSibling(m_path, ".previous");
        if (!QFile::rename(m_path, previous))
            return false;
        // Set only once the rename has succeeded, so that Restore and DropPrevious touch only a
        // file that was really set aside.
        m_previous = previous;
        return true;
    }

    // After a failed run: the earlier result comes back, anything half made goes.
    void Restore()
    {
        // Nothing was set aside, so a file at the result's path comes from this run. After a move
        // to the output file none is left here and the removal does nothing.
        if (m_previous.isEmpty()) {
            QFile::remove(m_path);
            return;
        }
        std::error_code error;
        // This rename replaces an existing file, which QFile::rename refuses to do, so a half-made
        // result is overwritten in one step. If it fails, m_previous goes on naming the earlier
        // file.
        fs::rename(FileSystemPath(m_previous), FileSystemPath(m_path), error);
        if (!error)
            m_previous.clear();
    }

    // The new result took the earlier one's place.
    void DropPrevious()
    {
        if (!m_previous.isEmpty() && QFile::remove(m_previous))
            m_previous.clear();
    }

private:
    QString m_path;
    QString m_previous;
};

// Puts source at target in one rename, so that target holds either its old
// contents or the new file, never nothing. Copies when the two lie on
// different volumes.
bool ReplaceFile(const QString& source, const QString& target, QString& problem)
{
    const QString staging = UniqueSibling(target, ".part");
    std::error_code error;
    fs::rename(FileSystemPath(source), FileSystemPath(staging), error);
    // Remembered because the next rename overwrites error. It tells whether source still lies in
    // its place (copied) or has itself become the staging file (renamed).
    const bool copied = static_cast<bool>(error);
    if (copied && !QFile::copy(source, staging)) {
        QFile::remove(staging);
        problem = QStringLiteral("cannot be copied beside ") + target;
        return false;
    }
    fs::rename(FileSystemPath(staging), FileSystemPath(target), error);
    if (error) {
        problem =
            QStringLiteral("cannot replace ") + target + QStringLiteral(": ") + QString::fromStdString(error.message());
        // Either way source ends where it was: after a copy only the staging file has to go, after
        // a rename the file itself is moved back.
        if (copied)
            QFile::remove(staging);
        else
            fs::rename(FileSystemPath(staging), FileSystemPath(source), error);
        return false;
    }
    if (copied)
        QFile::remove(source);
    return true;
}

// Holds one run's log and runs the steps that fill it. The environment is kept by reference and
// must outlive the run.
class ChainRun {
public:
    ChainRun(const QString& projectFolder, const BatchEnvironment& environment)
        : m_projectFolder(projectFolder), m_environment(environment)
    {}

    // The log is written on every way out.
    int Finish(int exitCode)
    {
        if (!WriteBatchLog(m_projectFolder, kLogPrefix, m_log))
            qWarning("The chain's log cannot be written into %s", qUtf8Printable(m_projectFolder));
        return exitCode;
    }

    // Writes the log through Finish, so a caller that gets its code from here returns it without
    // calling Finish again.
    int Fail(int exitCode, const QString& why)
    {
        m_log += QStringLiteral("\n") + why + QStringLiteral(" Terminating...\n");
        return Finish(exitCode);
    }

    void Append(const QString& text) { m_log += text; }

    int RunSteps(const QString& workingFolder, ChainProgress& progress)
    {
        // Programs and argument lists are paired by index, so there must be a list for each
        // program.
        const QList<QFileInfo> programs = EngineChainPrograms(m_environment.programFolder);
        const QList<QStringList> arguments = EngineChainArguments(m_projectFolder);
        ChainConsole console(m_environment.console);
        for (int step = 0; step < programs.size(); ++step) {
            console.StepBegan(step + 1, programs.size(), ChainConsole::StepName(programs.at(step).fileName()));
            const QString problem = RunStep(programs.at(step), arguments.at(step), workingFolder, console);
            // The later steps are not started. The exit code names the step counted from 1: a
            // failure at index 2 gives eBatchStepFailedBase + 3.
            if (!problem.isEmpty())
                return Fail(eBatchStepFailedBase + step + 1, programs.at(step).fileName() + QLatin1Char(' ') + problem);
            console.StepEnded();
            // With nine programs this publishes 11, 22 and so on up to 99. The value stops short
            // of 100 because the result has still to be checked and moved.
            progress.Publish((step + 1) * 99 / programs.size());
        }
        return eBatchDone;
    }

private:
    // Empty when the step ran and succeeded; else what went wrong.
    QString RunStep(const QFileInfo& program, const QStringList& arguments, const QString& workingFolder,
                    ChainConsole& console)
    {
        m_log += QStringLiteral("\n\n=============%1=============\n").arg(program.fileName());
        m_log += program.absoluteFilePath() + QLatin1Char(' ');
        for (const QString& argument : arguments)
            m_log += argument + QLatin1Char(' ');
        m_log += QLatin1Char('\n');

        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.setWorkingDirectory(workingFolder);
        process.start(program.absoluteFilePath(), arguments, QIODevice::ReadOnly);
        QByteArray output;
        // Pieces go to the console as they arrive. The log gets the output afterwards, decoded in
        // one go, so that a UTF-8 character split between two pieces stays whole.
        const ProcessOutcome outcome =
            WaitForProcess(process, m_environment.programTimeLimitMs, &output,
                           [&console](const QByteArray& piece) { console.StepOutput(piece); });
        m_log += QString::fromUtf8(output);
        // Asked before the exit code, which means something only for a process that ran to its
        // end.
        if (!outcome.finished)
            return outcome.problem + QLatin1Char('.');
        if (outcome.exitCode != 0)
            return QStringLiteral("failed with exit code %1.").arg(outcome.exitCode);
        return {};
    }

    QString m_projectFolder;
    const BatchEnvironment& m_environment;
    QString m_log;
};

} // namespace

QList<QStringList> EngineChainArguments(const QString& projectFolder)
{
    // Bare names resolve against the working folder the programs are started in, and they link the
    // steps: coarse.ply is the fourth step's output and the fifth step's input. Renaming one means
    // changing both ends.
    const QDir project(projectFolder);
    QList<QStringList> steps;
    steps.append(QStringList{project.filePath(QStringLiteral("pose"))} + Words("--decimate 250"));
    steps.append(Words("--cams pkfile.cams --points pkfile.ply"));
    steps.append(Words("--input pkfile.ply --bbox bbox.txt --coverage 0.800000"));
    steps.append(Words("--in dump.bnpts --out coarse.ply --depth 10 --density --verbose"));
    steps.append(Words("--in coarse.ply --out coarse_tmp.ply --trim 9"));
    steps.append(Words("--in coarse_tmp.ply --out coarse_clean.ply -c 20000"));
    steps.append(
        Words("--tolerance 0.1 --input coarse_clean.ply --output simplified.ply --valenceMax 15 --constraint 1"));
    steps.append(Words("-i simplified.ply -o remeshed.ply --flipInversedTriangles 140 --flipObtuseTriangles 160 "
                       "--mergeFlatTriangles 15 --flip3dObtuseTriangles 165 --fixDegeneracies --fixSharpEdges 110 "
                       "--moderateValence 15"));
    // The output path is built from kResultFileName like the one in ChainResult, so the file is
    // found where the run looks for it.
    steps.append(Words("--input remeshed.ply pkfile.cams --output")
                 + QStringList{project.filePath(kResultFileName), QStringLiteral("--photodir"), projectFolder,
                               QStringLiteral("--verbose")});
    return steps;
}

std::unique_ptr<QTemporaryDir> CreateChainWorkingFolder(const QString& temporaryFolder)
{
    // mkdtemp: a fresh name, mode 0700, never a folder someone else made.
    auto folder =
        std::make_unique<QTemporaryDir>(QDir(temporaryFolder).filePath(QStringLiteral("kelvra-chain-XXXXXX")));
    if (!folder->isValid())
        return nullptr;
    return folder;
}

int RunReconstructionChain(const QStringList& arguments, const BatchEnvironment& environment)
{
    // The project folder is the third argument, after the program and the option. Without it there
    // is no place for a log, so this returns before a ChainRun exists.
    if (arguments.size() < 3 || arguments.at(2).isEmpty())
        return eBatchNoProjectFolder;
    const QString projectFolder = arguments.at(2);
    // value gives an empty string past the end of the list, which makes this argument and the
    // segment name optional.
    const QString outputFile = arguments.value(3);
    ChainRun run(projectFolder, environment);

    QString report;
    if (!CheckEngineChainPrograms(environment.programFolder, report)) {
        run.Append(report + QStringLiteral("Some binaries are missing. Terminating...\n"));
        return run.Finish(eBatchProgramsMissing);
    }
    ChainProgress progress(arguments.value(4));
    ChainResult result(projectFolder);
    if (!result.SetAside())
        return run.Fail(eBatchResultNotCleared,
                        QStringLiteral("The result of an earlier run, %1, cannot be set aside.").arg(result.Path()));
    int exitCode = eBatchDone;
    {
        // The block bounds the folder's life: it is removed with its contents before any result is
        // moved or restored.
        const std::unique_ptr<QTemporaryDir> workingFolder = CreateChainWorkingFolder(environment.temporaryFolder);
        if (!workingFolder)
            exitCode =
                run.Fail(eBatchNoWorkingFolder,
                         QStringLiteral("No working folder can be made in %1.").arg(environment.temporaryFolder));
        else
            exitCode = run.RunSteps(workingFolder->path(), progress);
    }
    // The log is already written by Fail at this point; only the earlier result is left to see to.
    if (exitCode != eBatchDone) {
        result.Restore();
        return exitCode;
    }
    if (!result.Exists()) {
        result.Restore();
        return run.Fail(eBatchNoResult, QStringLiteral("The last step left no result %1.").arg(result.Path()));
    }
    // When the output file is the result itself, moving it and then calling Restore would delete
    // the new result or put the earlier one over it.
    if (outputFile.isEmpty() || ComparablePath(outputFile) == ComparablePath(result.Path())) {
        result.DropPrevious();
        return run.Finish(eBatchDone);
    }
    QString problem;
    if (!ReplaceFile(result.Path(), outputFile, problem)) {
        // Restore is not called here, since the new result still lies at the project's path and
        // would be lost. The log names the earlier one instead.
        if (!result.Previous().isEmpty())
            run.Append(QStringLiteral("\nThe earlier result is kept as %1.").arg(result.Previous()));
        return run.Fail(eBatchOutputNotPlaced, QStringLiteral("The result %1 %2.").arg(result.Path(), problem));
    }
    // The new result has left the project folder, so the earlier one, if any, returns to its old
    // place.
    result.Restore();
    return run.Finish(eBatchDone);
}

} // namespace Kvl
