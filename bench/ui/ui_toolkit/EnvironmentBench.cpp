// One frame of a generated scan-like mesh of about 2 million triangles at
// 1280 x 1024 with the coordinate grid, the bounding box and the ground
// shadow in the scene, all three made by their commands on a real mesh view,
// against the same frame of the model alone. Both are drawn by the engine's
// renderer into the same framebuffer with the view's camera, timed to
// glFinish, alternating; the medians are compared: the environment should
// cost at most 1.5 times the plain frame. The time the shadow takes to be
// cast is printed beside them.
//
// xvfb-run -a -s "-screen 0 1920x1080x24" kvl_ui_toolkit_environment_bench [google benchmark options];
// run it from a Release build.

#include "GraphicsBenchSupport.h"
#include "OffscreenFrameSupport.h"
#include "render/SceneRenderer.h"
#include "view/ViewRenderSettingController.h"

#include <Hwx/Objects/AutoPtr.h>
#include <Mavix/Graphics/CameraController.h>
#include <Mavix/Graphics/IGraphicsSystem.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/Viewport.h>
#include <ui_toolkit/commands/environment/BoundingBoxCommand.h>
#include <ui_toolkit/commands/environment/CoordinateGridCommand.h>
#include <ui_toolkit/commands/environment/EnvironmentToggleCommand.h>
#include <ui_toolkit/commands/environment/GroundShadowCommand.h>
#include <ui_toolkit/commands/environment/GroundShadowNode.h>
#include <ui_toolkit/meshview/MeshView.h>
#include <ui_toolkit/meshview/MeshViewController.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QSignalBlocker>

#include <QOpenGLFunctions_3_3_Core>
#include <chrono>
#include <cstdio>
#include <memory>

namespace {

using namespace Mavix::Graphics;
using Kvl::UiToolkit::EnvironmentToggleCommand;

constexpr int kWidth = 1280;
constexpr int kHeight = 1024;
constexpr double kTargetRatio = 1.5;

class BenchController : public Kvl::UiToolkit::MeshViewController {
public:
    using MeshViewController::add3DHandlers;
    using MeshViewController::addMeshObservers;
};

void Settle(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// What the timed frames share, set up once in main.
struct Frames {
    QOpenGLFunctions_3_3_Core* gl = nullptr;
    SceneRenderer* renderer = nullptr;
    FrameSettings frame;
    QvmScene* plain = nullptr;       // the model alone
    QvmScene* environment = nullptr; // the model with grid, box and shadow
    bool drew = true;
};
Frames g_frames;

void DrawTimed(benchmark::State& state, QvmScene* scene)
{
    for (auto _ : state) {
        g_frames.gl->glFinish();
        const auto start = std::chrono::steady_clock::now();
        g_frames.drew = g_frames.renderer->drawFrame(scene, g_frames.frame) && g_frames.drew;
        g_frames.gl->glFinish();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

void PlainFrame(benchmark::State& state)
{
    DrawTimed(state, g_frames.plain);
}

void EnvironmentFrame(benchmark::State& state)
{
    DrawTimed(state, g_frames.environment);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (GetYgsCtrl()->Initialize() != Mavix::Core::eQvmSuccess || !GetYgsCtrl()->isRenderingAvailable()) {
        std::fprintf(stderr, "no OpenGL 3.3 core context here; run under xvfb-run\n");
        return 2;
    }

    // The environment as the commands make it, on a shown view of the model.
    auto* controller = new BenchController(); // the view owns it
    std::unique_ptr<Kvl::UiToolkit::MeshView> view(controller->getView());
    view->resize(kWidth, kHeight);
    view->show();
    Settle(200);
    Hwx::Objects::AutoPtr<QvmScene> scene(new QvmScene());
    Hwx::Objects::AutoPtr<QvmModel> model = QvmModel::create(GraphicsBench::MakeBumpySphere(50.0f, 1000, 1000));
    scene->addSceneItem(model.get(), eSceneItemModel);
    view->setScene3D(scene.get());
    controller->add3DHandlers();
    controller->addMeshObservers();
    view->getCameraController()->fitToScene(1.0f, Mavix::Objects::Vector3<double>(0, 0, 0), true);
    controller->resetContext();
    Settle(200);
    auto* toggle =
        qobject_cast<EnvironmentToggleCommand*>(controller->findCommand(EnvironmentToggleCommand::className()));
    if (toggle == nullptr) {
        std::fprintf(stderr, "the mesh view made no environment toggle\n");
        return 1;
    }
    // The choices are exclusive; each one the next unchecks keeps its items
    // when its signals are held, so all three stay in the scene. The flyout's
    // form, told nothing meanwhile, cannot run them off again.
    const QSignalBlocker quietForm(toggle);
    Kvl::UiBase::CommandBase* box = toggle->choice(EnvironmentToggleCommand::eBoundingBox);
    Kvl::UiBase::CommandBase* grid = toggle->choice(EnvironmentToggleCommand::eCoordinateGrid);
    Kvl::UiBase::CommandBase* shadow = toggle->choice(EnvironmentToggleCommand::eGroundShadow);
    shadow->setChecked(false);
    box->setChecked(true);
    {
        const QSignalBlocker keepBox(box);
        grid->setChecked(true);
    }
    QElapsedTimer castClock;
    {
        const QSignalBlocker keepBox(box);
        const QSignalBlocker keepGrid(grid);
        castClock.start();
        shadow->setChecked(true);
    }
    // The shadow is cast on a worker and reaches the scene on the main queue.
    auto* shadowCommand = qobject_cast<Kvl::UiToolkit::GroundShadowCommand*>(shadow);
    while (shadowCommand->isCasting() && castClock.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    const double castMs = double(castClock.nsecsElapsed()) / 1e6;
    auto* gridCommand = qobject_cast<Kvl::UiToolkit::CoordinateGridCommand*>(grid);
    auto* boxCommand = qobject_cast<Kvl::UiToolkit::BoundingBoxCommand*>(box);
    if (!shadowCommand->shadowNode() || !shadowCommand->shadowNode()->shadow().rgba || !gridCommand->gridWidget()
        || !boxCommand->boxWidget()) {
        std::fprintf(stderr, "the environment is not all in the scene: shadow %d, grid %d, box %d\n",
                     shadowCommand->shadowNode() != nullptr, gridCommand->gridWidget() != nullptr,
                     boxCommand->boxWidget() != nullptr);
        return 1;
    }
    Hwx::Objects::AutoPtr<QvmScene> plain(new QvmScene());
    plain->addSceneItem(model.get(), eSceneItemModel);

    GraphicsBench::OffscreenFrame offscreen;
    if (!offscreen.open(kWidth, kHeight))
        return 2;
    SceneRenderer renderer;
    QString error;
    g_frames.gl = offscreen.gl();
    g_frames.renderer = &renderer;
    g_frames.frame = ViewportFrameSettings(*view->getViewport());
    g_frames.frame.width = kWidth;
    g_frames.frame.height = kHeight;
    g_frames.plain = plain.get();
    g_frames.environment = scene.get();
    if (!renderer.initialize(&error) || !renderer.drawFrame(plain.get(), g_frames.frame)
        || !renderer.drawFrame(scene.get(), g_frames.frame)) {
        std::fprintf(stderr, "the renderer failed: %s\n", qPrintable(error));
        return 1;
    }

    benchmark::RegisterBenchmark("PlainFrame", PlainFrame)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("EnvironmentFrame", EnvironmentFrame)->UseManualTime()->Unit(benchmark::kMillisecond);
    GraphicsBench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const double plainMs = reporter.seconds["PlainFrame"] * 1e3;
    const double environmentMs = reporter.seconds["EnvironmentFrame"] * 1e3;
    const double ratio = plainMs > 0.0 ? environmentMs / plainMs : 0.0;
    std::printf("model: %llu triangles, %d x %d\n", static_cast<unsigned long long>(model->getFaceCount()), kWidth,
                kHeight);
    std::printf("plain frame:       %.2f ms\n", plainMs);
    std::printf("environment frame: %.2f ms (grid, bounding box, ground shadow)\n", environmentMs);
    std::printf("shadow cast:       %.1f ms (on a worker, on check and model changes; not per frame)\n", castMs);
    std::printf("ratio %.3f (target <= %.2f): %s\n", ratio, kTargetRatio,
                g_frames.drew && ratio <= kTargetRatio ? "holds" : "does not hold");
    renderer.releaseResources();
    offscreen.target().release();
    return g_frames.drew ? 0 : 1;
}
