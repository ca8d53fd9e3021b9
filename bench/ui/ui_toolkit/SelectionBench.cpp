// Selecting faces of a generated bumpy sphere of about 2 million triangles in
// a 1280 x 720 mesh view: a window over half the view and a lasso of the same
// area (target 100 ms each), and one brush sample of the largest half brush
// (target 16 ms). The baseline, measured in the same run, is one pick ray
// through every pixel of the view on all cores, so figures from different
// machines compare.
//
// QT_QPA_PLATFORM=offscreen kvl_ui_toolkit_selection_bench [google benchmark options]; from a Release build.

#include "GraphicsBenchSupport.h"

#include <Hwx/Objects/AutoPtr.h>
#include <Mavix/Graphics/CameraController.h>
#include <Mavix/Graphics/IGraphicsSystem.h>
#include <Mavix/Graphics/IPointSelectionTool.h>
#include <Mavix/Graphics/IPolygonSelectionTool.h>
#include <Mavix/Graphics/IToolsController.h>
#include <Mavix/Graphics/IWindowSelectionTool.h>
#include <Mavix/Graphics/IWrapAroundFaceSelectionTool.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>
#include <ui_toolkit/meshview/MeshView.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

namespace {

using Mavix::Graphics::GetYgsCtrl;
using Vec2 = Mavix::Objects::Vector2<float>;

constexpr int kRings = 1000;
constexpr int kSegments = 1000; // 2 x 1000 x 999 triangles
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr double kAreaTargetSeconds = 0.1;
constexpr double kBrushTargetSeconds = 0.016;

// One view on the sphere for every measurement, framed as a person would open it.
struct Stage {
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> scene;
    std::unique_ptr<Kvl::UiToolkit::MeshView> view;
    size_t faces = 0;
};

Stage& TheStage()
{
    static Stage* stage = [] {
        auto* made = new Stage;
        auto data = GraphicsBench::MakeBumpySphere(1.0f, kRings, kSegments);
        made->faces = data->mesh.n_faces();
        made->scene = Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene>(new Mavix::Graphics::QvmScene());
        made->scene->addSceneItem(Mavix::Graphics::QvmModel::create(data).get(), Mavix::Graphics::eSceneItemModel);
        made->view = std::make_unique<Kvl::UiToolkit::MeshView>();
        made->view->resize(kWidth, kHeight);
        made->view->show();
        if (!QTest::qWaitForWindowExposed(made->view.get()))
            std::printf("the view was not shown\n");
        made->view->setScene3D(made->scene.get());
        made->view->getCameraController()->fitToScene(1.0f, Mavix::Objects::Vector3<double>(0, 0, 0), true);
        return made;
    }();
    return *stage;
}

Mavix::Graphics::IToolsController& Tools()
{
    return *GetYgsCtrl()->toolsController();
}

void BM_FullViewPickPass(benchmark::State& state)
{
    Stage& stage = TheStage();
    Mavix::Graphics::IPointSelectionTool* pick = Tools().acquirePickTool(stage.view->getViewport(), 0);
    Mavix::Objects::Vector3<float> point, normal;
    pick->pickPointAndNormal(kWidth / 2.0f, kHeight / 2.0f, point, normal); // the ray scene is built
    for (auto _ : state) {
        std::atomic<size_t> hits{0};
        std::atomic<int> nextRow{0};
        std::vector<std::thread> workers;
        for (unsigned t = 0; t < std::max(1u, std::thread::hardware_concurrency()); ++t) {
            workers.emplace_back([&] {
                size_t local = 0;
                Mavix::Objects::Vector3<float> p, n;
                for (int y = nextRow++; y < kHeight; y = nextRow++)
                    for (int x = 0; x < kWidth; ++x)
                        local += pick->pickPointAndNormal(x + 0.5f, y + 0.5f, p, n) ? 1 : 0;
                hits += local;
            });
        }
        for (std::thread& worker : workers)
            worker.join();
        state.counters["hits"] = double(hits.load());
    }
    Tools().releaseTool(pick);
}

void BM_WindowOverHalfTheView(benchmark::State& state)
{
    Stage& stage = TheStage();
    auto* window = Tools().acquireWindowSelectionTool(stage.view->getViewport(), 0);
    window->selectInsideWindow(Vec2(0, 0), Vec2(kWidth / 2.0f, kHeight)); // face geometry prepared
    for (auto _ : state)
        window->selectInsideWindow(Vec2(0, 0), Vec2(kWidth / 2.0f, kHeight));
    state.counters["faces"] = double(window->selectedFaces().size());
    state.counters["triangles"] = double(stage.faces);
    Tools().releaseTool(window);
}

// A freehand ellipse of 400 points enclosing half of the view's area.
Mavix::Objects::Point2fList HalfViewLasso()
{
    Mavix::Objects::Point2fList points;
    const float rx = kWidth * 0.5f * std::sqrt(2.0f / 3.14159265f), ry = kHeight * 0.5f * std::sqrt(2.0f / 3.14159265f);
    for (int i = 0; i < 400; ++i) {
        const float a = 2.0f * 3.14159265f * float(i) / 400.0f;
        points.emplace_back(kWidth / 2.0f + rx * std::cos(a), kHeight / 2.0f + ry * std::sin(a));
    }
    return points;
}

void BM_LassoOverHalfTheView(benchmark::State& state)
{
    Stage& stage = TheStage();
    auto* lasso = Tools().acquirePolygonSelectionTool(stage.view->getViewport(), 0);
    const Mavix::Objects::Point2fList polygon = HalfViewLasso();
    lasso->selectInsidePolygon(polygon);
    for (auto _ : state)
        lasso->selectInsidePolygon(polygon);
    state.counters["faces"] = double(lasso->selectedFaces().size());
    Tools().releaseTool(lasso);
}

void BM_BrushSample(benchmark::State& state)
{
    Stage& stage = TheStage();
    auto* brush = Tools().acquireWrapAroundFaceSelectionTool(stage.view->getViewport());
    brush->setBrushSize(Mavix::Graphics::IWrapAroundFaceSelectionTool::kMaxBrushSize / 2.0f);
    brush->StartOperation();
    int step = 0;
    size_t faces = 0;
    for (auto _ : state) {
        // A stroke across the sphere's middle, one sample per iteration.
        const float x = kWidth / 2.0f - 150.0f + float(step++ % 300);
        brush->paintAt(x, kHeight / 2.0f);
        faces = brush->selectedFaces().size();
    }
    state.counters["faces"] = double(faces);
    brush->EndOperation();
    Tools().releaseTool(brush);
}

BENCHMARK(BM_FullViewPickPass)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WindowOverHalfTheView)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LassoOverHalfTheView)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BrushSample)->Unit(benchmark::kMillisecond)->UseRealTime();

bool Summarise(const GraphicsBench::RecordingReporter& reporter, const char* name, double target, const char* what)
{
    const auto measured = reporter.seconds.find(name);
    const auto baseline = reporter.seconds.find("BM_FullViewPickPass");
    if (measured == reporter.seconds.end() || baseline == reporter.seconds.end()) {
        std::printf("%s: not measured\n", what);
        return false;
    }
    const bool holds = measured->second <= target;
    std::printf("%s: %.2f ms, %.3f x a full-view pick pass (%.1f ms); target %.0f ms %s\n", what,
                measured->second * 1e3, measured->second / baseline->second, baseline->second * 1e3, target * 1e3,
                holds ? "holds" : "MISSED");
    return holds;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    GetYgsCtrl()->Initialize();
    GraphicsBench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const bool window =
        Summarise(reporter, "BM_WindowOverHalfTheView", kAreaTargetSeconds, "window over half the view");
    const bool lasso = Summarise(reporter, "BM_LassoOverHalfTheView", kAreaTargetSeconds, "lasso over half the view");
    const bool brush = Summarise(reporter, "BM_BrushSample", kBrushTargetSeconds, "brush sample");
    return window && lasso && brush ? 0 : 1;
}
