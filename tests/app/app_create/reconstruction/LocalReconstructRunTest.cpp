// Local reconstruction through the engine's programs, on photos rendered by
// the graphics engine of an object with thin fingers and a hollow: the
// stitching validates them, a cancel in the dense step leaves nothing behind
// and the project runs again to a package close to the source; photos that
// cannot be stitched are reported with the step and its exit code. Needs a
// display (xvfb-run), colmap and the engine's programs beside the test.

#include "EngineTestSupport.h"
#include "PhotoSetFixture.h"
#include "StitchFile.h"
#include "UsageRecordReader.h"

#include <Qanto/ZfmFacade.h>
#include <app_create/reconstruction/EngineCommandLines.h>
#include <app_create/reconstruction/LocalReconstruct.h>
#include <app_service/service/reporting/AnalyticsLog.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFutureWatcher>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtConcurrent>

#include <Validater.h>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>

namespace {

using namespace Kvl::AppCreate;
using namespace Kvl::Engine;
using namespace Kvl::Engine::Test;

// The engine's own end-to-end bounds for this object: the F-scores at 0.5 and
// 1 % of the diagonal, the seen-surface Hausdorff distance and the median
// colour error. Fewer or smaller photos lose the fingers' tips.
const PackageBounds kEngineBounds{{0.95, 0.98}, 0.02, 12};
const QString kName = QStringLiteral("thinparts");

QList<QFileInfo> Photos(const QString& folder)
{
    QList<QFileInfo> photos;
    for (const QFileInfo& photo : QDir(folder).entryInfoList({"*.jpg"}, QDir::Files, QDir::Name))
        photos.append(photo);
    return photos;
}

QStringList Paths(const QList<QFileInfo>& photos)
{
    QStringList paths;
    for (const QFileInfo& photo : photos)
        paths.append(photo.absoluteFilePath());
    return paths;
}

QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// One operation on the global thread pool while this (the GUI) thread turns
// its event loop; `onTick` runs on the GUI thread every 10 ms. Gives the
// operation's result and the longest the GUI thread waited for its turn.
struct RunOutcome {
    bool result = false;
    qint64 longestGuiWaitMs = 0;
    double seconds = 0;
};

RunOutcome RunOnPool(LocalReconstruct& run, bool stitchOnly, const std::function<void()>& onTick = {})
{
    RunOutcome outcome;
    QElapsedTimer total, gap;
    total.start();
    QEventLoop loop;
    QFutureWatcher<bool> watcher;
    QObject::connect(&watcher, &QFutureWatcher<bool>::finished, &loop, &QEventLoop::quit);
    // A 10 ms tick: how late it comes is how long the GUI thread was kept from its events.
    QTimer tick;
    tick.setInterval(10);
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        outcome.longestGuiWaitMs = std::max(outcome.longestGuiWaitMs, gap.restart() - 10);
        if (onTick)
            onTick();
    });
    gap.start();
    tick.start();
    watcher.setFuture(QtConcurrent::run([&run, stitchOnly] { return run.Reconstruct(stitchOnly); }));
    loop.exec();
    tick.stop();
    outcome.result = watcher.future().result();
    outcome.seconds = total.elapsed() / 1000.0;
    return outcome;
}

class LocalReconstructRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!HasColmap())
            GTEST_SKIP() << "colmap is not installed";
        QString missing;
        ASSERT_TRUE(LocalReconstruct::IsAvailable(false, &missing))
            << "the engine's programs (target kvl_engine) are not built: " << qPrintable(missing);
        LocalReconstruct::sCancel = false;
    }
    void TearDown() override { LocalReconstruct::sCancel = false; }
};

TEST_F(LocalReconstructRunTest, ValidatesCancelsInTheDenseStepAndThenBuildsAPackageCloseToTheSource)
{
    const PhotoSet photos(EPhotoObject::eThinParts);
    QTemporaryDir folder;
    QString reason;
    if (!photos.Render(folder.path(), reason))
        GTEST_SKIP() << qPrintable(reason);
    LocalReconstructProject project;
    project.name = kName;
    project.images = Photos(folder.path());
    project.quality = 9;
    project.surface = 5;
    project.resolution = 8;
    project.packageSize = 1;
    ASSERT_EQ(size_t(project.images.size()), photos.Cameras().size());
    const QStringList before = Entries(folder.path());

    // Validation: the stitching alone places every photo and leaves no files.
    {
        LocalReconstruct stitch(project);
        std::vector<int> progress;
        QObject::connect(&stitch, &LocalReconstruct::ProgressUpdated, [&](int p) { progress.push_back(p); });
        const RunOutcome outcome = RunOnPool(stitch, true);
        std::printf("[local] stitching %zu photos: %.1f s\n", photos.Cameras().size(), outcome.seconds);
        ASSERT_TRUE(outcome.result) << qPrintable(stitch.FailureReason());
        EXPECT_EQ(stitch.StitchedPhotos(), Paths(project.images));
        EXPECT_TRUE(stitch.UnstitchedPhotos().isEmpty());
        ASSERT_FALSE(progress.empty());
        EXPECT_EQ(progress.back(), 100);
        EXPECT_TRUE(std::find(progress.begin(), progress.end(), 80) != progress.end());
        EXPECT_EQ(Entries(folder.path()), before) << "a stitching run leaves no statistics, log or working folder";
    }

    // Cancel a second into the dense step.
    {
        LocalReconstruct run(project);
        std::atomic<int> percent{0};
        QObject::connect(
            &run, &LocalReconstruct::ProgressUpdated, &run, [&](int p) { percent = p; }, Qt::DirectConnection);
        QElapsedTimer inDense;
        int cancelledAt = -1;
        const RunOutcome outcome = RunOnPool(run, false, [&] {
            // Steps 0 to 3 end at 1 + 4 * 9.9 per cent.
            if (percent >= 40 && !inDense.isValid())
                inDense.start();
            if (inDense.isValid() && inDense.elapsed() > 1000 && cancelledAt < 0) {
                cancelledAt = percent;
                LocalReconstruct::sCancel = true;
            }
        });
        EXPECT_FALSE(outcome.result);
        // The dense step's share runs from 40.6 to 50.5 per cent; the statistics
        // below tell that the cancel came while it ran.
        EXPECT_GE(cancelledAt, 40);
        EXPECT_LE(cancelledAt, 50);
        EXPECT_TRUE(run.FailureReason().isEmpty()) << qPrintable(run.FailureReason());
        EXPECT_TRUE(run.getProject().resultPath.isEmpty());
        const QStringList after = Entries(folder.path());
        for (const QString& entry : after)
            EXPECT_TRUE(before.contains(entry) || entry.endsWith(".rcl")) << "left behind: " << qPrintable(entry);
        ASSERT_FALSE(run.StatisticsPath().isEmpty());
        QFile stats(run.StatisticsPath());
        ASSERT_TRUE(stats.open(QIODevice::ReadOnly));
        const QByteArray statistics = stats.readAll();
        EXPECT_TRUE(statistics.contains("<Z10A5>")) << statistics.constData();
        EXPECT_FALSE(statistics.contains("<Z10A6>")) << statistics.constData();
        ASSERT_TRUE(QFile::remove(run.StatisticsPath()));
        LocalReconstruct::sCancel = false;
    }

    // The same project again, to the end; the GUI thread's longest wait is
    // printed (the benchmark holds it to its bound on a quiet machine).
    LocalReconstruct run(project);
    QTemporaryDir keep;
    std::mutex copied;
    bool camerasKept = false;
    const QString cameras = QDir(folder.path()).filePath(kName + "_caches/pkfile.cams");
    QObject::connect(
        &run, &LocalReconstruct::ProgressUpdated, &run,
        [&](int p) {
            // The cameras the bundle adjustment settled on, kept for the alignment
            // before the working folder goes.
            std::lock_guard<std::mutex> guard(copied);
            if (p >= 40 && !camerasKept)
                camerasKept = QFile::copy(cameras, keep.filePath("pkfile.cams"));
        },
        Qt::DirectConnection);
    const RunOutcome outcome = RunOnPool(run, false);
    std::printf("[local] whole run: %.1f s, longest GUI wait %lld ms\n", outcome.seconds,
                static_cast<long long>(outcome.longestGuiWaitMs));
    ASSERT_TRUE(outcome.result) << qPrintable(run.FailureReason());
    // The whole run tells which photos its stitching placed: every one, in one group.
    EXPECT_EQ(run.StitchedPhotos(), Paths(project.images));
    EXPECT_TRUE(run.UnstitchedPhotos().isEmpty());
    EXPECT_EQ(run.StitchGroups(), QList<QStringList>{Paths(project.images)});
    const QString package = QDir(folder.path()).filePath(kName + ".qvm");
    EXPECT_EQ(run.getProject().resultPath, package);
    ASSERT_TRUE(QFileInfo(package).isFile());
    EXPECT_FALSE(QFileInfo::exists(QDir(folder.path()).filePath(kName + "_caches")));
    EXPECT_FALSE(QFileInfo::exists(QDir(folder.path()).filePath(kName + "_log.txt")));
    ASSERT_FALSE(run.StatisticsPath().isEmpty());
    QFile stats(run.StatisticsPath());
    ASSERT_TRUE(stats.open(QIODevice::ReadOnly));
    const QByteArray statistics = stats.readAll();
    for (const char* step : {"Z10A1", "Z10A5", "Z10A9", "Z10B1"})
        EXPECT_TRUE(statistics.contains(QByteArray("<") + step + ">")) << step;

    ASSERT_TRUE(camerasKept);
    StitchScene adjusted;
    QString error;
    ASSERT_TRUE(ReadStitchFile(keep.filePath("pkfile.cams"), adjusted, error)) << qPrintable(error);
    photos.CheckPackage("local", package, adjusted, kEngineBounds);
}

TEST_F(LocalReconstructRunTest, PhotosThatCannotBeStitchedAreReportedWithTheStepAndItsExitCode)
{
    QTemporaryDir folder;
    QRandomGenerator noise(7);
    for (int i = 0; i < 6; ++i) {
        QImage image(320, 240, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, noise.generate() | 0xff000000u);
        ASSERT_TRUE(image.save(folder.filePath(QString("noise_%1.jpg").arg(i)), "JPG", 90));
    }
    LocalReconstructProject project;
    project.name = "noise";
    project.images = Photos(folder.path());
    const QStringList before = Entries(folder.path());

    // A validation cancelled at once leaves nothing either.
    LocalReconstruct cancelled(project);
    LocalReconstruct::sCancel = true;
    EXPECT_FALSE(RunOnPool(cancelled, true).result);
    LocalReconstruct::sCancel = false;
    EXPECT_TRUE(cancelled.FailureReason().isEmpty()) << qPrintable(cancelled.FailureReason());
    EXPECT_EQ(Entries(folder.path()), before);

    LocalReconstruct stitch(project);
    const RunOutcome validated = RunOnPool(stitch, true);
    EXPECT_FALSE(validated.result);
    EXPECT_TRUE(stitch.StitchedPhotos().isEmpty());
    EXPECT_EQ(stitch.UnstitchedPhotos(), Paths(project.images));
    EXPECT_TRUE(stitch.FailureReason().contains("Z10A1")) << qPrintable(stitch.FailureReason());
    EXPECT_TRUE(stitch.FailureReason().contains("exit code 3")) << qPrintable(stitch.FailureReason());
    EXPECT_EQ(Entries(folder.path()), before);

    // The run reports its step and its figures to usage analytics.
    Qanto::ZfmFacade::Instance().SetConsent(true);
    ASSERT_TRUE(Kvl::Services::AnalyticsLog::Initialize());
    const QString records = QFileInfo(QString::fromStdWString(Qanto::ZfmFacade::Instance().CurrentFile())).path();
    LocalReconstruct run(project);
    const RunOutcome outcome = RunOnPool(run, false);
    Qanto::ZfmFacade::Instance().Flush();
    qint64 photoBytes = 0;
    for (const QFileInfo& photo : project.images)
        photoBytes += photo.size();
    bool stepReported = false;
    QStringList groups;
    for (const QJsonObject& record : UsageRecordReader::Records(records)) {
        if (record.value("fileInput").toString() == "recon.Z10A1")
            stepReported = record.value("size").toVariant().toLongLong() == photoBytes;
        if (record.value("waypoint").toString() == "KVL.ReconstructEvent")
            for (const QJsonValue& state : record.value("states").toArray())
                groups.append(state.toObject().value("name").toString());
    }
    Kvl::Services::AnalyticsLog::Uninitialize();
    EXPECT_TRUE(stepReported);
    EXPECT_EQ(groups, (QStringList{"Settings", "ProcessingTime"}));
    EXPECT_FALSE(outcome.result);
    EXPECT_TRUE(run.getProject().resultPath.isEmpty());
    EXPECT_TRUE(run.FailureReason().contains("Z10A1")) << qPrintable(run.FailureReason());
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("noise_caches")));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("noise.qvm")));
    // The failure log: encoded, naming the step that failed; the later steps never ran.
    ASSERT_EQ(run.LogPath(), folder.filePath("noise_log.txt"));
    QFile log(run.LogPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    QByteArray bytes = log.readAll();
    ASSERT_TRUE(Validater::isEncodedLog(bytes.constData(), static_cast<unsigned long long>(bytes.size())));
    (void)Validater::dec(bytes.data(), static_cast<unsigned long long>(bytes.size()));
    EXPECT_TRUE(bytes.contains("Z10A1.exe")) << bytes.left(2000).constData();
    EXPECT_TRUE(bytes.contains("exit code 3")) << bytes.right(2000).constData();
    EXPECT_FALSE(bytes.contains("Z10A2.exe"));
}

// With an output folder the photos' folder is only read: the working folder,
// the statistics and the failure log are made in the output folder, and the
// validation's working folder too, which it removes again.
TEST_F(LocalReconstructRunTest, ARunWritesOnlyIntoItsOutputFolder)
{
    QTemporaryDir photos, output;
    QRandomGenerator noise(11);
    for (int i = 0; i < 5; ++i) {
        QImage image(320, 240, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, noise.generate() | 0xff000000u);
        ASSERT_TRUE(image.save(QDir(photos.path()).filePath(QString("noise_%1.jpg").arg(i)), "JPG", 90));
    }
    const QString project = QDir(output.path()).filePath("project");
    LocalReconstructProject settings;
    settings.name = "noise";
    settings.images = Photos(photos.path());
    settings.outputDir = QDir(project);
    const QStringList before = Entries(photos.path());

    LocalReconstruct stitch(settings);
    EXPECT_FALSE(RunOnPool(stitch, true).result);
    EXPECT_EQ(stitch.UnstitchedPhotos(), Paths(settings.images));
    EXPECT_EQ(Entries(photos.path()), before);
    EXPECT_TRUE(Entries(project).isEmpty()) << qPrintable(Entries(project).join(' '));

    LocalReconstruct run(settings);
    EXPECT_FALSE(RunOnPool(run, false).result);
    EXPECT_TRUE(run.FailureReason().contains("Z10A1")) << qPrintable(run.FailureReason());
    EXPECT_EQ(Entries(photos.path()), before);
    EXPECT_EQ(run.LogPath(), QDir(project).filePath("noise_log.txt"));
    ASSERT_FALSE(run.StatisticsPath().isEmpty());
    EXPECT_EQ(QFileInfo(run.StatisticsPath()).absolutePath(), QFileInfo(project).absoluteFilePath());
    const QStringList written = Entries(project);
    ASSERT_EQ(written.size(), 2) << qPrintable(written.join(' '));
    EXPECT_TRUE(written.contains("noise_log.txt"));
    EXPECT_TRUE(written.filter(QRegularExpression("^noise_.*\\.rcl$")).size() == 1) << qPrintable(written.join(' '));
}

} // namespace
