// Exporting a generated bumpy sphere of about 2 million triangles as binary
// PLY, binary STL and OBJ the way the editor's export command does (the
// document service on a worker, the main thread waiting in its event loop),
// against a baseline of the same run: writing the exported file's bytes to a
// new file in one piece, synced and renamed into place as the exporter does. Target: each export at most 1.2 x its
// baseline, and the main thread never kept from its events for more than 50 ms.
//
// QT_QPA_PLATFORM=offscreen kvl_app_export_bench [folder for the files]; from a Release build.

#include "GraphicsBenchSupport.h"

#include <Hwx/Objects/AutoPtr.h>
#include <Mavix/Graphics/IGraphicsSystem.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/IO/Formats.h>
#include <app_service/service/documents/DocumentService.h>
#include <app_service/service/documents/ExportParameters.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>

namespace {

constexpr int kRings = 1000;
constexpr int kSegments = 1000; // 2 x 1000 x 999 triangles
constexpr double kTargetRatio = 1.2;
constexpr qint64 kLongestWaitMs = 50;
constexpr int kRuns = 3;

struct Run {
    double seconds = 0;
    qint64 longestWaitMs = 0;
    bool written = false;
};

// One export, queued as the command queues it; the main thread serves its
// events meanwhile and notes the longest time it was kept from them.
Run ExportOnce(Mavix::Graphics::QvmScene* scene, Kvl::Services::ExportParameters& parameters)
{
    Run run;
    auto status = std::make_shared<std::atomic<int>>(-1);
    QElapsedTimer gap;
    QTimer probe;
    probe.setInterval(5);
    QObject::connect(&probe, &QTimer::timeout, [&] { run.longestWaitMs = std::max(run.longestWaitMs, gap.restart()); });
    QElapsedTimer clock;
    clock.start();
    gap.start();
    probe.start();
    const bool queued = Kvl::Services::DocumentService::GetInstance().exportScene(
        scene, &parameters, [status](Kvl::Services::DocumentStatus ended) { *status = int(ended); });
    while (queued && *status < 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    run.seconds = clock.nsecsElapsed() / 1e9;
    probe.stop();
    run.written = queued && *status == int(Kvl::Services::Exported);
    return run;
}

// The baseline: the same bytes written to a new file in one piece, as safely
// as the exporter writes: beside the target, synced to the disk and renamed
// into place (what QSaveFile does), so that neither side is timed against the
// page cache alone.
double PlainWrite(const QByteArray& bytes, const QString& path)
{
    QElapsedTimer clock;
    clock.start();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return -1;
    return clock.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (Mavix::Graphics::GetYgsCtrl()->Initialize() != Mavix::Core::eQvmSuccess) {
        std::printf("the graphics system did not start\n");
        return 1;
    }
    Kvl::Services::DocumentService::GetInstance().Initialize();
    QTemporaryDir temporary;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    QDir().mkpath(folder);

    auto data = GraphicsBench::MakeBumpySphere(1.0f, kRings, kSegments);
    const size_t faces = data->mesh.n_faces();
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> scene(new Mavix::Graphics::QvmScene());
    scene->addSceneItem(Mavix::Graphics::QvmModel::create(data).get(), Mavix::Graphics::eSceneItemModel);
    std::printf("bumpy sphere: %zu triangles, files in %s\n", faces, qPrintable(folder));

    bool allHold = true;
    const struct {
        const char* name;
        const char* suffix;
        std::unique_ptr<Kvl::Services::ExportParameters> parameters;
    } formats[] = {{"binary PLY", "ply", std::make_unique<Kvl::Services::ExportParameters>()},
                   {"binary STL", "stl", std::make_unique<Kvl::Services::STLExportParameters>()},
                   {"OBJ", "obj", std::make_unique<Kvl::Services::OBJExportParameters>()}};
    for (const auto& format : formats) {
        Kvl::Services::ExportParameters& parameters = *format.parameters;
        parameters.filePath = QDir(folder).filePath(QStringLiteral("sphere.%1").arg(format.suffix));
        parameters.keepTextures = false;
        parameters.noMaps = true;
        double best = 1e30;
        qint64 longestWait = 0;
        for (int k = 0; k < kRuns; ++k) {
            QFile::remove(parameters.filePath);
            const Run run = ExportOnce(scene.get(), parameters);
            if (!run.written) {
                std::printf("%s: the export failed\n", format.name);
                return 1;
            }
            best = std::min(best, run.seconds);
            longestWait = std::max(longestWait, run.longestWaitMs);
        }
        QFile written(parameters.filePath);
        if (!written.open(QIODevice::ReadOnly)) {
            std::printf("%s: the exported file cannot be read\n", format.name);
            return 1;
        }
        const QByteArray bytes = written.readAll();
        written.close();
        double baseline = 1e30;
        const QString copy = parameters.filePath + QStringLiteral(".plain");
        for (int k = 0; k < kRuns; ++k) {
            QFile::remove(copy);
            baseline = std::min(baseline, PlainWrite(bytes, copy));
        }
        QFile::remove(copy);
        // Where the time goes: the store's writer alone on the same model.
        double writerAlone = -1;
        const QString direct = QDir(folder).filePath(QStringLiteral("sphere-writer.%1").arg(format.suffix));
        for (int k = 0; k < kRuns; ++k) {
            QFile::remove(direct);
            Mavix::IO::Formats::WriteOptions options;
            options.noTextures = true;
            std::string error;
            QElapsedTimer clock;
            clock.start();
            if (Mavix::IO::Formats::writeMesh(*data, direct.toStdWString(), options, error)) {
                const double seconds = clock.nsecsElapsed() / 1e9;
                writerAlone = writerAlone < 0 ? seconds : std::min(writerAlone, seconds);
            }
        }
        QFile::remove(direct);
        const double ratio = best / baseline;
        const bool holds = ratio <= kTargetRatio && longestWait <= kLongestWaitMs;
        allHold = allHold && holds;
        std::printf("%-10s %8.1f MB  export %7.3f s  plain write %7.3f s  ratio %6.2f (target %.1f)  "
                    "longest main-thread wait %3lld ms (target %lld)  %s; the writer alone %.3f s\n",
                    format.name, bytes.size() / 1048576.0, best, baseline, ratio, kTargetRatio,
                    static_cast<long long>(longestWait), static_cast<long long>(kLongestWaitMs),
                    holds ? "holds" : "does not hold", writerAlone);
    }
    std::printf("%s\n", allHold ? "all targets hold" : "some targets do not hold");
    return 0;
}
