/*
 * Drives a chain of external engine programs that turns photos into a mesh package, or projects
 * new textures onto an existing one. LocalReconstruct is a thin public shell;
 * LocalReconstructPrivate holds the run's state and order, and calls back into the shell to link
 * photos, parse the stitching and open the statistics. Each run validates its input, makes a
 * working folder, then starts the programs one by one through StepProcess, which gets the shared
 * cancel flag. Output, times and memory gather in the private object as steps end, and feed the
 * statistics and the failure log. Results are read through the getters once the blocking call has
 * returned.
 */
#include "LocalReconstruct.h"

#include "EngineCommandLines.h"
#include "GpuContext.h"
#include "ReconstructionLog.h"
#include "StepProcess.h"
#include "StitchResults.h"

#include <Kvl/Platform/SystemInfo.h>
#include <Mavix/IO/MeshIOService.h>
#include <app_service/scenexml/CpelxDocument.h>
#include <app_service/scenexml/QvmPackageLoader.h>
#include <app_service/service/reporting/AnalyticsLog.h>
#include <common_res/String.h>
#include <common_util/TemporaryDir.h>

#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QSaveFile>
#include <QTextCodec>
#include <QUuid>

#include <Validater.h>
#include <algorithm>
#include <utility>
#include <vector>

namespace Kvl::AppCreate {

namespace Str = Kvl::Resource::String;
using Mavix::Core::eLogDebug;
using Mavix::Core::eLogError;

// Neither Run nor Reproject clears this flag, so one left set from an earlier cancel ends the next
// run at its first check.
std::atomic<bool> LocalReconstruct::sCancel{false};
std::atomic<int> LocalReconstruct::sRunObjects{0};

namespace {

// Held without a dot because it is filled into "%1.%2" patterns, while the statistics extension
// below carries its dot and is simply appended to a name.
const QString kPackageExtension = QStringLiteral("qvm");
const QString kStatisticsExtension = QStringLiteral(".rcl");

// A project name names files in the run's folder: it must stay one plain name there.
bool IsUsableName(const QString& name)
{
    // ".." is refused anywhere in the name, not only as a whole path part, so "v1..2" fails just
    // as "../x" does. An empty name would give files such as ".qvm".
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
           && !name.contains(QStringLiteral("..")) && !name.contains(QChar(0));
}

// Three decimals with a point whatever the user's locale, since QString::number uses the C locale:
// 12.3456 becomes "12.346".
QString Seconds(double seconds)
{
    return QString::number(seconds, 'f', 3);
}

QString Flag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// 8 is the draft quality for the command lines, and so for the statistics.
QString QualityName(int quality)
{
    // Any value other than 7 or 8 is reported as Ultra, not just 9.
    return quality == 7 || quality == 8 ? QStringLiteral("Draft") : QStringLiteral("Ultra");
}

// The analytics calls take wide strings, while ReconLogStats takes QString; this bridges the two.
std::wstring Wide(const QString& text)
{
    return text.toStdWString();
}

// The first free "<name>.qvm", "<name>_1.qvm", ... in `folder`.
QString FreePackagePath(const QDir& folder, const QString& name)
{
    // With chair.qvm and chair_1.qvm present, the loop stops at n = 2 and gives chair_2.qvm. The
    // path is only found free, not reserved; the later rename fails if something takes it in
    // between.
    QString candidate = folder.filePath(QStringLiteral("%1.%2").arg(name, kPackageExtension));
    for (int n = 1; QFileInfo::exists(candidate); ++n)
        candidate = folder.filePath(QStringLiteral("%1_%2.%3").arg(name).arg(n).arg(kPackageExtension));
    return candidate;
}

// Where a run writes its working folder, package, statistics and failure
// log: the project's output folder, or beside the photos when it names none.
QDir RunFolder(const LocalReconstructProject& project)
{
    // A QDir built from an empty string reports "." as its path, so both forms count as "none
    // named". The fallback uses the first photo, so the caller must have ruled out an empty photo
    // list first, as Run does.
    const QString chosen = project.outputDir.path();
    if (!chosen.isEmpty() && chosen != QStringLiteral("."))
        return QDir(project.outputDir.absolutePath());
    return QDir(project.images.first().absolutePath());
}

// QSaveFile writes to a temporary file and puts it in place on commit, so a failed write leaves no
// half-written file at `path`. Empty input counts as a failure and is refused before anything is
// opened.
bool WriteWhole(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    return !bytes.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

// Why a step of `count` failed, naming it and its exit code; empty when it succeeded.
QString StepFailure(const QString& name, int index, int count, const StepOutcome& outcome)
{
    // The order matters: an exit code means something only for a program that started and ended by
    // itself. Cancellation is not looked at here, so callers test for it first. Index 0 of 12 is
    // shown to the user as step 1 of 12.
    if (outcome.startFailed)
        return Str::LOCALRECON_STEP_NOT_STARTED_TEXT.arg(name).arg(index + 1).arg(count).arg(outcome.problem);
    if (outcome.crashed)
        return Str::LOCALRECON_STEP_CRASHED_TEXT.arg(name).arg(index + 1).arg(count);
    if (outcome.exitCode != 0)
        return Str::LOCALRECON_STEP_FAILED_TEXT.arg(name)
            .arg(index + 1)
            .arg(count)
            .arg(outcome.exitCode)
            .arg(outcome.reason)
            .trimmed();
    return QString();
}

} // namespace

// State and sequence of one run. It is a friend of LocalReconstruct and relies on the owner's
// protected methods, which in turn write into this object: CreateImgList fills `links`,
// ParseStitchResult fills the photo lists. Steps report through Emit and Fail, so the progress
// signal and the failure text each have a single source.
class LocalReconstructPrivate {
public:
    LocalReconstructPrivate(LocalReconstruct& owner, const LocalReconstructProject& project)
        : q(owner), project(project)
    {}

    using StepTime = std::pair<QString, double>;
    using StepMemory = std::pair<QString, LocalReconstruct::ReconMemoryStats>;

    // A plain reference is enough because the owner holds this object in a unique_ptr. It is bound
    // while the owner is still being constructed, so the constructor must only store it.
    LocalReconstruct& q;
    // The run's own copy. Runs write into it: resultPath in both kinds, and name as well in
    // Reproject, so getProject() can differ from what the caller passed in.
    LocalReconstructProject project;
    QString failure;
    QStringList stitched, unstitched;
    QList<QStringList> groups;
    QString statisticsPath, logPath;
    // Set by CreateImgList and needed afterwards to relate the stitching's results to the
    // project's photos, so the photos must be linked before any result is read.
    PhotoLinks links;
    std::vector<StepTime> stepTimes;
    // Holds entries only for steps whose peak memory was known, so it can be shorter than
    // stepTimes; match the two by key, not by index.
    std::vector<StepMemory> stepMemory;
    QString runLog;
    // Percentage at which the current step begins. It moves only between steps; within a step, the
    // callbacks add their fraction to a saved copy.
    double progress = 1;
    // Last percentage signalled; -1 lies outside the range, so the first Emit of a run gets
    // through.
    int emitted = -1;

    void Emit(double value)
    {
        // Truncation limits the signal to whole percents: 10.2 and 10.9 both give 10, and the
        // second stays silent. The test is for a difference, not an increase, so the value may
        // also go down.
        const int percent = int(value);
        if (percent != emitted) {
            emitted = percent;
            emit q.ProgressUpdated(percent);
        }
    }

    // Records and logs the reason but stops nothing; the caller must still return false. A later
    // call replaces the earlier reason.
    void Fail(const QString& reason)
    {
        failure = reason;
        KVL_RECON_LOG(eLogError, QStringLiteral("Local reconstruction: %1").arg(reason));
    }

    // Runs one program with its retries; false when the chain must stop.
    bool RunStep(const QFileInfo& program, const QStringList& arguments, int index, int count, double increment,
                 const QString& workingFolder, qint64 photoBytes)
    {
        // Used as the middle part of the statistics keys, giving
        // "ReconstructionProject.Process.<step>.TimeTaken" in LogReconstructionProject.
        const QString key = QStringLiteral("Process.") + StepBaseName(program);
        runLog += QStringLiteral("\n\n=============%1=============\n").arg(program.absoluteFilePath());
        runLog += QStringLiteral("Args: %1\n").arg(arguments.join(QLatin1Char(' ')));
        Kvl::Services::AnalyticsLog::DocumentOpened(
            {Wide(QStringLiteral("recon.") + StepBaseName(program)), photoBytes, false});

        QElapsedTimer clock;
        clock.start();
        // Fixed before the program starts, so every callback, retries included, scales from the
        // same point. A retry reporting a low percentage therefore moves the progress back within
        // this step's share. With base 10.9 and increment 9.9, 50 percent gives 15.85, signalled
        // as 15.
        const double base = progress;
        const auto onFraction = [&](int percent) { Emit(base + increment * std::clamp(percent, 0, 100) / 100.0); };
        StepProcess step(program.absoluteFilePath(), workingFolder, LocalReconstruct::sCancel);
        StepOutcome outcome = step.Run(arguments, onFraction);
        runLog += outcome.output;
        // Only this step has fallback arguments. They are tried in order until one succeeds or the
        // run is cancelled; `outcome` is overwritten each time, so only the last attempt decides
        // the step, while the log keeps the output of all of them.
        if (index == kSimplificationStep) {
            for (const QStringList& retry : SimplificationRetryArguments(workingFolder)) {
                if (outcome.Succeeded() || outcome.cancelled)
                    break;
                runLog += QStringLiteral("Args: %1\n").arg(retry.join(QLatin1Char(' ')));
                outcome = step.Run(retry, onFraction);
                runLog += outcome.output;
            }
        }
        // The clock spans the first attempt and its retries, so a step that was retried shows
        // their combined time.
        stepTimes.emplace_back(key, clock.elapsed() / 1000.0);
        // Zero stands for "not known", in which case nothing is added to stepMemory and the log
        // says so. Shifting by 20 turns bytes into units of 1048576: 3221225472 becomes 3072.
        if (step.PeakMemoryBytes() != 0) {
            LocalReconstruct::ReconMemoryStats memory;
            memory.peakMemoryMB = step.PeakMemoryBytes() >> 20;
            memory.peakPageFaults = step.PageFaults();
            runLog += QStringLiteral("RAM Usage: %1 MB\n").arg(memory.peakMemoryMB);
            runLog += QStringLiteral("Page Faults: %1\n").arg(memory.peakPageFaults);
            stepMemory.emplace_back(key, memory);
        } else
            runLog += QStringLiteral("Unknown RAM Usage");

        // Tested before success so that a cancelled step ends the chain without a failure reason.
        if (outcome.cancelled)
            return false;
        if (!outcome.Succeeded()) {
            Fail(StepFailure(StepBaseName(program), index, count, outcome));
            return false;
        }
        return true;
    }

    // Puts the same settings into both sinks: `stats` for the file beside the package, `groups`
    // for the analytics event. A new setting has to be added to both lists to appear in both.
    void LogProjectParameters(ReconLogStats& stats, Kvl::Services::AnalyticsLog::Groups& groups) const
    {
        const QString root = QStringLiteral("ReconstructionProject.");
        qint64 pixels = 0;
        for (const QFileInfo& photo : project.images) {
            // The size from the header; a photo that cannot be read counts 0.
            const QSize size = QImageReader(photo.absoluteFilePath()).size();
            // The cast comes before the multiplication, so the product is computed in 64 bits and
            // a huge image cannot overflow int.
            if (size.isValid())
                pixels += qint64(size.width()) * size.height();
        }
        // Megapixels here are units of 1048576: 24 photos of 6000 x 4000 are 576000000 pixels,
        // which gives 549, not 576.
        const QString megaPixels = QString::number(pixels >> 20);
        stats.Put(root + QStringLiteral("<xmlattr>.ID"), project.name);
        stats.Put(root + QStringLiteral("Parameters.Resolution"), QString::number(project.resolution));
        stats.Put(root + QStringLiteral("Parameters.Surface"), QString::number(project.surface));
        stats.Put(root + QStringLiteral("Parameters.Quality"), QualityName(project.quality));
        stats.Put(root + QStringLiteral("Parameters.Flags.SmartCrop"), Flag(project.smartCrop));
        stats.Put(root + QStringLiteral("Parameters.Flags.SmartTexture"), Flag(project.smartTexture));
        stats.Put(root + QStringLiteral("Parameters.Flags.GenerateTextures"), Flag(project.generateTextures));
        stats.Put(root + QStringLiteral("Parameters.Photo.Count"), QString::number(project.images.size()));
        stats.Put(root + QStringLiteral("Parameters.Photo.TotalMegaPixels"), megaPixels + QStringLiteral("MP"));
        groups.push_back({L"Settings",
                          {{L"Name", Wide(project.name)},
                           {L"Parameters.Resolution", std::to_wstring(project.resolution)},
                           {L"Parameters.Surface", std::to_wstring(project.surface)},
                           {L"Parameters.Quality", Wide(QualityName(project.quality))},
                           {L"Parameters.Flags.SmartCrop", Wide(Flag(project.smartCrop))},
                           {L"Parameters.Flags.SmartTexture", Wide(Flag(project.smartTexture))},
                           {L"Parameters.Flags.GenerateTextures", Wide(Flag(project.generateTextures))},
                           {L"Parameters.Photo.Count", std::to_wstring(project.images.size())},
                           {L"Parameters.Photo.TotalMegaPixels", Wide(megaPixels)}}});
    }

    // Called by Run after the last step, when stepTimes and stepMemory are final. It fills `stats`
    // but leaves saving to the caller, and sends the analytics event itself.
    void LogReconstructionProject(ReconLogStats& stats) const
    {
        Kvl::Services::AnalyticsLog::Groups groups;
        Kvl::Services::AnalyticsLog::Attributes times;
        LogProjectParameters(stats, groups);
        const QString root = QStringLiteral("ReconstructionProject.");
        double total = 0;
        for (const StepTime& step : stepTimes) {
            times.emplace_back(Wide(step.first), Wide(Seconds(step.second)));
            stats.Put(root + step.first + QStringLiteral(".TimeTaken"), Seconds(step.second) + QStringLiteral("s"));
            total += step.second;
        }
        quint64 peakMemory = 0, peakFaults = 0;
        for (const StepMemory& step : stepMemory) {
            stats.Put(root + step.first + QStringLiteral(".PeakMemoryUsage"),
                      QString::number(step.second.peakMemoryMB) + QStringLiteral("MB"));
            stats.Put(root + step.first + QStringLiteral(".PeakPageFaults"),
                      QString::number(step.second.peakPageFaults));
            // Steps run one after another, so the run's peak is the largest step peak, while the
            // times are summed. Steps of 10 s and 20 s peaking at 900 and 700 MB give 30 s and 900
            // MB. With no known peaks, 0MB is written.
            peakMemory = std::max(peakMemory, step.second.peakMemoryMB);
            peakFaults = std::max(peakFaults, step.second.peakPageFaults);
        }
        groups.push_back({L"ProcessingTime", times});
        stats.Put(root + QStringLiteral("AllProcess.TimeTaken"), Seconds(total) + QStringLiteral("s"));
        stats.Put(root + QStringLiteral("AllProcess.PeakMemoryUsage"),
                  QString::number(peakMemory) + QStringLiteral("MB"));
        stats.Put(root + QStringLiteral("AllProcess.PeakPageFaults"), QString::number(peakFaults));
        Kvl::Services::AnalyticsLog::WaypointReached(L"KVL.ReconstructEvent", groups);
    }

    void WriteFailureLog(const QDir& runFolder)
    {
        // The name carries no run id, so a later failure of the same project in this folder
        // replaces the earlier log; the statistics files, which do carry one, pile up instead.
        const QString path = runFolder.filePath(QStringLiteral("%1_log.txt").arg(project.name));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            KVL_RECON_LOG(eLogError, QStringLiteral("Cannot write the reconstruction log %1").arg(path));
            return;
        }
        // Raw bytes: the encoded text is not text any more.
        const QByteArray encoded = LocalReconstruct::EncodeLogText(runLog);
        // logPath is set only after a complete write. Otherwise it keeps the empty value Run gave
        // it, and LogPath() names no file.
        if (file.write(encoded) == encoded.size())
            logPath = path;
    }

    // A whole run's stitching, read without its share of the progress: which
    // photos the model is made of and which it leaves out.
    void KeepStitchVerdict(const QString& workingFolder)
    {
        const QDir folder(workingFolder);
        // The empty callback keeps the reader from moving the progress. Unlike ParseStitchResult,
        // an unreadable verdict does not fail the run here; the later steps decide that.
        StitchVerdict verdict =
            ReadStitchVerdict(folder.filePath(QStringLiteral("stitch.pxi")), links, LocalReconstruct::sCancel, {});
        (void)ReadStitchGroups(folder.filePath(QStringLiteral("stitch.groups")), links, verdict);
        stitched = verdict.stitched;
        unstitched = verdict.unstitched;
        groups = verdict.groups;
    }

    bool Run(bool stitchOnly);
    bool Reproject();
    bool ReprojectIn(const QList<QFileInfo>& programs, const QString& workingFolder);
};

// Validates, prepares the folder, runs the steps, then delivers. Refusals before the first step
// return without a failure log or statistics. A stitching-only run returns from inside the loop or
// just after it, so everything beyond that point concerns whole runs only.
bool LocalReconstructPrivate::Run(bool stitchOnly)
{
    failure.clear();
    stitched.clear();
    unstitched.clear();
    groups.clear();
    statisticsPath.clear();
    logPath.clear();
    stepTimes.clear();
    stepMemory.clear();
    runLog.clear();
    progress = 1;
    emitted = -1;
    if (!IsUsableName(project.name)) {
        Fail(Str::LOCALRECON_BAD_NAME_TEXT.arg(project.name));
        return false;
    }
    if (project.images.isEmpty()) {
        Fail(Str::LOCALRECON_NO_PHOTOS_TEXT);
        return false;
    }
    // The extended program list needs all three conditions; a project with exactly the limit's
    // number of photos gets the standard list. Checked programs, started programs and arguments
    // must all be chosen with this same flag.
    const bool extended = !stitchOnly && project.smartTexture && project.images.size() < kExtendedRunPhotoLimit;
    QString missing;
    if (!ValidateBinaries(stitchOnly, &missing, extended)) {
        Fail(Str::LOCALRECON_NOT_AVAILABLE_TEXT + QLatin1Char(' ') + missing.trimmed());
        return false;
    }
    project.resultPath.clear();

    const QDir runFolder = RunFolder(project);
    (void)QDir().mkpath(runFolder.absolutePath());
    Kvl::Utilities::TemporaryDir working(runFolder.absolutePath(), QStringLiteral("%1_caches").arg(project.name));
    if (!working.IsValid()) {
        Fail(Str::LOCALRECON_WORKING_FOLDER_TEXT.arg(QDir::toNativeSeparators(runFolder.absolutePath())));
        return false;
    }
    const QString workingFolder = working.absolutePath();
    const qint64 photoBytes = q.CreateImgList(working);
    // CreateImgList has just filled `links`, so this test must follow it. The list is tested
    // rather than the byte count it returned.
    if (links.listed.isEmpty()) {
        Fail(Str::LOCALRECON_PHOTO_LIST_TEXT);
        return false;
    }

    // A fresh id per run keeps the statistics files of repeated runs apart.
    const QString runId = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
    ReconLogStats stats = q.LogFileExport(runFolder.absolutePath(), project.name + QLatin1Char('_') + runId);
    q.LogSystemSpecs(stats);

    QList<QFileInfo> programs = EngineExecutables(extended);
    QList<QStringList> arguments = BuildStepArguments(project, workingFolder, extended);
    // The stitching is the first entry of both lists, so both are cut the same way to keep program
    // and arguments paired.
    if (stitchOnly) {
        programs = programs.mid(0, 1);
        arguments = arguments.mid(0, 1);
    }
    // Program i gets argument list i; unequal lengths would pair them wrongly or read past the
    // end.
    if (programs.size() != arguments.size()) {
        KVL_RECON_LOG(eLogError, QStringLiteral("\nMissing args!"));
        return false;
    }

    Emit(1);
    // Divides the 99 points left after the initial 1 evenly. The full list is counted even when
    // only the stitching runs: with ten programs a step is worth 9.9, so the stitching moves to
    // 10.9 and the branch below then jumps to 80.
    const double increment = 99.0 / EngineExecutables(extended).size();
    bool stepsSucceeded = true;
    for (int i = 0; i < programs.size() && stepsSucceeded; ++i) {
        stepsSucceeded =
            RunStep(programs.at(i), arguments.at(i), i, programs.size(), increment, workingFolder, photoBytes);
        // Checked before any result is read, since a step that was stopped may have left
        // incomplete files.
        if (LocalReconstruct::sCancel.load())
            break;
        if (i == 0 && stepsSucceeded && !stitchOnly)
            KeepStitchVerdict(workingFolder);
        if (stitchOnly) {
            Emit(80);
            if (!stepsSucceeded) {
                // When the stitching program itself fails, no photo was placed, so all of them are
                // reported as unstitched.
                unstitched = links.Originals();
                return false;
            }
            return q.ParseStitchResult(workingFolder);
        }
        progress += increment;
        Emit(progress);
    }
    // A cancelled stitching leaves no statistics either.
    if (stitchOnly)
        return false;

    // Reached by failed and cancelled whole runs too, so their statistics cover the steps that
    // were started.
    LogReconstructionProject(stats);
    if (stats.Save())
        statisticsPath = stats.GetFilePath();
    else
        KVL_RECON_LOG(eLogError,
                      QStringLiteral("Failed to create reconstruction log file: %1").arg(stats.GetFilePath()));

    // Comes before the package is moved, so a cancel during the last step yields no result even if
    // the package was finished. The reason is cleared because a step may have failed just as the
    // flag was raised, and a cancel must not read as an error.
    if (LocalReconstruct::sCancel.load()) {
        failure.clear();
        return false;
    }
    const QString package = QDir(workingFolder).filePath(QStringLiteral("%1.%2").arg(project.name, kPackageExtension));
    if (stepsSucceeded && QFileInfo(package).isFile()) {
        // The log is only needed for the failure file, which this branch never writes.
        runLog.clear();
        const QString target = FreePackagePath(runFolder, project.name);
        // QFile::rename does not overwrite an existing file; it fails, so a package that appeared
        // at `target` meanwhile survives. resultPath is set only once the move has worked.
        if (QFile::rename(package, target)) {
            project.resultPath = target;
            return true;
        }
        KVL_RECON_LOG(eLogError, QStringLiteral("Local Reconstruction: failed to rename file."));
        Fail(Str::LOCALRECON_MOVE_FAILED_TEXT.arg(QDir::toNativeSeparators(target)));
        return false;
    }
    // A failed step has already stored its own reason, which must not be replaced. The general
    // text is for programs that all succeeded yet left no package.
    if (failure.isEmpty())
        Fail(Str::LOCALRECON_NO_PACKAGE_TEXT);
    KVL_RECON_LOG(eLogError, QStringLiteral("Mesh reconstruction failed!"));
    // Appended before encoding, so the log file ends with the reason the user was shown.
    runLog += QStringLiteral("\n\n") + failure + QLatin1Char('\n');
    WriteFailureLog(runFolder);
    return false;
}

// Prepares the names and the folder, leaves the engine work to ReprojectIn, and cleans up after
// it. On entry resultPath is a folder or empty; after success it is the new package, and after a
// failure in the engine work it is the folder again.
bool LocalReconstructPrivate::Reproject()
{
    failure.clear();
    progress = 1;
    emitted = -1;
    if (!IsUsableName(project.name)) {
        Fail(Str::LOCALRECON_BAD_NAME_TEXT.arg(project.name));
        return false;
    }
    if (project.photoDir.isEmpty() || !QFileInfo(project.photoDir).isDir()) {
        Fail(Str::REPROJECT_NO_PHOTO_FOLDER_TEXT);
        return false;
    }
    if (!QFileInfo(project.packagePath).isFile()) {
        Fail(Str::REPROJECT_NO_MODEL_TEXT);
        return false;
    }
    // Only the two programs this run starts must be here.
    const QList<QFileInfo> standard = EngineExecutables(false);
    // Positions 1 and 9 of the standard list are the decimation and the package writer. Reordering
    // EngineExecutables would break this silently, and the order here must match the argument
    // lists from ReprojectionArguments.
    const QList<QFileInfo> programs{standard.at(1), standard.at(9)};
    for (const QFileInfo& program : programs) {
        if (!program.isFile() || !program.isExecutable()) {
            KVL_RECON_LOG(eLogDebug, QStringLiteral("'%1' is missing!").arg(program.absoluteFilePath()));
            Fail(Str::LOCALRECON_NOT_AVAILABLE_TEXT + QLatin1Char(' ')
                 + QStringLiteral("%1 is missing!").arg(program.absoluteFilePath()));
            return false;
        }
    }
    // Applies to the whole process, not just this run: from here on Qt's local 8-bit conversions
    // use UTF-8.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    // Alters the stored project, so the working folder, the package and getProject().name all
    // carry the id: "chair" becomes "chair_<uuid>".
    project.name += QLatin1Char('_') + QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();

    // The package's own folder unless the caller named one: never the current directory.
    const QString folder =
        project.resultPath.isEmpty() ? QFileInfo(project.packagePath).absolutePath() : project.resultPath;
    Kvl::Utilities::TemporaryDir working(folder, QStringLiteral("%1_caches").arg(project.name));
    if (!working.IsValid()) {
        Fail(Str::LOCALRECON_WORKING_FOLDER_TEXT.arg(QDir::toNativeSeparators(folder)));
        return false;
    }
    project.resultPath = QDir(folder).filePath(QStringLiteral("%1.%2").arg(project.name, kPackageExtension));
    // The name is new, so whatever lies at a free result path afterwards is this run's.
    const bool taken = QFileInfo::exists(project.resultPath);
    if (taken)
        Fail(Str::LOCALRECON_MOVE_FAILED_TEXT.arg(QDir::toNativeSeparators(project.resultPath)));
    // When the path is taken, the short circuit skips the engine, and the same flag below protects
    // the existing file from removal. Only a file this run may have produced is deleted after a
    // failure.
    const bool succeeded = !taken && ReprojectIn(programs, working.absolutePath());
    if (!succeeded && !taken && QFileInfo::exists(project.resultPath) && !QFile::remove(project.resultPath))
        KVL_RECON_LOG(eLogError, QStringLiteral("Cannot remove the unfinished model %1").arg(project.resultPath));
    if (!succeeded)
        project.resultPath = folder;
    return succeeded;
}

// Takes the package's cameras, runs the two programs on them and checks what came out. Any false
// return lets Reproject remove a partial package; a cancel returns false without a reason.
bool LocalReconstructPrivate::ReprojectIn(const QList<QFileInfo>& programs, const QString& workingFolder)
{
    Kvl::Services::QvmPackageLoader loader;
    // Loading proves that the cameras can be parsed; the document itself is not used further.
    // CamerasText() is read from the same loader afterwards, so the load has to come first.
    const std::shared_ptr<CpelxDocument> cameras = loader.LoadCamerasData(project.packagePath.toStdWString());
    if (!cameras) {
        Fail(Str::LOCALRECON_NO_CAMERAS_TEXT.arg(QDir::toNativeSeparators(project.packagePath),
                                                 QString::fromStdString(loader.LastError())));
        return false;
    }
    // The engine gets the cameras as the package keeps them, not as the
    // document would write them again: the writer leaves attributes at zero
    // out, and the engine refuses a camera frame without its whole pose.
    const QString stitch = QDir(workingFolder).filePath(QStringLiteral("stitch.pxi"));
    if (!WriteWhole(stitch, loader.CamerasText())) {
        Fail(Str::LOCALRECON_CAMERAS_NOT_WRITTEN_TEXT.arg(QDir::toNativeSeparators(stitch)));
        return false;
    }

    const QList<QStringList> arguments = ReprojectionArguments(project, workingFolder);
    // The decimation is quick; the package writer's projection is the run.
    const double shares[] = {3, 95};
    Emit(1);
    for (int i = 0; i < programs.size(); ++i) {
        const double base = progress;
        StepProcess step(programs.at(i).absoluteFilePath(), workingFolder, LocalReconstruct::sCancel);
        const StepOutcome outcome = step.Run(
            arguments.at(i), [&](int percent) { Emit(base + shares[i] * std::clamp(percent, 0, 100) / 100.0); });
        progress = base + shares[i];
        Emit(progress);
        // The flag is tested as well because it may be raised after the program has ended
        // normally; the next program must then not start.
        if (outcome.cancelled || LocalReconstruct::sCancel.load())
            return false;
        const QString why = StepFailure(StepBaseName(programs.at(i)), i, programs.size(), outcome);
        if (!why.isEmpty()) {
            Fail(why);
            return false;
        }
    }
    // A zero exit code is not taken as proof of a result: the file must exist and pass the
    // reader's corruption check. Existence is tested first, so the check is never asked about an
    // absent file.
    if (!QFileInfo(project.resultPath).isFile()
        || Mavix::IO::GetMeshIOService()->isQvmCorrupted(project.resultPath.toStdWString())) {
        Fail(Str::LOCALRECON_UNSOUND_PACKAGE_TEXT.arg(QDir::toNativeSeparators(project.resultPath)));
        return false;
    }
    Emit(100);
    return true;
}

LocalReconstruct::LocalReconstruct(const LocalReconstructProject& project)
    : d(std::make_unique<LocalReconstructPrivate>(*this, project))
{
    // Counts objects from construction to destruction, not running jobs, so an object kept after
    // its run has ended still counts.
    ++sRunObjects;
}

LocalReconstruct::~LocalReconstruct()
{
    --sRunObjects;
}

int LocalReconstruct::RunObjects()
{
    return sRunObjects;
}

const LocalReconstructProject& LocalReconstruct::getProject() const
{
    return d->project;
}

bool LocalReconstruct::Reconstruct(bool stitchOnly)
{
    return d->Run(stitchOnly);
}

bool LocalReconstruct::Stitch()
{
    return Reconstruct(true);
}

bool LocalReconstruct::ReprojectTexturesToQvmOnly()
{
    return d->Reproject();
}

bool LocalReconstruct::IsAvailable(bool firstOnly, QString* report)
{
    // The extended set is checked first, and if it fails the standard set is not looked at, so
    // `report` then reflects the extended check alone.
    return ValidateBinaries(firstOnly, report, true) && ValidateBinaries(firstOnly, report, false);
}

QString LocalReconstruct::FailureReason() const
{
    return d->failure;
}

const QStringList& LocalReconstruct::StitchedPhotos() const
{
    return d->stitched;
}

const QStringList& LocalReconstruct::UnstitchedPhotos() const
{
    return d->unstitched;
}

const QList<QStringList>& LocalReconstruct::StitchGroups() const
{
    return d->groups;
}

QString LocalReconstruct::StatisticsPath() const
{
    return d->statisticsPath;
}

QString LocalReconstruct::LogPath() const
{
    return d->logPath;
}

QByteArray LocalReconstruct::EncodeLogText(const QString& text)
{
    // The marker is appended before the conversion, so it is encoded together with the text. The
    // encoding works on the array's own buffer, so its length stays that of the UTF-8 text.
    QByteArray bytes = (text + QString::fromLatin1(Validater::chaos_string())).toUtf8();
    (void)Validater::enc(bytes.data(), static_cast<unsigned long long>(bytes.size()));
    return bytes;
}

qint64 LocalReconstruct::CreateImgList(const QDir& folder)
{
    // Stores the links in the private object as a side effect; Run and both stitching readers
    // depend on it.
    d->links = LinkPhotos(d->project.images, folder);
    return d->links.listed.isEmpty() ? 0 : d->links.bytes;
}

// Used by stitching-only runs, where reading the result is the rest of the work: the reader's
// progress values go to Emit as absolute percentages, not scaled to a step.
bool LocalReconstruct::ParseStitchResult(const QString& folder)
{
    if (sCancel.load())
        return false;
    StitchVerdict verdict = ReadStitchVerdict(QDir(folder).filePath(QStringLiteral("stitch.pxi")), d->links, sCancel,
                                              [this](double value) { d->Emit(value); });
    // Without it every placed photo counts as one group.
    (void)ReadStitchGroups(QDir(folder).filePath(QStringLiteral("stitch.groups")), d->links, verdict);
    // Stored before the checks below, so the lists hold whatever the reader returned even when
    // this method ends with false.
    d->groups = verdict.groups;
    d->stitched = verdict.stitched;
    d->unstitched = verdict.unstitched;
    if (verdict.cancelled)
        return false;
    // Tested after cancellation, so a reading that was interrupted is not reported as a missing
    // result.
    if (!verdict.readable) {
        d->Fail(Kvl::Resource::String::LOCALRECON_NO_STITCH_RESULT_TEXT);
        return false;
    }
    d->Emit(100);
    return true;
}

// Only ties the statistics to their path, for example "chair_<uuid>.rcl"; Run fills the object and
// calls Save() at the end of a whole run.
ReconLogStats LocalReconstruct::LogFileExport(const QString& folder, const QString& name) const
{
    return ReconLogStats(QDir(folder).filePath(name + kStatisticsExtension));
}

void LocalReconstruct::LogSystemSpecs(ReconLogStats& stats) const
{
    stats.Put(QStringLiteral("SystemSpecs.CPU.Processor"),
              QString::fromStdString(Kvl::Platform::CpuBrandString()).trimmed());
    // Hertz divided by 1e9, with three decimals: 3600000000 is written as "3.600GHz".
    stats.Put(QStringLiteral("SystemSpecs.CPU.Avg Clock Speed"),
              QString::number(Kvl::Platform::AverageCpuClockHz() / 1e9, 'f', 3) + QStringLiteral("GHz"));
    stats.Put(QStringLiteral("SystemSpecs.CPU.Number of cores"),
              QString::number(Kvl::Platform::LogicalProcessorCount()));
    stats.Put(QStringLiteral("SystemSpecs.CPU.Memory Available"),
              QString::number(Kvl::Platform::AvailableMemoryBytes() >> 20) + QStringLiteral("MB"));
    // The query's result is ignored, so these start out empty or zero: whatever it leaves
    // untouched is written as blank text or 0MB, and missing GPU details never stop a run.
    std::string renderer, vendor, version;
    int major = 0, minor = 0;
    uint64_t memory = 0;
    (void)GpuContext::Instance().GetGpuInfo(renderer, vendor, version, major, minor, memory);
    stats.Put(QStringLiteral("SystemSpecs.GPU.Card"), QString::fromStdString(renderer));
    stats.Put(QStringLiteral("SystemSpecs.GPU.Vendor"), QString::fromStdString(vendor));
    stats.Put(QStringLiteral("SystemSpecs.GPU.Driver Version"), QString::fromStdString(version));
    stats.Put(QStringLiteral("SystemSpecs.GPU.Memory Available"), QString::number(memory >> 20) + QStringLiteral("MB"));
}

} // namespace Kvl::AppCreate
