// The dashboard's two project lists with 1,000 local and 1,000 cloud projects:
// how long the first page takes to show, how long a scrolling frame takes and
// the longest stall of the GUI thread while every picture is read and decoded
// on workers. Each figure is printed against its limit and as a ratio to a
// baseline measured in the same run (the same views showing plain text rows),
// so that a slow machine shows as a slow baseline. Run by hand:
//   QT_QPA_PLATFORM=offscreen kvl_dashboard_lists_bench [count]
#include <Mavix/IO/MeshIOService.h>
#include <Mavix/IO/ModelData.h>
#include <app_dashboard/DashboardListModel.h>
#include <app_dashboard/DashboardLocalThumbnailLoader.h>
#include <app_dashboard/DashboardNubeoListModel.h>
#include <app_dashboard/DashboardPreviewLoader.h>
#include <app_dashboard/DashboardThumbnailDelegate.h>
#include <app_service/service/CachedSceneData.h>
#include <app_service/service/MeshCreationTask.h>
#include <app_service/service/SceneCache.h>
#include <app_service/service/SceneCacheItem.h>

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

struct SFrames {
    double longest = 0;
    double mean = 0;
};

SFrames ScrollFrames(const QList<QListView*>& views)
{
    SFrames frames;
    int count = 0;
    for (QListView* view : views) {
        QScrollBar* bar = view->verticalScrollBar();
        const int step = std::max(1, bar->singleStep() * 3);
        for (int value = bar->minimum(); value <= bar->maximum() && count < 400; value += step) {
            QElapsedTimer timer;
            timer.start();
            bar->setValue(value);
            view->viewport()->repaint();
            const double ms = timer.nsecsElapsed() / 1e6;
            frames.longest = std::max(frames.longest, ms);
            frames.mean += ms;
            ++count;
        }
    }
    frames.mean = count > 0 ? frames.mean / count : 0;
    return frames;
}

// The baseline: the same page and views with plain text rows.
struct SBaseline {
    double firstPageMs = 0;
    SFrames frames;
};

SBaseline Baseline(int count)
{
    SBaseline baseline;
    QElapsedTimer timer;
    timer.start();
    QWidget page;
    page.resize(1600, 900);
    auto* layout = new QHBoxLayout(&page);
    QList<QListView*> views;
    QStandardItemModel models[2];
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
    baseline.firstPageMs = timer.nsecsElapsed() / 1e6;
    baseline.frames = ScrollFrames(views);
    return baseline;
}

void Report(const char* what, double value, double limit, double base)
{
    std::printf("%-34s %9.2f ms  limit %7.2f ms  (%.2f of limit, %.2fx baseline)  %s\n", what, value, limit,
                value / limit, base > 0 ? value / base : 0.0, value <= limit ? "holds" : "FAILS");
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 1000;
    QTemporaryDir folder;
    QTemporaryDir cacheFolder;
    QTemporaryDir sceneFolder;
    std::printf("preparing %d local packages and %d cached cloud jobs...\n", count, count);
    const QList<Kvl::Services::MRUFile> files = LocalFiles(QDir(folder.path()), count);
    {
        Kvl::Services::SceneCache cache(sceneFolder.path());
        FillSceneCache(cache, count);
    }
    const SBaseline baseline = Baseline(count);

    Kvl::Services::SceneCache cache(sceneFolder.path());
    GapMeter gaps;
    QElapsedTimer timer;
    timer.start();
    QWidget page;
    page.resize(1600, 900);
    auto* layout = new QHBoxLayout(&page);
    QListView* localView = ListView(&page);
    QListView* cloudView = ListView(&page);
    layout->addWidget(localView);
    layout->addWidget(cloudView);
    DashboardListModel localModel(localView);
    DashboardNubeoListModel cloudModel(cloudView, ETaskType_Dashboard);
    cloudModel.SetHistoryMaxDays(7);
    localView->setModel(&localModel);
    cloudView->setModel(&cloudModel);
    localView->setItemDelegate(new DashboardThumbnailDelegate(localView));
    cloudView->setItemDelegate(new DashboardThumbnailDelegate(cloudView));
    DashboardLocalThumbnailLoader loader(&localModel);
    loader.PreviewLoader().SetCacheFolder(cacheFolder.path());
    loader.Reload(files);
    cloudModel.SetSceneCache(&cache);
    page.show();
    page.repaint();
    // The page with the local rows, the cloud list still reading its cache.
    const double firstPageMs = timer.nsecsElapsed() / 1e6;
    // From here on the pictures and cached rows come in.
    gaps.Start();
    WaitUntil([&] { return cloudModel.ThumbnailCount() > 0; }, 60000);
    page.repaint();
    const double firstCloudRowsMs = timer.nsecsElapsed() / 1e6;
    WaitUntil([&] { return !loader.IsLoading() && !cloudModel.IsLoadingCache(); }, 120000);
    const double allPicturesMs = timer.nsecsElapsed() / 1e6;
    const double longestGapMs = gaps.LongestMs();
    std::printf("the longest GUI gap ended %.0f ms after the first page\n", gaps.LongestAtMs());
    const SFrames frames = ScrollFrames({localView, cloudView});

    std::printf("\n%d local rows, %d cloud rows; first cloud rows after %.0f ms, every row and picture after %.0f ms\n",
                localModel.rowCount(), cloudModel.rowCount(), firstCloudRowsMs, allPicturesMs);
    std::printf("baseline (plain rows): first page %.2f ms, frames longest %.2f ms, mean %.2f ms\n\n",
                baseline.firstPageMs, baseline.frames.longest, baseline.frames.mean);
    Report("first page shown", firstPageMs, kFirstPageLimitMs, baseline.firstPageMs);
    Report("scrolling frame, longest", frames.longest, kFrameLimitMs, baseline.frames.longest);
    Report("scrolling frame, mean", frames.mean, kFrameLimitMs, baseline.frames.mean);
    Report("longest GUI gap while loading", longestGapMs, kFrameLimitMs, baseline.frames.longest);
    const int guiReads = DashboardPreviewLoader::GuiThreadReads();
    std::printf("%-34s %9d       %s\n", "pictures decoded on the GUI thread", guiReads,
                guiReads == 0 ? "holds" : "FAILS");
    return 0;
}
