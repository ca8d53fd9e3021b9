// How much the program adds to the engine: the standard run of 32 rendered
// photos started step by step from the command line, then the same photos and
// the same argument lists through LocalReconstruct on the thread pool while
// the GUI thread turns its event loop. Prints both times, their ratio and the
// GUI thread's longest wait; exits 1 when the ratio is above 1.1 or the wait
// above 50 ms.

#include "EngineTestSupport.h"
#include "PhotoSetFixture.h"

#include <app_create/EngineCommandLines.h>
#include <app_create/LocalReconstruct.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFutureWatcher>
#include <QTemporaryDir>
#include <QTimer>
#include <QtConcurrent>

#include <algorithm>
#include <cstdio>

namespace {

using namespace Kvl::AppCreate;
using namespace Kvl::Engine::Test;

LocalReconstructProject Project(const QString& folder)
{
    LocalReconstructProject project;
    project.name = QStringLiteral("bench");
    for (const QFileInfo& photo : QDir(folder).entryInfoList({"*.jpg"}, QDir::Files, QDir::Name))
        project.images.append(photo);
    project.quality = 9;
    project.surface = 5;
    project.resolution = 8;
    project.packageSize = 1;
    return project;
}

// The engine's programs one after another, as a person runs them by hand.
double CommandLineRun(const LocalReconstructProject& project, const QString& work, bool& ok)
{
    QString list;
    for (const QFileInfo& photo : project.images) {
        const QString copy = QDir(work).filePath(photo.fileName());
        ok = QFile::copy(photo.absoluteFilePath(), copy);
        list += copy + "\n";
    }
    QFile listFile(QDir(work).filePath("images.txt"));
    ok = ok && listFile.open(QIODevice::WriteOnly) && listFile.write(list.toUtf8()) > 0;
    listFile.close();
    QElapsedTimer clock;
    clock.start();
    const QList<QFileInfo> programs = EngineExecutables(false);
    const QList<QStringList> arguments = BuildStepArguments(project, work, false);
    for (int i = 0; ok && i < programs.size(); ++i) {
        ProgramRun run = RunProgram(programs.at(i).absoluteFilePath(), arguments.at(i), work);
        if (i == kSimplificationStep)
            for (const QStringList& retry : SimplificationRetryArguments(work))
                if (run.exitCode != 0)
                    run = RunProgram(programs.at(i).absoluteFilePath(), retry, work);
        std::printf("  %s: exit %d\n", qPrintable(programs.at(i).fileName()), run.exitCode);
        ok = run.exitCode == 0;
    }
    return clock.elapsed() / 1000.0;
}

double LocalRun(const LocalReconstructProject& project, qint64& longestWaitMs, bool& ok)
{
    LocalReconstruct run(project);
    LocalReconstruct::sCancel = false;
    QElapsedTimer clock, gap;
    clock.start();
    QEventLoop loop;
    QFutureWatcher<bool> watcher;
    QObject::connect(&watcher, &QFutureWatcher<bool>::finished, &loop, &QEventLoop::quit);
    int shown = 0;
    QObject::connect(&run, &LocalReconstruct::ProgressUpdated, [&shown](int percent) { shown = percent; });
    QTimer tick;
    tick.setInterval(10);
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] { longestWaitMs = std::max(longestWaitMs, gap.restart() - 10); });
    gap.start();
    tick.start();
    watcher.setFuture(QtConcurrent::run([&run] { return run.Reconstruct(false); }));
    loop.exec();
    ok = watcher.future().result();
    if (!ok)
        std::printf("  failed: %s\n", qPrintable(run.FailureReason()));
    std::printf("  last progress shown: %d %%\n", shown);
    return clock.elapsed() / 1000.0;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QString missing;
    if (!LocalReconstruct::IsAvailable(false, &missing) || !HasColmap()) {
        std::fprintf(stderr, "the engine's programs or colmap are missing: %s\n", qPrintable(missing));
        return 2;
    }
    const PhotoSet photos(EPhotoObject::eThinParts);
    QTemporaryDir folder, work;
    QString reason;
    if (!photos.Render(folder.path(), reason)) {
        std::fprintf(stderr, "cannot render the photos: %s\n", qPrintable(reason));
        return 2;
    }
    const LocalReconstructProject project = Project(folder.path());
    std::printf("%lld photos\ncommand line:\n", static_cast<long long>(project.images.size()));
    bool commandLineOk = false, programOk = false;
    const double commandLine = CommandLineRun(project, work.path(), commandLineOk);
    std::printf("program:\n");
    qint64 longestWaitMs = 0;
    const double program = LocalRun(project, longestWaitMs, programOk);
    const double ratio = program / commandLine;
    std::printf("command line %.1f s, program %.1f s, ratio %.3f (bound 1.1); GUI thread's longest wait %lld ms "
                "(bound 50)\n",
                commandLine, program, ratio, static_cast<long long>(longestWaitMs));
    return commandLineOk && programOk && ratio <= 1.1 && longestWaitMs <= 50 ? 0 : 1;
}
