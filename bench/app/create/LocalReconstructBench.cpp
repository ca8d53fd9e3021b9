// How much the program adds to the engine: the standard run of 32 rendered
// photos started step by step from the command line, and the same photos
// through the program's local creation (the run on the thread pool with its
// progress dialog, as the photo page starts it) while the GUI thread turns its
// event loop, in alternating rounds. Prints the fastest time of each side,
// their ratio (bound 1.1) and the GUI thread's longest wait in any round
// (bound 50 ms), each with whether it holds; exits 1 when one does not.

#include "EngineTestSupport.h"
#include "PhotoSetFixture.h"

#include <app_create/local/LocalCreationRun.h>
#include <app_create/pages/CreateMessages.h>
#include <app_create/reconstruction/EngineCommandLines.h>
#include <app_create/reconstruction/GpuContext.h>
#include <app_create/reconstruction/LocalReconstruct.h>
#include <app_create/reconstruction/LocalReconstructionTask.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

using namespace Kvl::AppCreate;
using namespace Kvl::Engine::Test;
using CreationParameters = Kvl::Services::MeshCreationTask::CreationParameters;

constexpr double kRatioBound = 1.1;
constexpr qint64 kLongestWaitBoundMs = 50;

// Rounds of one run each way; the order alternates, so that a load on the
// machine that rises or falls through a round weighs on both sides.
constexpr int kRounds = 2;

QString g_photos;
double g_commandLineSeconds = 1e30;
double g_programSeconds = 1e30;
qint64 g_longestWaitMs = 0;
bool g_commandLineOk = true;
bool g_programOk = true;

// The order the photo page gives for a full-quality model of its photos.
CreationParameters Order(const QString& folder, const QString& projectFolder)
{
    CreationParameters order;
    order.name = QStringLiteral("bench");
    order.quality = CreationParameters::EMeshQuality_Best;
    for (const QFileInfo& photo : QDir(folder).entryInfoList({"*.jpg"}, QDir::Files, QDir::Name))
        order.local.photos.append(photo.absoluteFilePath());
    order.local.projectFolder = projectFolder;
    order.local.surface = 5;
    order.local.resolution = 8;
    return order;
}

// One engine program to its end, however long a loaded machine makes it; its
// exit code, -1 when it did not start or crashed.
int RunToEnd(const QString& program, const QStringList& arguments, const QString& workingFolder)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(workingFolder);
    process.start(program, arguments);
    if (!process.waitForStarted(30000) || !process.waitForFinished(-1))
        return -1;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// The engine's programs one after another, as a person runs them by hand;
// the seconds, negative when a step failed.
double CommandLineRun()
{
    const LocalReconstructProject project = LocalProjectOf(Order(g_photos, QString()));
    QTemporaryDir work;
    QString list;
    bool ok = work.isValid();
    for (const QFileInfo& photo : project.images) {
        const QString copy = QDir(work.path()).filePath(photo.fileName());
        ok = ok && QFile::copy(photo.absoluteFilePath(), copy);
        list += copy + "\n";
    }
    QFile listFile(QDir(work.path()).filePath("images.txt"));
    ok = ok && listFile.open(QIODevice::WriteOnly) && listFile.write(list.toUtf8()) > 0;
    listFile.close();
    QElapsedTimer clock;
    clock.start();
    const QList<QFileInfo> programs = EngineExecutables(false);
    const QList<QStringList> arguments = BuildStepArguments(project, work.path(), false);
    for (int i = 0; ok && i < programs.size(); ++i) {
        int exitCode = RunToEnd(programs.at(i).absoluteFilePath(), arguments.at(i), work.path());
        if (i == kSimplificationStep)
            for (const QStringList& retry : SimplificationRetryArguments(work.path()))
                if (exitCode != 0)
                    exitCode = RunToEnd(programs.at(i).absoluteFilePath(), retry, work.path());
        if (exitCode != 0)
            std::printf("  %s: exit %d\n", qPrintable(programs.at(i).fileName()), exitCode);
        ok = exitCode == 0;
    }
    return ok ? clock.elapsed() / 1000.0 : -1;
}

// The program's local creation; a 10 ms tick on the GUI thread tells how long
// it was kept from its events. The seconds, negative when no package came.
double ProgramSideRun(qint64& longestWaitMs)
{
    QTemporaryDir projectFolder;
    const CreationParameters order = Order(g_photos, projectFolder.path());
    QString package;
    QEventLoop loop;
    LocalCreationRun run;
    QObject::connect(&run, &LocalCreationRun::Finished, [&package, &loop](const QString& made) {
        package = made;
        loop.quit();
    });
    QElapsedTimer clock, gap;
    qint64 longest = 0;
    QTimer tick;
    tick.setInterval(10);
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] { longest = std::max(longest, gap.restart() - 10); });
    clock.start();
    gap.start();
    tick.start();
    QString error;
    const bool started = !run.Start(order, error).isNull();
    if (started)
        loop.exec();
    tick.stop();
    const double seconds = clock.elapsed() / 1000.0;
    longestWaitMs = longest;
    const bool ok = started && QFileInfo(package).isFile();
    if (!started)
        std::printf("  not started: %s\n", qPrintable(error));
    if (!package.isEmpty())
        (void)QFile::remove(package);
    return ok ? seconds : -1;
}

// One round: both runs; the iteration's time is the program's. The figures
// kept are the fastest run of each side and the longest GUI wait of all.
void BM_ProgramAgainstCommandLine(benchmark::State& state)
{
    int round = 0;
    for (auto _ : state) {
        double commandLine = 0;
        double program = 0;
        qint64 wait = 0;
        if (round % 2 == 0) {
            commandLine = CommandLineRun();
            program = ProgramSideRun(wait);
        } else {
            program = ProgramSideRun(wait);
            commandLine = CommandLineRun();
        }
        std::printf("  round %d: command line %.1f s, program %.1f s, GUI wait %lld ms\n", round, commandLine, program,
                    static_cast<long long>(wait));
        ++round;
        g_commandLineOk = g_commandLineOk && commandLine > 0;
        g_programOk = g_programOk && program > 0;
        g_commandLineSeconds = std::min(g_commandLineSeconds, commandLine);
        g_programSeconds = std::min(g_programSeconds, program);
        g_longestWaitMs = std::max(g_longestWaitMs, wait);
        state.SetIterationTime(std::max(program, 0.0));
        state.counters["command_line_s"] = commandLine;
        state.counters["gui_wait_ms"] = double(g_longestWaitMs);
        if (commandLine <= 0 || program <= 0)
            state.SkipWithError("a run failed");
    }
}
BENCHMARK(BM_ProgramAgainstCommandLine)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    // The run puts its package among the recent files: not the user's.
    QTemporaryDir home;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home.path());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QString missing;
    if (!LocalReconstruct::IsAvailable(false, &missing) || !HasColmap()) {
        std::fprintf(stderr, "the engine's programs or colmap are missing: %s\n", qPrintable(missing));
        return 2;
    }
    // The end's message is answered at once: nobody is there to click it.
    (void)SetMessageShower([](QWidget*, const CreateMessage&) { return int(Kvl::UiToolkit::EDialogResult_Ok); });
    const PhotoSet photos(EPhotoObject::eThinParts);
    QTemporaryDir folder;
    QString reason;
    if (!photos.Render(folder.path(), reason)) {
        std::fprintf(stderr, "cannot render the photos: %s\n", qPrintable(reason));
        return 2;
    }
    // As the create command does when the user chooses the local way.
    (void)GpuContext::Instance().Initialize();
    g_photos = folder.path();
    std::printf("%zu photos of %s\n", photos.Cameras().size(), qPrintable(g_photos));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double ratio = g_commandLineOk && g_programOk ? g_programSeconds / g_commandLineSeconds : 0;
    const bool ratioHolds = g_commandLineOk && g_programOk && ratio <= kRatioBound;
    const bool waitHolds = g_programOk && g_longestWaitMs <= kLongestWaitBoundMs;
    std::printf("fastest of %d: command line %.1f s, program %.1f s: ratio %.3f (bound %.1f) %s\n", kRounds,
                g_commandLineSeconds, g_programSeconds, ratio, kRatioBound, ratioHolds ? "holds" : "does not hold");
    std::printf("GUI thread's longest wait during the run %lld ms (bound %lld ms) %s\n",
                static_cast<long long>(g_longestWaitMs), static_cast<long long>(kLongestWaitBoundMs),
                waitHolds ? "holds" : "does not hold");
    return ratioHolds && waitHolds ? 0 : 1;
}
