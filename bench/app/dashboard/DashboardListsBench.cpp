// The dashboard's two project lists with 1,000 local and 1,000 cloud projects
// (Google Benchmark, manual time): how long the first page takes to show, how
// long a scrolling frame takes and the longest stall of the GUI thread while
// every picture is read and decoded on workers. Each figure is printed against
// its limit, with whether it holds, and as a ratio to a baseline measured in
// the same run (the same views showing plain text rows), so that a slow
// machine shows as a slow baseline. Run by hand:
//   QT_QPA_PLATFORM=offscreen kvl_dashboard_lists_bench [--projects=N] [benchmark options]
#include <Mavix/IO/MeshIOService.h>
#include <Mavix/IO/ModelData.h>
#include <app_dashboard/DashboardListModel.h>
#include <app_dashboard/DashboardLocalThumbnailLoader.h>
#include <app_dashboard/DashboardNubeoListModel.h>
#include <app_dashboard/DashboardPreviewLoader.h>
#include <app_dashboard/DashboardThumbnailDelegate.h>
#include <app_service/service/jobs/MeshCreationTask.h>
#include <app_service/service/jobs/SceneCache.h>
#include <app_service/service/jobs/SceneCacheItem.h>
#include <app_service/service/scenedata/CachedSceneData.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHBoxLayout>
#include <QListView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace Kvl::AppDashboard;

constexpr double kFirstPageLimitMs = 300.0;
constexpr double kFrameLimitMs = 16.0;

QImage Picture(int i)
{
    QImage image(320, 200, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((i * 37) % 360, 160, 200));
    return image;
}

// One small package with a thumbnail, copied under count names.
QList<Kvl::Services::MRUFile> LocalFiles(const QDir& folder, int count)
{
    Mavix::IO::ModelData model;
    const auto a = model.mesh.add_vertex({0, 0, 0});
    const auto b = model.mesh.add_vertex({1, 0, 0});
    const auto c = model.mesh.add_vertex({0, 1, 0});
    model.mesh.add_face(a, b, c);
    const QString first = folder.filePath(QStringLiteral("local_0.qvm"));
    const QString png = folder.filePath(QStringLiteral("thumb.png"));
    Picture(0).save(png, "PNG");
    const auto progress = [](Mavix::IO::MeshStatus, float) { return true; };
    Mavix::IO::GetMeshIOService()->writePackage(model, first.toStdWString(), progress);
    Mavix::IO::GetMeshIOService()->WriteThumbnailPNGFile(first.toStdWString(), png.toStdWString());
    QList<Kvl::Services::MRUFile> files{{first, false}};
    for (int i = 1; i < count; ++i) {
        const QString copy = folder.filePath(QStringLiteral("local_%1.qvm").arg(i));
        QFile::copy(first, copy);
        files.append({copy, i % 50 == 0});
    }
    return files;
}

void FillSceneCache(Kvl::Services::SceneCache& cache, int count)
{
    QList<Kvl::Services::SceneCacheItem> items;
    for (int i = 0; i < count; ++i) {
        auto scene = std::make_shared<Kvl::Services::CachedSceneData>();
        scene->SetId(QStringLiteral("scene-%1").arg(i));
        auto params = QSharedPointer<Kvl::Services::MeshCreationTask::CreationParameters>::create();
        params->name = QStringLiteral("Cloud project %1").arg(i);
        params->folderId = QStringLiteral("folder-%1").arg(i);
        params->meshFileId = QStringLiteral("mesh-%1").arg(i);
        params->creationDateTime = QDateTime::currentDateTimeUtc().addSecs(-i * 60);
        scene->AttachCreationParams(params);
        Kvl::Services::SceneCacheItem item;
        item.sceneData = scene;
        item.preview = Picture(i);
        item.progress = 100;
        item.status = 2;
        cache.AddItem(item);
    }
}

// The longest pause between two turns of the GUI thread's event loop.
class GapMeter : public QObject {
public:
    GapMeter()
    {
        m_timer.setInterval(0);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            if (now - m_last > m_longest) {
                m_longest = now - m_last;
                m_longestAt = now;
            }
            m_last = now;
        });
    }
    void Start()
    {
        m_clock.start();
        m_last = 0;
        m_longest = 0;
        m_timer.start();
    }
    double LongestMs()
    {
        m_timer.stop();
        return m_longest / 1e6;
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
    qint64 m_longestAt = 0;

public:
    // When the longest pause ended, from Start.
    double LongestAtMs() const { return m_longestAt / 1e6; }
};

QListView* ListView(QWidget* page)
{
    auto* view = new QListView(page);
    view->setViewMode(QListView::IconMode);
    view->setResizeMode(QListView::Adjust);
    view->setMovement(QListView::Static);
    view->setUniformItemSizes(true);
    view->setWrapping(true);
    return view;
}

void WaitUntil(const std::function<bool()>& done, int limitMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// What the benchmarks found, for the verdicts after the run.
struct SFigures {
    double firstPageMs = 0;
    double longestGapMs = 0;
    double frameLongestMs = 0;
    double frameMeanMs = 0;
    double baselineFirstPageMs = 0;
    double baselineFrameLongestMs = 0;
};

// The projects every benchmark shows, made once.
struct SProjects {
    int count = 1000;
    QTemporaryDir folder;
    QTemporaryDir cacheFolder;
    QTemporaryDir sceneFolder;
    QList<Kvl::Services::MRUFile> files;
};

SProjects* g_projects = nullptr;
SFigures g_figures;

// The page the dashboard shows: both lists with their models, delegates and
// loaders, as the main state sets them up.
class DashboardPage {
public:
    explicit DashboardPage(SProjects& projects) : m_cache(projects.sceneFolder.path())
    {
        m_page.resize(1600, 900);
        auto* layout = new QHBoxLayout(&m_page);
        localView = ListView(&m_page);
        cloudView = ListView(&m_page);
        layout->addWidget(localView);
        layout->addWidget(cloudView);
        localModel = std::make_unique<DashboardListModel>(localView);
        cloudModel = std::make_unique<DashboardNubeoListModel>(cloudView, ETaskType_Dashboard);
        cloudModel->SetHistoryMaxDays(7);
        localView->setModel(localModel.get());
        cloudView->setModel(cloudModel.get());
        localView->setItemDelegate(new DashboardThumbnailDelegate(localView));
        cloudView->setItemDelegate(new DashboardThumbnailDelegate(cloudView));
        m_loader = std::make_unique<DashboardLocalThumbnailLoader>(localModel.get());
        m_loader->PreviewLoader().SetCacheFolder(projects.cacheFolder.path());
        m_loader->Reload(projects.files);
        cloudModel->SetSceneCache(&m_cache);
        m_page.show();
        m_page.repaint();
    }
    ~DashboardPage()
    {
        // The loader and the models go before the views that show them.
        m_loader.reset();
        localModel.reset();
        cloudModel.reset();
    }
    DashboardPage(const DashboardPage&) = delete;
    DashboardPage& operator=(const DashboardPage&) = delete;

    bool IsLoading() const { return m_loader->IsLoading() || cloudModel->IsLoadingCache(); }
    void WaitUntilLoaded() const
    {
        WaitUntil([this] { return !IsLoading(); }, 120000);
    }

    QListView* localView = nullptr;
    QListView* cloudView = nullptr;
    std::unique_ptr<DashboardListModel> localModel;
    std::unique_ptr<DashboardNubeoListModel> cloudModel;

private:
    Kvl::Services::SceneCache m_cache;
    QWidget m_page;
    std::unique_ptr<DashboardLocalThumbnailLoader> m_loader;
};

// The next scrolling step of the views, from the top of the first to the bottom of the last.
class Scroller {
public:
    explicit Scroller(QList<QListView*> views) : m_views(std::move(views)) {}
    // One frame: the next step shown; false when every view was scrolled through.
    bool Frame()
    {
        while (m_view < m_views.size()) {
            QScrollBar* bar = m_views[m_view]->verticalScrollBar();
            const int step = std::max(1, bar->singleStep() * 3);
            if (m_value <= bar->maximum()) {
                bar->setValue(m_value);
                m_views[m_view]->viewport()->repaint();
                m_value += step;
                return true;
            }
            ++m_view;
            m_value = 0;
        }
        return false;
    }
    void Restart()
    {
        m_view = 0;
        m_value = 0;
    }
    // One frame, from the start again after the last, timed in milliseconds.
    double TimedFrame()
    {
        QElapsedTimer timer;
        timer.start();
        if (!Frame()) {
            Restart();
            (void)Frame();
        }
        return timer.nsecsElapsed() / 1e6;
    }

private:
    QList<QListView*> m_views;
    int m_view = 0;
    int m_value = 0;
};

void SetLimitCounters(benchmark::State& state, double worstMs, double limitMs)
{
    state.counters["worst_ms"] = worstMs;
    state.counters["limit_ms"] = limitMs;
    state.counters["of_limit"] = worstMs / limitMs;
    state.counters["holds"] = worstMs <= limitMs ? 1 : 0;
}

// From a new page to its first picture on screen: the local rows, the cloud
// list still reading its cache.
void FirstPageShown(benchmark::State& state)
{
    double worst = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        DashboardPage page(*g_projects);
        const double ms = timer.nsecsElapsed() / 1e6;
        state.SetIterationTime(ms / 1e3);
        worst = std::max(worst, ms);
        state.PauseTiming();
        page.WaitUntilLoaded();
        state.ResumeTiming();
    }
    g_figures.firstPageMs = worst;
    SetLimitCounters(state, worst, kFirstPageLimitMs);
}

// The longest the GUI thread stands still while every row and picture comes in.
void LongestGuiGapWhileLoading(benchmark::State& state)
{
    double worst = 0;
    for (auto _ : state) {
        GapMeter gaps;
        DashboardPage page(*g_projects);
        gaps.Start();
        page.WaitUntilLoaded();
        const double ms = gaps.LongestMs();
        state.SetIterationTime(ms / 1e3);
        if (ms > worst)
            state.counters["worst_ended_at_ms"] = gaps.LongestAtMs();
        worst = std::max(worst, ms);
        if (page.localModel->rowCount() != g_projects->count || page.cloudModel->rowCount() != g_projects->count)
            state.SkipWithError("not every project was listed");
    }
    g_figures.longestGapMs = worst;
    SetLimitCounters(state, worst, kFrameLimitMs);
    state.counters["gui_decodes"] = DashboardPreviewLoader::GuiThreadReads();
}

// One frame of scrolling through both loaded lists.
void ScrollingFrame(benchmark::State& state)
{
    DashboardPage page(*g_projects);
    page.WaitUntilLoaded();
    Scroller scroller({page.localView, page.cloudView});
    double worst = 0;
    double total = 0;
    int frames = 0;
    for (auto _ : state) {
        const double ms = scroller.TimedFrame();
        state.SetIterationTime(ms / 1e3);
        worst = std::max(worst, ms);
        total += ms;
        ++frames;
    }
    g_figures.frameLongestMs = worst;
    g_figures.frameMeanMs = frames > 0 ? total / frames : 0;
    SetLimitCounters(state, worst, kFrameLimitMs);
}

// The baseline: the same page and views with plain text rows.
struct PlainPage {
    explicit PlainPage(int count)
    {
        page.resize(1600, 900);
        auto* layout = new QHBoxLayout(&page);
        for (QStandardItemModel& model : models) {
            for (int i = 0; i < count; ++i) {
                auto* item = new QStandardItem(QStringLiteral("Project %1").arg(i));
                item->setSizeHint(QSize(178, 160));
                model.appendRow(item);
            }
            QListView* view = ListView(&page);
            view->setModel(&model);
            layout->addWidget(view);
            views << view;
        }
        page.show();
        page.repaint();
    }
    QStandardItemModel models[2];
    QWidget page;
    QList<QListView*> views;
};

void PlainRowsFirstPageShown(benchmark::State& state)
{
    double worst = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        PlainPage page(g_projects->count);
        const double ms = timer.nsecsElapsed() / 1e6;
        state.SetIterationTime(ms / 1e3);
        worst = std::max(worst, ms);
    }
    g_figures.baselineFirstPageMs = worst;
}

void PlainRowsScrollingFrame(benchmark::State& state)
{
    PlainPage page(g_projects->count);
    Scroller scroller(page.views);
    double worst = 0;
    for (auto _ : state) {
        const double ms = scroller.TimedFrame();
        state.SetIterationTime(ms / 1e3);
        worst = std::max(worst, ms);
    }
    g_figures.baselineFrameLongestMs = worst;
}

BENCHMARK(PlainRowsFirstPageShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PlainRowsScrollingFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(400);
BENCHMARK(FirstPageShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LongestGuiGapWhileLoading)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ScrollingFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(400);

void Report(const char* what, double value, double limit, double base)
{
    std::printf("%-34s %9.2f ms  limit %7.2f ms  (%.2f of limit, %.2fx baseline)  %s\n", what, value, limit,
                value / limit, base > 0 ? value / base : 0.0, value <= limit ? "holds" : "FAILS");
}

// --projects=N, taken off the arguments before the benchmark library reads them.
int TakeProjectCount(int& argc, char** argv)
{
    int count = 1000;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--projects=", 11) == 0)
            count = std::max(1, QString::fromLocal8Bit(argv[i] + 11).toInt());
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    return count;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SProjects projects;
    projects.count = TakeProjectCount(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::printf("preparing %d local packages and %d cached cloud jobs...\n", projects.count, projects.count);
    projects.files = LocalFiles(QDir(projects.folder.path()), projects.count);
    {
        Kvl::Services::SceneCache cache(projects.sceneFolder.path());
        FillSceneCache(cache, projects.count);
    }
    g_projects = &projects;
    benchmark::RunSpecifiedBenchmarks();
    g_projects = nullptr;

    std::printf("\n%d local and %d cloud projects; the worst of each figure:\n", projects.count, projects.count);
    Report("first page shown", g_figures.firstPageMs, kFirstPageLimitMs, g_figures.baselineFirstPageMs);
    Report("scrolling frame, longest", g_figures.frameLongestMs, kFrameLimitMs, g_figures.baselineFrameLongestMs);
    Report("scrolling frame, mean", g_figures.frameMeanMs, kFrameLimitMs, g_figures.baselineFrameLongestMs);
    Report("longest GUI gap while loading", g_figures.longestGapMs, kFrameLimitMs, g_figures.baselineFrameLongestMs);
    const int guiReads = DashboardPreviewLoader::GuiThreadReads();
    std::printf("%-34s %9d       %s\n", "pictures decoded on the GUI thread", guiReads,
                guiReads == 0 ? "holds" : "FAILS");
    return 0;
}
