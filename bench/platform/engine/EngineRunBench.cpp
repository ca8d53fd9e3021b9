// The standard run at 25, 50 and 100 photos of the thin-parts object (the
// end-to-end test's), 4000 × 3000 unless told: per count, each step's time,
// the total and the time per photo, which should grow no faster than the
// photo count times the neighbours per photo.

#include "EngineChainSteps.h"
#include "EngineTestSupport.h"
#include "PhotoSetFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

using namespace Kvl::Engine::Test;

// Photos on the ring against those above it, as the end-to-end test has them.
constexpr double kRingShare = 0.75;

bool RunCount(int count, int width, int height)
{
    PhotoLayout layout;
    layout.ring = int(count * kRingShare);
    layout.top = count - layout.ring;
    layout.width = width;
    layout.height = height;
    const PhotoSet photos(EPhotoObject::eThinParts, layout);
    QTemporaryDir work;
    QString reason;
    QElapsedTimer clock;
    clock.start();
    if (!photos.Render(work.path(), reason)) {
        std::fprintf(stderr, "cannot render the photos: %s\n", qPrintable(reason));
        return false;
    }
    std::printf("%d photos of %d x %d rendered in %.1f s\n", count, width, height, clock.elapsed() / 1000.0);
    QFile list(work.filePath("images.txt"));
    if (!list.open(QIODevice::WriteOnly))
        return false;
    for (size_t i = 0; i < photos.Cameras().size(); ++i)
        list.write((work.filePath(PhotoSet::PhotoName(i)) + "\n").toUtf8());
    list.close();
    QElapsedTimer total;
    total.start();
    for (const EngineStep& step : StandardSteps()) {
        clock.restart();
        const ProgramRun run =
            RunProgram(EngineProgram(step.program),
                       ChainStepArguments(step.pattern, QDir::toNativeSeparators(work.path())), work.path());
        std::printf("  %s: exit %d in %.1f s\n", step.program, run.exitCode, clock.elapsed() / 1000.0);
        if (run.exitCode != 0) {
            std::fprintf(stderr, "%s\n", run.output.right(4000).constData());
            return false;
        }
    }
    const double seconds = total.elapsed() / 1000.0;
    std::printf("%d photos: %.1f s, %.2f s per photo\n", count, seconds, seconds / count);
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    QStringList arguments = application.arguments().mid(1);
    int width = 4000, height = 3000;
    if (arguments.size() >= 2 && arguments[0].toInt() > 0 && arguments[1].toInt() > 0) {
        width = arguments.takeFirst().toInt();
        height = arguments.takeFirst().toInt();
    }
    std::vector<int> counts;
    for (const QString& argument : arguments)
        if (argument.toInt() >= 3)
            counts.push_back(argument.toInt());
    if (counts.empty())
        counts = {25, 50, 100};
    for (int count : counts)
        if (!RunCount(count, width, height))
            return 1;
    return 0;
}
