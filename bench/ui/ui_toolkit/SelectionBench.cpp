// Selecting faces of a generated bumpy sphere of about 2 million triangles in
// a 1280 x 720 mesh view: a window over half the view and a lasso of the same
// area (target 100 ms each), and one brush sample of the largest half brush
// (target 16 ms). The baseline, measured in the same run, is one pick ray
// through every pixel of the view on all cores, so figures from different
// machines compare.
//
// Drawing a freehand lasso of 300 moves (the outline, its fill and handles
// redrawn at each), against a baseline of the same run: setting the final
// polygon on an outline once, times the moves. Each redraw triangulates the
// fill once, so the lasso holds at 1 x that baseline at most.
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
#include <ui_toolkit/tools/PolygonSelection.h>
#include <ui_widgets/nodes/QvmPolygonSelectionNode.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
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

// The selection benchmarks share one lazily built stage: each acquires a tool on its viewport,
// times it in the loop and releases it afterwards. The two outline benchmarks share a second view
// that holds no mesh. Results travel through the reporter, where the summaries look them up by
// benchmark name once the run is over. The exit code is 0 only when all four targets hold, so a
// run filtered down to some of the benchmarks can print good figures and still return 1.
constexpr int kRings = 1000;
constexpr int kSegments = 1000; // 2 x 1000 x 999 triangles
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// Targets are in seconds, the unit the summaries read from the reporter; they multiply by 1e3 only
// for printing.
constexpr double kAreaTargetSeconds = 0.1;
constexpr double kBrushTargetSeconds = 0.016;
constexpr int kLassoMoves = 300;
constexpr double kLassoTargetRatio = 1.0; // x (one triangulation of the final polygon x moves)

// One view on the sphere for every measurement, framed as a person would open it.
struct Stage {
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> scene;
    std::unique_ptr<Kvl::UiToolkit::MeshView> view;
    size_t faces = 0;
};

// The static initialiser runs on the first call, so a filtered run without selection benchmarks
// never builds the sphere. The stage is not deleted, which keeps the view from being destroyed
// after main's QApplication has gone.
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
        // A view that is not exposed in time only prints a message; the benchmarks still run on
        // it.
        if (!QTest::qWaitForWindowExposed(made->view.get()))
            std::printf("the view was not shown\n");
        made->view->setScene3D(made->scene.get());
        // Fitting comes after the resize and the scene, since the framing depends on both, and the
        // tools work in this view's pixel coordinates.
        made->view->getCameraController()->fitToScene(1.0f, Mavix::Objects::Vector3<double>(0, 0, 0), true);
        return made;
    }();
    return *stage;
}

Mavix::Graphics::IToolsController& Tools()
{
    return *GetYgsCtrl()->toolsController();
}

// Casts 1280 x 720 = 921,600 rays per iteration. Starting and joining the threads is part of the
// measured time, and all workers call the same pick tool while keeping their own output vectors.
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
        // hardware_concurrency() may return 0 when the count is unknown; the maximum keeps at
        // least one worker.
        for (unsigned t = 0; t < std::max(1u, std::thread::hardware_concurrency()); ++t) {
            workers.emplace_back([&] {
                size_t local = 0;
                Mavix::Objects::Vector3<float> p, n;
                // The atomic counter hands each row to exactly one thread, and a thread that gets
                // cheap rows simply takes more. Each worker stops at its first number of 720 or
                // above, so 8 workers leave the counter at 728. The 0.5 offsets aim at pixel
                // centres.
                for (int y = nextRow++; y < kHeight; y = nextRow++)
                    for (int x = 0; x < kWidth; ++x)
                        local += pick->pickPointAndNormal(x + 0.5f, y + 0.5f, p, n) ? 1 : 0;
                // Adding once per worker keeps the threads from contending for the shared counter
                // at every hit.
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
    // The window spans x 0 to 640 over the full height: 460,800 of the 921,600 pixels. This first
    // call stays outside the timing.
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
    // An ellipse covers pi * rx * ry, so scaling both half axes by sqrt(2 / pi), about 0.798,
    // gives half the view: 510.6 x 287.2 x pi is about 460,800 pixels. Both radii stay below 640
    // and 360, so the outline lies inside the view.
    const float rx = kWidth * 0.5f * std::sqrt(2.0f / 3.14159265f), ry = kHeight * 0.5f * std::sqrt(2.0f / 3.14159265f);
    for (int i = 0; i < 400; ++i) {
        // The angle stops one step short of a full turn, so the last point does not repeat the
        // first.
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
    // One untimed selection first, so that work done only on first use does not count against the
    // target.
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
    // The samples must lie between StartOperation and EndOperation, and the tool is released only
    // after the operation has ended.
    brush->StartOperation();
    int step = 0;
    size_t faces = 0;
    // x runs from 490 to 789 in steps of one pixel, then starts again at 490 with the 301st
    // sample. Reading the selected faces is timed along with the paint.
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

// An empty view: drawing a lasso touches no mesh.
Kvl::UiToolkit::MeshView& LassoView()
{
    // Built once and kept for the process, like the stage. The local scene pointer ends with the
    // lambda, so later getScene3D() calls rely on the view holding the scene.
    static Kvl::UiToolkit::MeshView* view = [] {
        auto* made = new Kvl::UiToolkit::MeshView();
        made->resize(kWidth, kHeight);
        made->show();
        if (!QTest::qWaitForWindowExposed(made))
            std::printf("the lasso view was not shown\n");
        Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> scene(new Mavix::Graphics::QvmScene());
        made->setScene3D(scene.get());
        return made;
    }();
    return *view;
}

// The pointer positions of a freehand lasso: a wavy loop round the view's centre.
std::vector<QPoint> LassoPath()
{
    std::vector<QPoint> path;
    // The inclusive bound gives 301 points: one press and 300 moves. Dividing by 301 keeps the
    // last point from landing on the first.
    for (int i = 0; i <= kLassoMoves; ++i) {
        const double a = 2.0 * 3.14159265358979 * i / (kLassoMoves + 1);
        // The radius swings between 210 and 290 in seven waves. With x stretched by 1.6 the loop
        // reaches at most 464 pixels sideways and 290 up or down from the centre, which stays
        // inside the view.
        const double r = 250.0 + 40.0 * std::sin(7.0 * a);
        path.emplace_back(int(std::lround(kWidth / 2.0 + 1.6 * r * std::cos(a))),
                          int(std::lround(kHeight / 2.0 + r * std::sin(a))));
    }
    return path;
}

// Uses the same 301 points that the simulated drag ends with, so both benchmarks deal with the
// same final shape. SummariseLasso multiplies this time by the number of moves.
void BM_LassoFinalPolygonOnce(benchmark::State& state)
{
    Kvl::UiToolkit::MeshView& view = LassoView();
    std::vector<Hwx::vec3<float>> polygon;
    for (const QPoint& p : LassoPath())
        polygon.emplace_back(float(p.x()), float(p.y()), 0.01f);
    auto* outline = Kvl::UiWidget::QvmPolygonSelectionNode::createAndAddGraphicsNode(
        view.getScene3D(), Mavix::Graphics::eSceneItemManipulator);
    // End points are switched off, so the baseline holds the outline and its fill without them.
    outline->showEndPoints(false);
    for (auto _ : state)
        outline->setPoints(polygon);
    state.counters["points"] = double(polygon.size());
    outline->ReleaseRef();
}

// Calls the tool's handlers directly instead of posting events, so Qt cannot merge successive
// moves and each of the 300 reaches the tool. One iteration is a whole drag, not a single move.
void BM_LassoOfMoves(benchmark::State& state)
{
    Kvl::UiToolkit::MeshView& view = LassoView();
    const std::vector<QPoint> path = LassoPath();
    auto lasso = std::make_shared<Kvl::UiToolkit::PolygonSelection>(&view);
    lasso->activate();
    for (auto _ : state) {
        QMouseEvent press(QEvent::MouseButtonPress, path[0], Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        lasso->mousePress(&press);
        for (size_t i = 1; i < path.size(); ++i) {
            // As in a real drag, a move names no button as its cause but reports the left one as
            // held.
            QMouseEvent move(QEvent::MouseMove, path[i], Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            lasso->mouseMove(&move);
        }
        state.counters["vertices"] = double(lasso->vertices().size());
        // The reset is kept out of the timing, and each iteration must begin without the previous
        // polygon. No release is sent, so the drag ends here by Escape.
        state.PauseTiming();
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier); // drops the polygon unselected
        lasso->keyPress(&escape);
        state.ResumeTiming();
    }
    state.counters["moves"] = double(kLassoMoves);
    lasso->deactivate();
}

// Wall-clock time is needed here: the rays are cast on worker threads, whose CPU time the main
// thread's clock does not include.
BENCHMARK(BM_FullViewPickPass)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WindowOverHalfTheView)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LassoOverHalfTheView)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BrushSample)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LassoFinalPolygonOnce)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_LassoOfMoves)->Unit(benchmark::kMillisecond)->UseRealTime();

// The verdict compares absolute seconds with the target; the ratio to the pick pass is only
// printed. For example, 0.05 s against a pass of 0.2 s prints 50.00 ms and 0.250 x, and holds a
// 0.1 s target. If either benchmark was filtered out, the result is false.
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

// Unlike Summarise, this judges a ratio, so the machine's speed largely cancels out. If setting
// the polygon once takes 0.5 ms, the baseline is 150 ms, and a drag of 120 ms gives 0.8 and holds.
bool SummariseLasso(const GraphicsBench::RecordingReporter& reporter)
{
    const auto lasso = reporter.seconds.find("BM_LassoOfMoves");
    const auto once = reporter.seconds.find("BM_LassoFinalPolygonOnce");
    if (lasso == reporter.seconds.end() || once == reporter.seconds.end()) {
        std::printf("lasso of %d moves: not measured\n", kLassoMoves);
        return false;
    }
    const double baseline = once->second * kLassoMoves;
    const double ratio = lasso->second / baseline;
    const bool holds = ratio <= kLassoTargetRatio;
    std::printf("lasso of %d moves: %.2f ms, %.3f x its final polygon set once per move (%.3f ms x %d = %.2f ms); "
                "target %.1f x %s\n",
                kLassoMoves, lasso->second * 1e3, ratio, once->second * 1e3, kLassoMoves, baseline * 1e3,
                kLassoTargetRatio, holds ? "holds" : "MISSED");
    return holds;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The graphics controller is initialised before the run because the benchmarks fetch their
    // tools from it.
    GetYgsCtrl()->Initialize();
    GraphicsBench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Each result is stored before they are combined; calling the functions inside the && chain
    // would drop the later summaries after the first miss.
    const bool window =
        Summarise(reporter, "BM_WindowOverHalfTheView", kAreaTargetSeconds, "window over half the view");
    const bool lasso = Summarise(reporter, "BM_LassoOverHalfTheView", kAreaTargetSeconds, "lasso over half the view");
    const bool brush = Summarise(reporter, "BM_BrushSample", kBrushTargetSeconds, "brush sample");
    const bool drawing = SummariseLasso(reporter);
    return window && lasso && brush && drawing ? 0 : 1;
}
