/*
 * Worker threads take scene ids from a queue and turn each scene into a package, either by running
 * a fixed chain of engine programs over its photos or by converting a scan project in this
 * process. Both ways end in Publish, and failures go through Fail. One mutex guards the queue, the
 * running and withdrawn ids and the stop flag, and is not held while a scene runs. Running work
 * polls IsWithdrawn, so withdrawing a scene and shutting down stop it the same way. Progress and
 * state reach clients through the scene store.
 */
#include "JobRunner.h"

#include <Kvl/Platform/ProcessInfo.h>
#include <Mavix/Objects/Vector3.h>
#include <Ostrel/Veridane/Common/UnitType.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <QvmConverterUtil.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>

namespace Kvl::DevServer {

namespace {

struct EngineStep {
    const char* program;
    const char* pattern; // "%1": the working folder; arguments split at '*'
};

// The engine's standard run, from the photos' list to the package.
const std::vector<EngineStep>& StandardRun()
{
    // The steps hand data on through files in the working folder: the fifth writes dense.ply, the
    // sixth reads it and writes global.ply and visib.ply for the seventh. Order and file names
    // therefore change together. The number of steps also sets each one's share of the progress.
    static const std::vector<EngineStep> steps = {
        {"Z10A1.exe", "--stitch*%1/stitch.txt*--ifile*%1/images.txt*--stats*%1/stats.txt*--output*%1/stitch.pxi*"},
        {"Z10A2.exe", "--decimate*10000*--output*%1/pkfile*--input*%1/stitch.pxi*"},
        {"Z10A3.exe", "--cams*%1/pkfile.cams*--points*%1/pkfile.ply*--output*%1*--gpu*"},
        {"Z10A4.exe",
         "--input*%1/pkfile.ply*--bbox*%1/bbox.txt*--views*%1/views.txt*--output*%1/pairs.txt*--coverage*0.8*"},
        {"Z10A5.exe",
         "-m*0*--sampling*2*--bbox*%1/bbox.txt*--views*%1/views.txt*--pairs*%1/pairs.txt*--output*%1/dense.ply*"},
        {"Z10A6.exe", "--input*%1/dense.ply*--sampling*2*--bbox*%1/bbox.txt*--views*%1/views.txt*--output*%1/"
                      "global.ply*--visib*%1/visib.ply*"},
        {"Z10A7.exe", "--input*%1/global.ply*--visib*%1/visib.ply*--pairs*%1/pairs.txt*-m*0*-M*3*--smooth*5*"
                      "--sampling*2*--subdivide*8*--views*%1/views.txt*--output*%1/refined.ply*"},
        {"Z10A8.exe", "--tolerance*0.1*--input*%1/refined_0.ply*--output*%1/simplified.ply*--valenceMax*15*"},
        {"Z10A9.exe", "-i*%1/simplified.ply*-o*%1/remeshed.ply*--flipInversedTriangles*140*--flipObtuseTriangles*"
                      "160*--mergeFlatTriangles*15*--flip3dObtuseTriangles*165*--fixDegeneracies*--fixSharpEdges*110*"
                      "--moderateValence*15*"},
        {"Z10B1.exe", "--input*%1/remeshed.ply*%1/pkfile.cams*--output*%1/object.qvm*--size*1*--photodir*%1*"
                      "--verbose*--stitch*%1/stitch.pxi*"},
    };
    return steps;
}

// The simplification exits with this when its input level is too fine; the
// coarser refinement levels are tried next.
constexpr int kSimplificationRetryExit = 3;
// Levels 1 to 3 come after the refined_0 of the standard pattern, so the simplification runs at
// most four times.
constexpr int kRefinementLevels = 3;
// The name the client waits for in the mesh folder: the scene's name as a package.
std::string MeshFileName(const std::string& sceneName)
{
    const std::string suffix = ".qvm";
    // The length is tested first: on a name shorter than the suffix the subtraction would wrap
    // around and compare would throw. "chair" becomes "chair.qvm", "chair.qvm" stays.
    const bool named = sceneName.size() >= suffix.size()
                       && sceneName.compare(sceneName.size() - suffix.size(), suffix.size(), suffix) == 0;
    return named ? sceneName : sceneName + suffix;
}

// What of a failed step's output the scene keeps as its reason.
constexpr int kReasonBytes = 600;

QStringList StepArguments(const char* pattern, const QString& folder)
{
    // No shell is involved, so spaces in the folder stay inside one argument.
    // "--input*%1/dense.ply*" with /w/7 gives "--input" and "/w/7/dense.ply"; the empty piece
    // after the last '*' is dropped.
    return QString::fromLatin1(pattern)
        .replace(QLatin1String("%1"), folder)
        .split(QLatin1Char('*'), Qt::SkipEmptyParts);
}

// An engine step in a process group of its own: the programs it starts
// (solvers, helpers) end with it when the step is stopped, and none is left
// running after the step, whichever way it ended.
class EngineStepProcess : public QProcess {
public:
    // Runs before QProcess's own destructor, so the group is ended on every return path of the
    // step.
    ~EngineStepProcess() override { EndGroup(); }
    // Once only: afterwards the group's number may belong to someone else.
    void EndGroup()
    {
        if (m_leader > 0)
            Kvl::Platform::EndProcessGroup(m_leader);
        m_leader = 0;
    }
    // Call it once the start is confirmed: processId() is 0 when no process runs, and EndGroup
    // would then do nothing.
    void Started() { m_leader = processId(); }

protected:
    // Qt calls this in the child before the engine program is executed, so whatever that program
    // starts inherits the new group.
    void setupChildProcess() override { (void)Kvl::Platform::StartOwnProcessGroup(); }

private:
    qint64 m_leader = 0;
};

bool IsScanProject(const ScenePhoto& photo)
{
    return QFileInfo(QString::fromStdString(photo.fileId)).suffix().compare(QLatin1String("qvp"), Qt::CaseInsensitive)
           == 0;
}

bool IsPhoto(const ScenePhoto& photo)
{
    static const QStringList suffixes{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                      QStringLiteral("tif"), QStringLiteral("tiff")};
    return suffixes.contains(QFileInfo(QString::fromStdString(photo.fileId)).suffix());
}

} // namespace

// Both stores are kept by reference and must outlive the runner. No thread exists before Start.
JobRunner::JobRunner(PhotoSceneStore& scenes, IJobStorage& storage, JobRunnerOptions options)
    : m_scenes(scenes), m_storage(storage), m_options(std::move(options))
{}

JobRunner::~JobRunner()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set under the mutex, or a worker that has just tested its wait condition could miss the
        // wake-up and the join would hang. Scenes still queued are not begun.
        m_stopping = true;
    }
    m_changed.notify_all();
    for (std::thread& worker : m_workers)
        worker.join();
}

bool JobRunner::CheckEngine(QString& error) const
{
    for (const EngineStep& step : StandardRun()) {
        const QFileInfo program(QDir(m_options.engineFolder).filePath(QLatin1String(step.program)));
        // Stops at the first program that is missing or not executable and names that one.
        if (!program.isExecutable()) {
            error = QStringLiteral("the engine program %1 is not in %2")
                        .arg(QLatin1String(step.program), m_options.engineFolder);
            return false;
        }
    }
    return true;
}

void JobRunner::Start()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const std::string& id : m_scenes.QueuedScenes())
            m_queue.push_back(id);
    }
    // A setting of zero or less still gives one worker.
    for (int i = 0; i < std::max(1, m_options.workers); ++i)
        m_workers.emplace_back([this]() { Work(); });
}

void JobRunner::Enqueue(const std::string& sceneId)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_withdrawn.erase(sceneId);
        m_queue.push_back(sceneId);
    }
    m_changed.notify_one();
}

// Returns once no worker runs the scene, so the caller may then remove its files. A worker must
// not call it for its own scene: it would wait for itself.
void JobRunner::Withdraw(const std::string& sceneId)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_queue.erase(std::remove(m_queue.begin(), m_queue.end(), sceneId), m_queue.end());
    if (m_running.count(sceneId) == 0)
        return;
    m_withdrawn.insert(sceneId);
    // The wait releases the mutex, which the worker needs both to see the mark in IsWithdrawn and
    // to take the id out of m_running.
    m_changed.wait(lock, [&]() { return m_running.count(sceneId) == 0; });
    m_withdrawn.erase(sceneId);
}

// Also true at shutdown. It takes m_mutex, so it must not be called with that mutex held.
bool JobRunner::IsWithdrawn(const std::string& sceneId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_stopping || m_withdrawn.count(sceneId) != 0;
}

void JobRunner::Work()
{
    for (;;) {
        std::string id;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_changed.wait(lock, [&]() { return m_stopping || !m_queue.empty(); });
            if (m_stopping)
                return;
            id = m_queue.front();
            m_queue.pop_front();
            // Entered under the same lock as the removal from the queue, so Withdraw finds the id
            // in one place or the other, with no gap between.
            m_running.insert(id);
        }
        Run(id);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_running.erase(id);
        }
        // Wakes a Withdraw waiting for this id; each waiter tests its own condition again.
        m_changed.notify_all();
    }
}

void JobRunner::Fail(const std::string& sceneId, int errorId, const QString& reason)
{
    // The operator's log says why; the scene keeps it for its owner.
    std::fprintf(stderr, "photo scene %s failed (%d): %s\n", sceneId.c_str(), errorId, qPrintable(reason));
    QString error;
    // The log line is already written, so the reason survives even when the scene can no longer be
    // updated.
    m_scenes.Update(
        sceneId,
        [&](PhotoScene& scene) {
            scene.state = ESceneState::eError;
            scene.errorId = errorId;
            scene.errorText = reason.toStdString();
        },
        error);
}

void JobRunner::Run(const std::string& sceneId)
{
    const std::optional<PhotoScene> scene = m_scenes.FindAny(sceneId);
    // The scene may have been deleted or changed while it waited. An id queued twice is dropped
    // here once the first run has moved the state on.
    if (!scene || scene->state != ESceneState::eQueued)
        return;
    QString error;
    if (!m_scenes.Update(
            sceneId,
            [](PhotoScene& s) {
                s.state = ESceneState::eProcessing;
                s.progress = 0;
            },
            error))
        return;

    // A fresh working folder with the photos in it: the package step finds them there.
    const QString work = m_scenes.WorkFolder(sceneId);
    // Files left by an earlier run could otherwise pass for results of this one, and QFile::copy
    // below refuses to overwrite.
    QDir(work).removeRecursively();
    QString list;
    if (!QDir().mkpath(work)) {
        Fail(sceneId, eSceneErrorEngineFailed, QStringLiteral("cannot create the working folder"));
        return;
    }
    if (scene->scan) {
        RunScan(sceneId, *scene, work);
        return;
    }
    for (const ScenePhoto& photo : scene->photos) {
        if (!IsPhoto(photo))
            continue;
        const QString target = QDir(work).filePath(QString::fromStdString(photo.fileId));
        if (!QFile::copy(QDir(m_scenes.PhotoFolder(sceneId)).filePath(QString::fromStdString(photo.fileId)), target)) {
            Fail(sceneId, eSceneErrorEngineFailed, QStringLiteral("a photo of the scene is gone"));
            return;
        }
        list += target + QLatin1Char('\n');
    }
    QFile listFile(QDir(work).filePath(QStringLiteral("images.txt")));
    const QByteArray listBytes = list.toUtf8();
    if (!listFile.open(QIODevice::WriteOnly) || listFile.write(listBytes) != listBytes.size()) {
        Fail(sceneId, eSceneErrorEngineFailed, QStringLiteral("cannot write the photos' list"));
        return;
    }
    // Closing flushes the list, which the first engine program reads as images.txt.
    listFile.close();

    const std::vector<EngineStep>& steps = StandardRun();
    for (size_t index = 0; index < steps.size(); ++index) {
        QString output;
        int exit = RunStep(sceneId, index, StepArguments(steps[index].pattern, work), output);
        // Each coarser level is tried only if the one before also exited with 3. When level 3 does
        // so too, the code falls through to the failure below.
        for (int level = 1; exit == kSimplificationRetryExit && QLatin1String(steps[index].program) == "Z10A8.exe"
                            && level <= kRefinementLevels;
             ++level) {
            // arg() fills only the short "refined_%1" text; the pattern's own %1 stays for
            // StepArguments to replace with the folder.
            const QString pattern = QString::fromLatin1(steps[index].pattern)
                                        .replace(QStringLiteral("refined_0"), QStringLiteral("refined_%1").arg(level));
            exit = RunStep(sceneId, index, StepArguments(pattern.toLatin1().constData(), work), output);
        }
        // Tested before the exit code: a step stopped on request returns -1 and must not be
        // recorded as a failure.
        if (IsWithdrawn(sceneId))
            return;
        if (exit != 0) {
            Fail(sceneId, eSceneErrorEngineFailed,
                 QStringLiteral("%1 failed (exit %2): %3")
                     .arg(QLatin1String(steps[index].program))
                     .arg(exit)
                     .arg(output.right(kReasonBytes).trimmed()));
            return;
        }
    }

    Publish(sceneId, *scene, work);
}

// The project's scans (or the mesh it holds) become the package, meshed in
// this process: the scene's progress follows the conversion, and a withdrawn
// scene stops a reconstruction that is still running.
void JobRunner::RunScan(const std::string& sceneId, const PhotoScene& scene, const QString& work)
{
    const auto project = std::find_if(scene.photos.begin(), scene.photos.end(), &IsScanProject);
    if (project == scene.photos.end()) {
        Fail(sceneId, eSceneErrorEngineFailed, QStringLiteral("the scene holds no scan project"));
        return;
    }
    const QString source = QDir(work).filePath(QStringLiteral("project.qvp"));
    if (!QFile::copy(QDir(m_scenes.PhotoFolder(sceneId)).filePath(QString::fromStdString(project->fileId)), source)) {
        Fail(sceneId, eSceneErrorEngineFailed, QStringLiteral("the scan project of the scene is gone"));
        return;
    }
    std::atomic<bool> stop{false};
    double reported = 0;
    // The converter calls this as it advances, and it is here that a withdrawal is passed on to
    // `stop`.
    const auto progress = [&](float fraction) {
        if (IsWithdrawn(sceneId))
            stop = true;
        // Capped at 99 because only Publish reports 100. A fraction of 0.425 gives 42.5, and the
        // next value stored is 43.5 or more, which spares the store many small updates.
        const double percent = std::min(99.0, 100.0 * static_cast<double>(fraction));
        if (percent - reported < 1.0)
            return;
        reported = percent;
        QString error;
        m_scenes.Update(
            sceneId, [percent](PhotoScene& s) { s.progress = percent; }, error);
    };
    QvmConverterUtil::setReconstructionLimits(&stop, std::chrono::seconds(m_options.stepTimeout));
    std::wstring target = QDir(work).filePath(QStringLiteral("object.qvm")).toStdWString();
    const bool made =
        QvmConverterUtil::createQVM(source.toStdWString(), work.toStdWString(), target,
                                    Ostrel::Veridane::Common::UT_Millimeter, 1.0f, {0.0f, 0.0f, 1.0f}, true, progress);
    // Takes back the pointer to `stop`, a local that ends with this function.
    QvmConverterUtil::setReconstructionLimits(nullptr, std::chrono::milliseconds(0));
    // Comes before the test of `made`, since a conversion cut short by a withdrawal is no error of
    // the scene.
    if (IsWithdrawn(sceneId))
        return;
    if (!made) {
        Fail(sceneId, eSceneErrorEngineFailed,
             QStringLiteral("the scan project makes no mesh: ")
                 + QString::fromStdString(QvmConverterUtil::lastError()).right(kReasonBytes));
        return;
    }
    Publish(sceneId, scene, work);
}

void JobRunner::Publish(const std::string& sceneId, const PhotoScene& scene, const QString& work)
{
    QString error;
    const QString package = m_scenes.PackagePath(sceneId);
    // QFile::rename does not overwrite, so an earlier package has to go first. The rename also
    // serves as the check that the run produced object.qvm.
    QFile::remove(package);
    if (!QFile::rename(QDir(work).filePath(QStringLiteral("object.qvm")), package)) {
        Fail(sceneId, eSceneErrorEngineFailed, QStringLiteral("the run made no package"));
        return;
    }
    static const std::string storagePrefix = "n2://";
    if (scene.outputLocation.rfind(storagePrefix, 0) == 0
        && !m_storage.PublishPackage(scene.userId, scene.outputLocation.substr(storagePrefix.size()),
                                     MeshFileName(scene.name), package, error)) {
        Fail(sceneId, eSceneErrorStorage, QStringLiteral("cannot write the package to the storage: ") + error);
        return;
    }
    // Reached only on success; a failed run leaves its working folder in place until the scene
    // runs again.
    QDir(work).removeRecursively();
    m_scenes.Update(
        sceneId,
        [](PhotoScene& s) {
            // Set last, so whoever sees eDone finds the package already in place.
            s.state = ESceneState::eDone;
            s.progress = 100;
        },
        error);
}

// Returns the program's exit code, or -1 when it did not start, crashed, ran too long or was
// withdrawn. `output` receives the tail of what it printed. The time limit covers one call, so
// each simplification retry gets the full time.
int JobRunner::RunStep(const std::string& sceneId, size_t index, const QStringList& arguments, QString& output)
{
    const EngineStep& step = StandardRun()[index];
    EngineStepProcess process;
    // Error text arrives in the same stream, so the kept tail includes it.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(m_scenes.WorkFolder(sceneId));
    process.start(QDir(m_options.engineFolder).filePath(QLatin1String(step.program)), arguments);
    if (!process.waitForStarted(30000)) {
        output = QStringLiteral("the program did not start: ") + process.errorString();
        return -1;
    }
    process.Started();
    static const QRegularExpression percentLine(QStringLiteral("\\] progress (\\d{1,3})%"));
    // Ten steps give 10 points each.
    const double stepShare = 100.0 / static_cast<double>(StandardRun().size());
    QElapsedTimer clock;
    clock.start();
    QByteArray pending;
    // Below zero so that a first report of 0 % still counts as a full point of change.
    double reported = -1;
    for (;;) {
        const bool finished = process.waitForFinished(100);
        // Read before `finished` is acted on, so the program's last output is not lost.
        pending += process.readAll();
        int end = 0;
        // Only whole lines are decoded; a partial one waits in `pending`, so neither a progress
        // mark nor a multi-byte character is cut in two.
        while ((end = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending.left(end));
            pending.remove(0, end + 1);
            output = (output + line + QLatin1Char('\n')).right(kReasonBytes * 4);
            const QRegularExpressionMatch match = percentLine.match(line);
            if (!match.hasMatch())
                continue;
            // The inner limit is needed as three digits can reach 999. At index 3, "50%" gives 10
            // * (3 + 0.5) = 35.
            const double percent =
                std::min(99.0, stepShare * (index + std::min(100, match.captured(1).toInt()) / 100.0));
            if (percent - reported >= 1.0) {
                reported = percent;
                QString error;
                m_scenes.Update(
                    sceneId, [percent](PhotoScene& s) { s.progress = percent; }, error);
            }
        }
        if (finished) {
            // The program has ended, but helpers it started may still be running.
            process.EndGroup();
            break;
        }
        // stepTimeout is in seconds, the clock in milliseconds.
        if (IsWithdrawn(sceneId) || clock.elapsed() > m_options.stepTimeout * 1000LL) {
            if (!IsWithdrawn(sceneId))
                output = QStringLiteral("the run took longer than %1 s").arg(m_options.stepTimeout);
            process.EndGroup();
            // Reaches the engine program itself even if it got no group of its own; the wait then
            // collects it, for at most five seconds.
            process.kill();
            process.waitForFinished(5000);
            return -1;
        }
    }
    // A last line without a newline is still in `pending`.
    output += QString::fromUtf8(pending);
    // After a crash the exit code has no meaning.
    if (process.exitStatus() != QProcess::NormalExit)
        return -1;
    QString error;
    const double done = stepShare * static_cast<double>(index + 1);
    // The last step would reach 100 here; that value waits until the package is published.
    m_scenes.Update(
        sceneId, [done](PhotoScene& s) { s.progress = std::min(99.0, done); }, error);
    return process.exitCode();
}

} // namespace Kvl::DevServer
