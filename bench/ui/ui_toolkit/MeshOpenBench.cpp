// Opening meshes through the mesh view controller, from the call to the first
// frame that shows the model in a shown 1280 x 1024 view:
//  - a generated package of about 2 million triangles, against loading it
//    into a scene and drawing its first frame with the engine alone (target
//    1.2 x);
//  - the same mesh as OBJ, which the controller converts and then opens,
//    against the document service's conversion alone plus the engine's load
//    and first frame (target 1.2 x);
//  - during both, the longest gap between two turns of the GUI event loop
//    (target 50 ms): the load and the conversion must run off the GUI thread.
// Times are medians of interleaved repetitions; the gap is the longest of all.
//
// xvfb-run -a -s "-screen 0 1920x1080x24" kvl_ui_toolkit_mesh_open_bench [google benchmark options];
// run it from a Release build.

#include "GraphicsBenchSupport.h"
#include "view/ViewportAccess.h"

#include <Hwx/Objects/AutoPtr.h>
#include <Mavix/Core/Dispatch.h>
#include <Mavix/Graphics/CameraController.h>
#include <Mavix/Graphics/IGraphicsSystem.h>
#include <Mavix/Graphics/IRenderSettingController.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/Viewport.h>
#include <Mavix/IO/Formats.h>
#include <Mavix/IO/MeshIOService.h>
#include <Mavix/IO/ModelData.h>
#include <Mavix/Objects/Vector3.h>
#include <app_service/service/documents/DocumentService.h>
#include <app_service/service/documents/KvlDocument.h>
#include <ui_base/dialog/TaskDialog.h>
#include <ui_toolkit/meshview/MeshView.h>
#include <ui_toolkit/meshview/MeshViewController.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using Kvl::Services::DocumentService;
using Mavix::Graphics::GetYgsCtrl;

constexpr int kViewWidth = 1280;
constexpr int kViewHeight = 1024;
constexpr int kRings = 1000;
constexpr int kSegments = 1000; // 2 x 1000 x 999 triangles
constexpr double kRatioTarget = 1.2;
constexpr double kGapTargetMs = 50.0;
constexpr int kTimeoutMs = 180000;

QTemporaryDir& Folder()
{
    static QTemporaryDir folder;
    return folder;
}

// Canonical, as the document service keeps its documents' paths.
QString InFolder(const QString& name)
{
    return QDir(QFileInfo(Folder().path()).canonicalFilePath()).filePath(name);
}

// The sphere as package and as OBJ, written once. Each open takes the file
// under a fresh name (a rename), so the controller never finds the package it
// would convert into, nor a document of that path still registered.
struct Sources {
    QString package;
    QString obj;
};

Sources& BigSources()
{
    static Sources sources;
    static bool made = false;
    if (made)
        return sources;
    made = true;
    const std::shared_ptr<Mavix::IO::ModelData> data = GraphicsBench::MakeBumpySphere(100.0f, kRings, kSegments);
    const QString package = InFolder(QStringLiteral("sphere.qvm"));
    if (Mavix::IO::GetMeshIOService()->writePackage(*data, package.toStdWString(), {}) == Mavix::IO::eMeshSaved)
        sources.package = package;
    const QString obj = InFolder(QStringLiteral("sphere.obj"));
    std::string error;
    if (Mavix::IO::Formats::writeMesh(*data, obj.toStdWString(), {}, error))
        sources.obj = obj;
    else
        std::printf("the OBJ was not written: %s\n", error.c_str());
    return sources;
}

// Moves `current` to a fresh name of the same suffix; empty when that fails.
QString UnderFreshName(QString& current, const QString& stem)
{
    static int counter = 0;
    const QString next = InFolder(QStringLiteral("%1-%2.%3").arg(stem).arg(++counter).arg(QFileInfo(current).suffix()));
    if (current.isEmpty() || !QFile::rename(current, next))
        return QString();
    current = next;
    return next;
}

QString PackageBeside(const QString& path)
{
    const QFileInfo info(path);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".qvm"));
}

// Pumps the GUI event loop until `done` or the time runs out.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs = kTimeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return true;
}

void Settle()
{
    Mavix::Core::Testing::drainMainQueue(5000);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    PumpUntil([] { return false; }, 50);
}

// What a drawn model leaves running on the workers (its level-of-detail
// proxy, its ambient occlusion, a thumbnail's) would slow the next open down:
// every run starts with idle workers. The milliseconds waited.
double WaitForIdleWorkers()
{
    QElapsedTimer clock;
    clock.start();
    Mavix::Core::Testing::waitForIdle(Mavix::Core::eQoSUserInitiated, kTimeoutMs);
    Mavix::Core::Testing::waitForIdle(Mavix::Core::eQoSBackground, kTimeoutMs);
    Settle();
    return double(clock.nsecsElapsed()) / 1e6;
}

// The longest time between two turns of the GUI event loop while armed: a
// 0 ms timer fires once per turn. A modal question stops the run (it would
// wait for the user), so the probe dismisses it and says so.
class EventLoopGapProbe {
public:
    EventLoopGapProbe()
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { onTurn(); });
    }

    void start()
    {
        m_longestNs = 0;
        m_longestBeganNs = 0;
        m_questionSeen = false;
        m_clock.start();
        m_last = 0;
        m_running = true;
        m_timer.start();
    }

    // Counts the stretch since the last turn too: the run may end inside one.
    // Once stopped, the figure stays.
    double stopMs()
    {
        if (m_running) {
            onTurn();
            m_timer.stop();
            m_running = false;
        }
        return double(m_longestNs) / 1e6;
    }

    bool questionSeen() const { return m_questionSeen; }
    // Since start, where the longest gap began.
    double longestBeganMs() const { return double(m_longestBeganNs) / 1e6; }

private:
    void onTurn()
    {
        const qint64 now = m_clock.nsecsElapsed();
        if (now - m_last > m_longestNs) {
            m_longestNs = now - m_last;
            m_longestBeganNs = m_last;
        }
        m_last = now;
        if (auto* dialog = qobject_cast<Kvl::UiBase::TaskDialog*>(QApplication::activeModalWidget())) {
            m_questionSeen = true;
            dialog->on_closebutton_clicked();
        }
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longestNs = 0;
    qint64 m_longestBeganNs = 0;
    bool m_running = false;
    bool m_questionSeen = false;
};

// The engine alone: the package into a scene, its first frame with the model
// in a viewport.
void BM_EngineOpenAndFirstFrame(benchmark::State& state)
{
    const QString& path = BigSources().package;
    for (auto _ : state) {
        auto scene =
            std::make_unique<Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene>>(new Mavix::Graphics::QvmScene());
        GraphicsBench::LoadWaiter waiter;
        (*scene)->loadModel(waiter.callback(), path.toStdWString());
        if (path.isEmpty() || !waiter.waitUntilShown() || (*scene)->getMainModel() == nullptr) {
            state.SkipWithError("the package did not open");
            break;
        }
        auto viewport = std::make_unique<Mavix::Graphics::Viewport>(kViewWidth, kViewHeight, 0, scene->get());
        viewport->cameraController()->fitToScene(0.9f, Mavix::Objects::Vector3<double>(), true);
        const bool drawn = GraphicsBench::RenderUntilMeshesShown(*viewport) && !viewport->grabFrame().isNull();
        state.PauseTiming();
        waiter.waitUntilDone();
        viewport.reset();
        scene.reset();
        WaitForIdleWorkers();
        state.ResumeTiming();
        if (!drawn) {
            state.SkipWithError("no frame showed the model");
            break;
        }
    }
}

// The document service's conversion of the OBJ into a package, alone.
void BM_ServiceConvertObj(benchmark::State& state)
{
    Sources& sources = BigSources();
    for (auto _ : state) {
        state.PauseTiming();
        const QString source = UnderFreshName(sources.obj, QStringLiteral("service"));
        const QString target = PackageBeside(source);
        state.ResumeTiming();
        // Shared with the handler, which may answer after a timeout here.
        auto ended = std::make_shared<std::atomic<bool>>(false);
        auto converted = std::make_shared<std::atomic<bool>>(false);
        const bool accepted = !source.isEmpty()
                              && DocumentService::GetInstance().convertDocument(
                                  source, target, [ended, converted](Kvl::Services::DocumentStatus status) {
                                      *converted = status == Kvl::Services::Converted;
                                      *ended = true;
                                  });
        if (!accepted || !PumpUntil([&] { return ended->load(); }) || !*converted) {
            state.SkipWithError("the OBJ was not converted");
            break;
        }
        state.PauseTiming();
        QFile::remove(target);
        state.ResumeTiming();
    }
}

class ShownController;

// Before every event the GUI thread delivers, notes the viewport's frame count
// at the first moment the view holds the loaded model; the first frame drawn
// after that which has the model's mesh (a big one is prepared on a worker, and
// the frames meanwhile go without it) is the first frame with the model, and
// its end stops the clock and the gap probe. Checking between events rather than between turns of the
// pump keeps a frame drawn in the same turn as the end of the load from being
// missed, and a later frame of that turn from being counted.
class FirstModelFrameWatcher : public QObject {
public:
    FirstModelFrameWatcher(const ShownController& shown, const QString& package, EventLoopGapProbe& probe)
        : m_shown(shown), m_package(package), m_probe(probe)
    {
        m_clock.start();
    }
    bool eventFilter(QObject*, QEvent*) override
    {
        observe();
        return false;
    }
    bool drawn()
    {
        observe();
        return m_drawn;
    }
    // Since the watcher was made; negative until it happened.
    double modelShownMs() const { return m_modelShownMs; }
    double drawnMs() const { return m_drawnMs; }

private:
    void observe();

    const ShownController& m_shown;
    const QString m_package;
    EventLoopGapProbe& m_probe;
    QElapsedTimer m_clock;
    bool m_modelShown = false;
    double m_modelShownMs = -1.0;
    uint64_t m_framesBefore = 0;
    bool m_drawn = false;
    double m_drawnMs = -1.0;
};

// One shown controller's view for every measured open.
class ShownController {
public:
    ShownController()
    {
        m_controller = new Kvl::UiToolkit::MeshViewController();
        m_view = m_controller->getView();
        m_view->resize(kViewWidth, kViewHeight);
        m_view->show();
        PumpUntil(
            [this] {
                return m_view->windowHandle() && m_view->windowHandle()->isExposed()
                       && m_view->getViewport() != nullptr;
            },
            5000);
        Settle();
    }
    ~ShownController() { delete m_view.data(); }

    std::shared_ptr<Kvl::Data::KvlDocument> document() const
    {
        return DocumentService::GetInstance().getDocumentbyScene(m_view->getScene3D());
    }

    uint64_t framesDrawn() const
    {
        return m_view->getViewport() ? Mavix::Graphics::ViewportAccess::framesDrawn(*m_view->getViewport()) : 0;
    }

    bool lastFrameShowsCurrentMeshes() const
    {
        return m_view->getViewport() && m_view->getViewport()->lastFrameShowsCurrentMeshes();
    }

    // From the call until the view has drawn a frame with the model's mesh
    // while it held the document of `package` and nothing was outstanding. False
    // when that does not happen in time. `phases` gets the milliseconds from
    // the call to the return of openFile, to the model shown, and to the end
    // of that frame.
    bool openToFirstFrame(const QString& path, const QString& package, EventLoopGapProbe& probe, double phases[3])
    {
        FirstModelFrameWatcher watcher(*this, package, probe);
        qApp->installEventFilter(&watcher);
        QElapsedTimer clock;
        clock.start();
        const bool accepted = m_controller->openFile(path);
        phases[0] = double(clock.nsecsElapsed()) / 1e6;
        const bool drawn = accepted && PumpUntil([&] { return watcher.drawn(); });
        phases[1] = watcher.modelShownMs();
        phases[2] = watcher.drawnMs();
        qApp->removeEventFilter(&watcher);
        return drawn && !m_view->getViewport()->grabFrame().isNull();
    }

    bool showsModelOf(const QString& package) const
    {
        if (m_controller->isIOInProgress() || m_view->getScene3D()->getMainModel() == nullptr)
            return false;
        const auto current = document();
        return current && current->getFilePath() == package;
    }

    void closeDocument()
    {
        m_controller->closeFile([] {});
        Settle();
        if (const auto left = document())
            DocumentService::GetInstance().closeDocument(left->getId());
        Settle();
    }

private:
    Kvl::UiToolkit::MeshViewController* m_controller = nullptr;
    QPointer<Kvl::UiToolkit::MeshView> m_view;
};

void FirstModelFrameWatcher::observe()
{
    if (m_drawn)
        return;
    if (!m_modelShown) {
        m_modelShown = m_shown.showsModelOf(m_package);
        m_framesBefore = m_shown.framesDrawn();
        if (m_modelShown)
            m_modelShownMs = double(m_clock.nsecsElapsed()) / 1e6;
        return;
    }
    m_drawn = m_shown.framesDrawn() > m_framesBefore && m_shown.lastFrameShowsCurrentMeshes();
    if (m_drawn) {
        m_drawnMs = double(m_clock.nsecsElapsed()) / 1e6;
        m_probe.stopMs();
    }
}

// Made on first use, gone before the application object.
std::unique_ptr<ShownController> g_shown;

ShownController& Shown()
{
    if (!g_shown)
        g_shown = std::make_unique<ShownController>();
    return *g_shown;
}

double g_longestGapMs[2] = {0.0, 0.0};
bool g_questionSeen = false;

enum EMeasuredSource { ePackageSource = 0, eObjSource = 1 };

void MeasureControllerOpen(benchmark::State& state, EMeasuredSource kind)
{
    Sources& sources = BigSources();
    ShownController& shown = Shown();
    EventLoopGapProbe probe;
    double longest = 0.0;
    double longestBegan = 0.0;
    double phaseSums[3] = {0.0, 0.0, 0.0};
    double leftoverMs = 0.0;
    int runs = 0;
    WaitForIdleWorkers();
    // Timed by hand: from the call to the end of the first frame with the
    // model, as the watcher saw it, not to the end of the pump's turn.
    for (auto _ : state) {
        const QString path = kind == ePackageSource ? UnderFreshName(sources.package, QStringLiteral("open"))
                                                    : UnderFreshName(sources.obj, QStringLiteral("import"));
        const QString package = kind == ePackageSource ? path : PackageBeside(path);
        Settle();
        probe.start();
        double phases[3] = {0.0, 0.0, 0.0};
        const bool shownModel = !path.isEmpty() && shown.openToFirstFrame(path, package, probe, phases);
        state.SetIterationTime(std::max(phases[2], 0.0) / 1e3);
        const double gap = probe.stopMs();
        if (gap > longest) {
            longest = gap;
            longestBegan = probe.longestBeganMs();
        }
        for (int i = 0; i < 3; ++i)
            phaseSums[i] += phases[i];
        ++runs;
        g_questionSeen = g_questionSeen || probe.questionSeen();
        shown.closeDocument();
        if (kind == eObjSource)
            QFile::remove(package);
        leftoverMs += WaitForIdleWorkers();
        if (!shownModel || probe.questionSeen()) {
            state.SkipWithError(probe.questionSeen() ? "the controller asked a question" : "the model was not shown");
            break;
        }
    }
    // Where the time goes, as means over the runs.
    state.counters["open_call_ms"] = runs > 0 ? phaseSums[0] / runs : 0.0;
    state.counters["model_shown_ms"] = runs > 0 ? phaseSums[1] / runs : 0.0;
    state.counters["frame_ms"] = runs > 0 ? phaseSums[2] / runs : 0.0;
    state.counters["after_close_busy_ms"] = runs > 0 ? leftoverMs / runs : 0.0;
    state.counters["longest_gap_ms"] = longest;
    state.counters["gap_began_ms"] = longestBegan;
    g_longestGapMs[kind] = std::max(g_longestGapMs[kind], longest); // the longest of all repetitions
}

void BM_ControllerOpenPackage(benchmark::State& state)
{
    MeasureControllerOpen(state, ePackageSource);
}

void BM_ControllerOpenObj(benchmark::State& state)
{
    MeasureControllerOpen(state, eObjSource);
}

// The machine's own pace drifts by a third over a run (here, a shared VM):
// each figure is the median of five repetitions, and the repetitions of the
// measured opens and their baselines take turns (see main), so the drift
// weighs on both alike.
constexpr int kRepetitions = 5;
BENCHMARK(BM_EngineOpenAndFirstFrame)
    ->Iterations(3)
    ->Repetitions(kRepetitions)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ControllerOpenPackage)
    ->Iterations(3)
    ->Repetitions(kRepetitions)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_ServiceConvertObj)->Iterations(3)->Repetitions(kRepetitions)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ControllerOpenObj)
    ->Iterations(3)
    ->Repetitions(kRepetitions)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

using GraphicsBench::RecordingReporter;

bool SummariseRatio(const RecordingReporter& reporter, const char* name, const std::vector<const char*>& baselineNames,
                    const char* what, const char* baselineWhat)
{
    const auto measured = reporter.seconds.find(name);
    double baseline = 0.0;
    bool complete = measured != reporter.seconds.end();
    for (const char* baselineName : baselineNames) {
        const auto found = reporter.seconds.find(baselineName);
        complete = complete && found != reporter.seconds.end();
        if (found != reporter.seconds.end())
            baseline += found->second;
    }
    if (!complete || baseline <= 0.0) {
        std::printf("%s: not measured\n", what);
        return false;
    }
    const double ratio = measured->second / baseline;
    const bool holds = ratio <= kRatioTarget;
    std::printf("%s: %.1f ms, %.2f x %s (%.1f ms); target %.1f x %s\n", what, measured->second * 1e3, ratio,
                baselineWhat, baseline * 1e3, kRatioTarget, holds ? "holds" : "MISSED");
    return holds;
}

bool SummariseGap(const RecordingReporter& reporter, const char* name, EMeasuredSource kind, const char* what)
{
    if (reporter.seconds.find(name) == reporter.seconds.end()) {
        std::printf("%s: not measured\n", what);
        return false;
    }
    const bool holds = g_longestGapMs[kind] <= kGapTargetMs;
    std::printf("%s: %.1f ms, %.2f x the budget; target %.0f ms %s\n", what, g_longestGapMs[kind],
                g_longestGapMs[kind] / kGapTargetMs, kGapTargetMs, holds ? "holds" : "MISSED");
    return holds;
}

// Settings and data of this run stay in a temporary folder, away from the
// user's own; Qt fixes these folders on first use.
void UsePrivateHome(const QTemporaryDir& home)
{
    const QString configHome = home.filePath(QStringLiteral("config"));
    qputenv("XDG_CONFIG_HOME", configHome.toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_DATA_DIRS", home.filePath(QStringLiteral("system-data")).toUtf8());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, configHome);
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    UsePrivateHome(home);
    QApplication application(argc, argv);
    // Repetitions interleaved unless the command line says otherwise.
    std::vector<char*> arguments(argv, argv + argc);
    static char interleaved[] = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleaved);
    int argumentCount = int(arguments.size());
    benchmark::Initialize(&argumentCount, arguments.data());
    if (GetYgsCtrl()->Initialize() != Mavix::Core::eQvmSuccess || !GetYgsCtrl()->isRenderingAvailable()) {
        std::printf("no OpenGL 3.3 context here: run under a display (xvfb-run -a)\n");
        return 2;
    }
    DocumentService::GetInstance().Initialize();
    const Sources& sources = BigSources();
    if (sources.package.isEmpty() || sources.obj.isEmpty()) {
        std::printf("the sphere was not written into %s\n", qPrintable(Folder().path()));
        return 2;
    }
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const bool package = SummariseRatio(reporter, "BM_ControllerOpenPackage", {"BM_EngineOpenAndFirstFrame"},
                                        "2M-triangle package through the controller to its first frame",
                                        "the engine's load and first frame");
    const bool obj =
        SummariseRatio(reporter, "BM_ControllerOpenObj", {"BM_ServiceConvertObj", "BM_EngineOpenAndFirstFrame"},
                       "2M-triangle OBJ through the controller to its first frame",
                       "the service's conversion plus the engine's load and first frame");
    const bool packageGap = SummariseGap(reporter, "BM_ControllerOpenPackage", ePackageSource,
                                         "longest GUI event-loop gap while opening the package");
    const bool objGap =
        SummariseGap(reporter, "BM_ControllerOpenObj", eObjSource, "longest GUI event-loop gap while opening the OBJ");
    if (g_questionSeen)
        std::printf("the controller asked a question during a measured open\n");
    if (g_shown) {
        g_shown->closeDocument();
        g_shown.reset();
    }
    GetYgsCtrl()->Shutdown();
    return package && obj && packageGap && objGap ? 0 : 1;
}
