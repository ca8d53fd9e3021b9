// How much the program adds to the engine: the standard run of 32 rendered
// photos started step by step from the command line, then the same photos
// through the program's local creation (the run on the thread pool with its
// progress dialog, as the photo page starts it) while the GUI thread turns its
// event loop. Prints both times, their ratio (bound 1.1) and the GUI thread's
// longest wait (bound 50 ms), each with whether it holds; exits 1 when one
// does not.

#include "EngineTestSupport.h"
#include "PhotoSetFixture.h"

#include <app_create/CreateMessages.h>
#include <app_create/EngineCommandLines.h>
#include <app_create/LocalCreationRun.h>
#include <app_create/LocalReconstruct.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

using namespace Kvl::AppCreate;
using namespace Kvl::Engine::Test;

constexpr double kRatioBound = 1.1;
constexpr qint64 kLongestWaitBoundMs = 50;

QString g_photos;
double g_commandLineSeconds = 0;
double g_programSeconds = 0;
qint64 g_longestWaitMs = 0;
bool g_commandLineOk = false;
bool g_programOk = false;

// What the photo page hands over for a full-quality model of its photos.
LocalCreationRequest Request(const QString& folder, const QString& projectFolder)
{
    LocalCreationRequest request;
    request.name = QStringLiteral("bench");
    for (const QFileInfo& photo : QDir(folder).entryInfoList({"*.jpg"}, QDir::Files, QDir::Name))
        request.photos.append(photo.absoluteFilePath());
    request.projectFolder = projectFolder;
    request.quality = 9;
    request.surface = 5;
    request.resolution = 8;
    return request;
}

// The same run as the program builds it from the request.
LocalReconstructProject ProjectOf(const LocalCreationRequest& request)
{
    LocalReconstructProject project;
    project.name = request.name;
    for (const QString& photo : request.photos)
        project.images.append(QFileInfo(photo));
    project.quality = request.quality;
    project.smartCrop = request.smartCrop;
    project.smartTexture = request.smartTexture;
    project.generateTextures = request.generateTextures;
    project.surface = request.surface;
    project.resolution = request.resolution;
    return project;
}

// The engine's programs one after another, as a person runs them by hand.
void BM_CommandLineRun(benchmark::State& state)
{
    const LocalReconstructProject project = ProjectOf(Request(g_photos, QString()));
    for (auto _ : state) {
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
            ProgramRun run = RunProgram(programs.at(i).absoluteFilePath(), arguments.at(i), work.path());
            if (i == kSimplificationStep)
                for (const QStringList& retry : SimplificationRetryArguments(work.path()))
                    if (run.exitCode != 0)
                        run = RunProgram(programs.at(i).absoluteFilePath(), retry, work.path());
            if (run.exitCode != 0)
                std::printf("  %s: exit %d\n", qPrintable(programs.at(i).fileName()), run.exitCode);
            ok = run.exitCode == 0;
        }
        g_commandLineSeconds = clock.elapsed() / 1000.0;
        g_commandLineOk = ok;
        state.SetIterationTime(g_commandLineSeconds);
        if (!ok)
            state.SkipWithError("a step of the command-line run failed");
    }
}
BENCHMARK(BM_CommandLineRun)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// The program's local creation; a 10 ms tick on the GUI thread tells how long
// it was kept from its events.
void BM_ProgramRun(benchmark::State& state)
{
    for (auto _ : state) {
        QTemporaryDir projectFolder;
        LocalCreationRequest request = Request(g_photos, projectFolder.path());
        QString package;
        QEventLoop loop;
        request.finished = [&package, &loop](const QString& made) {
            package = made;
            loop.quit();
        };
        LocalCreationRun run;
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
        const bool started = run.Start(request, error);
        if (started)
            loop.exec();
        tick.stop();
        g_programSeconds = clock.elapsed() / 1000.0;
        g_longestWaitMs = longest;
        g_programOk = started && QFileInfo(package).isFile();
        if (!started)
            std::printf("  not started: %s\n", qPrintable(error));
        if (!package.isEmpty())
            (void)QFile::remove(package);
        state.SetIterationTime(g_programSeconds);
        state.counters["gui_wait_ms"] = double(longest);
        if (!g_programOk)
            state.SkipWithError("the program's run made no package");
    }
}
BENCHMARK(BM_ProgramRun)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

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
    g_photos = folder.path();
    std::printf("%zu photos of %s\n", photos.Cameras().size(), qPrintable(g_photos));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double ratio = g_commandLineSeconds > 0 ? g_programSeconds / g_commandLineSeconds : 0;
    const bool ratioHolds = g_commandLineOk && g_programOk && ratio <= kRatioBound;
    const bool waitHolds = g_programOk && g_longestWaitMs <= kLongestWaitBoundMs;
    std::printf("command line %.1f s, program %.1f s: ratio %.3f (bound %.1f) %s\n", g_commandLineSeconds,
                g_programSeconds, ratio, kRatioBound, ratioHolds ? "holds" : "does not hold");
    std::printf("GUI thread's longest wait during the run %lld ms (bound %lld ms) %s\n",
                static_cast<long long>(g_longestWaitMs), static_cast<long long>(kLongestWaitBoundMs),
                waitHolds ? "holds" : "does not hold");
    return ratioHolds && waitHolds ? 0 : 1;
}
