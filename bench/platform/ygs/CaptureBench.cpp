// Off-screen drawing under a display (xvfb-run with Mesa llvmpipe):
//  - a 1920 x 1080 PNG of the scanned bunny through the image capture, from
//    making the capture to the written file (target 0.5 s), against encoding
//    the same image as PNG alone;
//  - opening a generated package of about 2 million triangles and showing its
//    first frame with the model in a 1280 x 1024 viewport (target 0.6 s),
//    against reading the package alone.
// Each is printed with its ratio to the baseline measured in the same run.
//
// xvfb-run -a mvx_ygs_capture_bench [google benchmark options]; run it from a Release build.

#include "GraphicsBenchSupport.h"

#include <Hwx/Objects/AutoPtr.h>
#include <Mavix/Graphics/CameraController.h>
#include <Mavix/Graphics/IGraphicsSystem.h>
#include <Mavix/Graphics/IImageCapture.h>
#include <Mavix/Graphics/IRenderSettingController.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/Viewport.h>
#include <Mavix/IO/Formats.h>
#include <Mavix/IO/MeshIOService.h>
#include <Mavix/IO/ModelData.h>

#include <benchmark/benchmark.h>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using Mavix::Graphics::GetYgsCtrl;
using Mavix::IO::ModelData;
using Mavix::IO::QvmTriMesh;

constexpr int kCaptureWidth = 1920;
constexpr int kCaptureHeight = 1080;
constexpr int kViewWidth = 1280;
constexpr int kViewHeight = 1024;
constexpr int kRings = 1000;
constexpr int kSegments = 1000; // 2 x 1000 x 999 triangles
constexpr double kCaptureTargetSeconds = 0.5;
constexpr double kFirstFrameTargetSeconds = 0.6;

QTemporaryDir& Folder()
{
    static QTemporaryDir folder;
    return folder;
}

std::wstring InFolder(const char* name)
{
    return QDir(Folder().path()).filePath(QString::fromUtf8(name)).toStdWString();
}

Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> BunnyScene()
{
    auto data = std::make_shared<ModelData>();
    std::string error;
    if (!Mavix::IO::Formats::readMesh(QStringLiteral(KVL_BENCH_DATA_DIR "/meshes/bunny.ply").toStdWString(), *data, {},
                                      error))
        return nullptr;
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> scene(new Mavix::Graphics::QvmScene());
    scene->addSceneItem(Mavix::Graphics::QvmModel::create(data).get(), Mavix::Graphics::eSceneItemModel);
    return scene;
}

// A unit sphere with bumps of 5 % of its radius, written once as a package.
const std::wstring& BigPackage()
{
    static std::wstring path;
    if (!path.empty())
        return path;
    const std::shared_ptr<ModelData> data = GraphicsBench::MakeBumpySphere(100.0f, kRings, kSegments);
    const std::wstring target = InFolder("sphere.qvm");
    if (Mavix::IO::GetMeshIOService()->writePackage(*data, target, {}) == Mavix::IO::eMeshSaved)
        path = target;
    return path;
}

// The baseline of the capture: the same image encoded as PNG.
void BM_EncodePng(benchmark::State& state)
{
    QImage image(kCaptureWidth, kCaptureHeight, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, x * x + y * y < 500000 ? qRgb(200, 190, 180) : qRgb(30, 60, 160));
    const QString target = QString::fromStdWString(InFolder("encoded.png"));
    for (auto _ : state)
        if (!image.save(target, "PNG"))
            state.SkipWithError("the PNG was not written");
}

void BM_CapturePng(benchmark::State& state)
{
    const auto scene = BunnyScene();
    if (!scene) {
        state.SkipWithError("the bunny does not read");
        return;
    }
    const std::wstring target = InFolder("capture.png");
    for (auto _ : state) {
        Mavix::Graphics::IImageCapture* capture = GetYgsCtrl()->createImageCapture(scene.get());
        if (capture == nullptr) {
            state.SkipWithError("no image capture");
            break;
        }
        capture->setMode(1);
        capture->setSize(kCaptureWidth, kCaptureHeight);
        capture->setDisplayMode(2);
        const bool written = capture->prepare() && capture->save(target);
        GetYgsCtrl()->releaseImageCapture(capture);
        if (!written) {
            state.SkipWithError("the capture was not written");
            break;
        }
    }
}

void BM_ReadPackage(benchmark::State& state)
{
    const std::wstring& path = BigPackage();
    for (auto _ : state) {
        ModelData data;
        if (path.empty() || Mavix::IO::GetMeshIOService()->readPackage(path, data, {}) != Mavix::IO::eMeshLoaded) {
            state.SkipWithError("the package does not read");
            break;
        }
        state.counters["triangles"] = double(data.mesh.n_faces());
    }
}

void BM_OpenAndShowFirstFrame(benchmark::State& state)
{
    const std::wstring& path = BigPackage();
    for (auto _ : state) {
        auto scene =
            std::make_unique<Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene>>(new Mavix::Graphics::QvmScene());
        GraphicsBench::LoadWaiter waiter;
        (*scene)->loadModel(waiter.callback(), path);
        if (!waiter.waitUntilShown() || (*scene)->getMainModel() == nullptr) {
            state.SkipWithError("the package did not open");
            break;
        }
        auto viewport = std::make_unique<Mavix::Graphics::Viewport>(kViewWidth, kViewHeight, 0, scene->get());
        viewport->cameraController()->fitToScene(0.9f, Mavix::Objects::Vector3<double>(), true);
        // The first frame may come before the mesh's arrays; pumping until
        // the frame that shows it is part of the time.
        const bool drawn = GraphicsBench::RenderUntilMeshesShown(*viewport) && !viewport->grabFrame().isNull();
        // Closing the document is not part of opening it.
        state.PauseTiming();
        waiter.waitUntilDone();
        viewport.reset();
        scene.reset();
        state.ResumeTiming();
        if (!drawn) {
            state.SkipWithError("no frame showed the model");
            break;
        }
    }
}

BENCHMARK(BM_EncodePng)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CapturePng)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadPackage)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenAndShowFirstFrame)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

using GraphicsBench::RecordingReporter;

bool Summarise(const RecordingReporter& reporter, const char* name, const char* baselineName, const char* what,
               const char* baselineWhat, double target)
{
    const auto baseline = reporter.seconds.find(baselineName);
    const auto measured = reporter.seconds.find(name);
    if (baseline == reporter.seconds.end() || measured == reporter.seconds.end()) {
        std::printf("%s: not measured\n", what);
        return false;
    }
    const bool holds = measured->second <= target;
    std::printf("%s: %.1f ms, %.2f x %s (%.1f ms); target %.0f ms %s\n", what, measured->second * 1e3,
                measured->second / baseline->second, baselineWhat, baseline->second * 1e3, target * 1e3,
                holds ? "holds" : "MISSED");
    return holds;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (GetYgsCtrl()->Initialize() != Mavix::Core::eQvmSuccess || !GetYgsCtrl()->isRenderingAvailable()) {
        std::printf("no OpenGL 3.3 context here: run under a display (xvfb-run -a)\n");
        return 2;
    }
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const bool capture = Summarise(reporter, "BM_CapturePng", "BM_EncodePng", "1920 x 1080 PNG capture",
                                   "encoding the PNG alone", kCaptureTargetSeconds);
    const bool open =
        Summarise(reporter, "BM_OpenAndShowFirstFrame", "BM_ReadPackage", "2M-triangle package to its first frame",
                  "reading the package alone", kFirstFrameTargetSeconds);
    GetYgsCtrl()->Shutdown();
    return capture && open ? 0 : 1;
}
