// The upload task against a storage in memory: parallel within the limit,
// bounded retries, pause and resume of its own transfers only, and an upload
// made again from the scene cache after the program ended.
#include "FakeTask.h"

#include <app_service/service/ApplicationService.h>
#include <app_service/service/cloud/ICloudFileSink.h>
#include <app_service/service/config/IConfigManager.h>
#include <app_service/service/jobs/SceneCache.h>
#include <app_service/service/jobs/SceneCacheJournal.h>
#include <app_service/service/scenedata/CachedPhotoSceneData.h>
#include <app_service/service/tasks/SequentialTaskGroup.h>
#include <app_service/service/tasks/TaskManager.h>
#include <app_service/service/tasks/UploadTask.h>

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

#include <FileSupport.h>
#include <atomic>
#include <memory>
#include <vector>

using Kvl::Services::CachedPhotoSceneData;
using Kvl::Services::ITask;
using Kvl::Services::SceneCache;
using Kvl::Services::SceneCacheItem;
using Kvl::Services::TaskManager;
using Kvl::Services::UploadTask;
using Kvl::Tests::WaitFor;
using Kvl::TestSupport::WriteFile;

namespace {

class FakeSink : public Kvl::Services::ICloudFileSink {
public:
    bool loggedIn = true;
    QSet<QString> refused; // file names the storage never takes
    int transferMs = 0;
    // After this many stored files every call fails: the program is gone.
    // Changed by the test while transfers run on the pool.
    std::atomic<int> freezeAfter{-1};
    std::atomic<bool> waitForCancel{false};

    QMutex mutex;
    QMap<QString, QString> stored; // folder/name -> id
    QMap<QString, qint64> sizes;   // id -> size
    QMap<QString, int> sends;      // name -> transfers that reached the storage
    QSet<QUuid> canceled;
    QList<QUuid> restored;
    std::atomic<int> inFlight{0};
    std::atomic<int> mostInFlight{0};
    std::atomic<int> attempts{0};
    std::atomic<bool> frozen{false};

    bool IsLoggedIn() override { return loggedIn; }
    bool SilentLogin() override { return loggedIn && !frozen; }
    bool FindOrCreateFolder(const QString& name, bool, QString& folderId) override
    {
        folderId = "folder-" + name;
        return !frozen;
    }
    bool FindFile(const QString& name, const QString& folderId, QString& fileId, qint64& size) override
    {
        QMutexLocker locker(&mutex);
        const auto found = stored.constFind(folderId + "/" + name);
        if (frozen || found == stored.constEnd())
            return false;
        fileId = found.value();
        size = sizes.value(fileId);
        return true;
    }
    bool Upload(const QString& localPath, const QString& folderId, const QUuid& transferId, const Progress& progress,
                QString& fileId) override
    {
        ++attempts;
        const int now = ++inFlight;
        for (int most = mostInFlight; now > most && !mostInFlight.compare_exchange_weak(most, now);) {
        }
        const QFileInfo info(localPath);
        progress(quint64(info.size() / 2), quint64(info.size()));
        QThread::msleep(static_cast<unsigned long>(transferMs));
        while (waitForCancel && !IsCanceled(transferId))
            QThread::msleep(1);
        --inFlight;
        QMutexLocker locker(&mutex);
        if (frozen || refused.contains(info.fileName()) || canceled.contains(transferId))
            return false;
        fileId = "cloud-" + info.fileName();
        stored.insert(folderId + "/" + info.fileName(), fileId);
        sizes.insert(fileId, info.size());
        sends[info.fileName()] += 1;
        if (freezeAfter >= 0 && stored.size() >= freezeAfter) {
            // Stored, but the program ends before it hears so.
            frozen = true;
            return false;
        }
        return true;
    }
    void CancelUpload(const QUuid& transferId) override
    {
        QMutexLocker locker(&mutex);
        canceled.insert(transferId);
    }
    void RestoreUpload(const QUuid& transferId) override
    {
        QMutexLocker locker(&mutex);
        restored << transferId;
        canceled.remove(transferId);
    }
    bool IsCanceled(const QUuid& id)
    {
        QMutexLocker locker(&mutex);
        return canceled.contains(id);
    }
};

QStringList Photos(const QTemporaryDir& dir, int count)
{
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        const QString path = dir.filePath(QString("photo-%1.jpg").arg(i));
        WriteFile(path, QByteArray(100 * (i + 1), 'p'));
        paths << path;
    }
    return paths;
}

struct UploadRun {
    QList<UploadTask::Result> results;
    bool failed = false;
    int errorCode = 0;
    int progress = 0;
    QString progressText;
    int fileUploadedSignals = 0;
    std::vector<int> pauses;
};

UploadRun RunUpload(QSharedPointer<UploadTask> task, std::function<void(UploadTask&)> whileRunning = {})
{
    auto pauses = std::make_shared<std::vector<int>>();
    task->SetPauseFunction([pauses, raw = task.data()](int ms) {
        pauses->push_back(ms);
        return !raw->GetFuture().isCanceled();
    });
    std::atomic<int> uploaded{0};
    QObject::connect(
        task.data(), &UploadTask::FileUploaded, task.data(), [&uploaded] { ++uploaded; }, Qt::DirectConnection);
    TaskManager manager;
    QFuture<QVariant> future = manager.RunTask(task);
    if (whileRunning)
        whileRunning(*task);
    EXPECT_TRUE(WaitFor([&] { return future.isFinished() && manager.GetRunningTaskCount() == 0; }, 20000));
    UploadRun run;
    for (int i = 0; i < future.resultCount(); ++i)
        run.results << UploadTask::ToResult(future.resultAt(i));
    run.failed = task->Failed();
    run.errorCode = task->ErrorCode();
    run.progress = future.progressValue();
    run.progressText = future.progressText();
    run.fileUploadedSignals = uploaded;
    run.pauses = *pauses;
    return run;
}

int CountCode(const QList<UploadTask::Result>& results, int code)
{
    return int(std::count_if(results.begin(), results.end(), [code](const auto& r) { return r.code == code; }));
}

} // namespace

TEST(UploadTaskTest, EveryPendingPhotoGoesUpWithinTheParallelLimit)
{
    QTemporaryDir dir;
    const QStringList photos = Photos(dir, 6);
    auto sink = std::make_shared<FakeSink>();
    sink->transferMs = 30;
    UploadTask::SetParallelUploadLimit(2);
    auto task = QSharedPointer<UploadTask>::create(sink);
    task->AddSourceUrls(photos, {0, 1, 2, 3, 4, 5});
    auto scene = std::make_shared<CachedPhotoSceneData>();
    for (const QString& photo : photos)
        scene->AddUploadFile(photo, "", false, true);
    task->SetSourceSceneData(scene);
    task->SetDestinationFolderUrl(QUrl("statue"));
    QSignalSpy maps(task.data(), &UploadTask::MapFile);
    const UploadRun run = RunUpload(task);
    UploadTask::SetParallelUploadLimit(UploadTask::DEFAULT_PARALLEL_UPLOADS);

    EXPECT_EQ(CountCode(run.results, UploadTask::Result::ECode_Uploaded), 6);
    EXPECT_FALSE(run.failed);
    EXPECT_EQ(sink->mostInFlight.load(), 2);
    EXPECT_EQ(run.fileUploadedSignals, 6);
    ASSERT_TRUE(WaitFor([&] { return maps.size() == 6; }));
    EXPECT_EQ(maps.first().at(3).toString(), "folder-statue");
    EXPECT_EQ(run.progress, 100);
    for (const auto& file : scene->GetUploadFiles())
        EXPECT_EQ(file.fileId, "cloud-" + QFileInfo(file.filePath).fileName());
    UploadTask::ProgressDetails details;
    ASSERT_TRUE(UploadTask::ToDetails(run.progressText, details)) << run.progressText.toStdString();
    EXPECT_EQ(details.uploadedFileCount, 6);
    EXPECT_EQ(details.uploadedBytes, details.totalBytes);
    EXPECT_EQ(details.totalBytes, 2100u);
}

// Whoever follows the task, not its future, hears the same progress: values
// that only grow, up to the future's last, and the future's last text.
TEST(UploadTaskTest, TheTasksOwnSignalsCarryWhatItsFutureReports)
{
    QTemporaryDir dir;
    const QStringList photos = Photos(dir, 4);
    auto sink = std::make_shared<FakeSink>();
    sink->transferMs = 20;
    auto task = QSharedPointer<UploadTask>::create(sink);
    task->AddSourceUrls(photos);
    task->SetDestinationFolderUrl(QUrl("statue"));
    QSignalSpy values(task.data(), &UploadTask::ProgressValueChanged);
    QSignalSpy texts(task.data(), &UploadTask::ProgressTextChanged);
    const UploadRun run = RunUpload(task);
    ASSERT_EQ(run.progress, 100);
    ASSERT_TRUE(WaitFor([&] { return !values.isEmpty() && values.last().at(0).toInt() == 100; }));

    int before = -1;
    for (const QList<QVariant>& value : qAsConst(values)) {
        EXPECT_GT(value.at(0).toInt(), before);
        before = value.at(0).toInt();
    }
    ASSERT_EQ(texts.size(), values.size()) << "a text with each value";
    EXPECT_EQ(texts.last().at(0).toString(), run.progressText);
    EXPECT_EQ(task->ProgressValue(), 100);
    EXPECT_EQ(task->ProgressText(), run.progressText);
    UploadTask::ProgressDetails details;
    ASSERT_TRUE(UploadTask::ToDetails(task->ProgressText(), details));
    EXPECT_EQ(details.uploadedFileCount, 4);
}

TEST(UploadTaskTest, APhotoThatDoesNotArriveFailsTheRunAfterBoundedTries)
{
    struct Case {
        const char* name;
        bool unreadable;
        int attemptsOfTheBadPhoto;
        int errorCode;
    };
    const Case cases[] = {
        {"refused every time", false, 10, ITask::ETaskErrorCode_RetryLimitExceeded},
        {"cannot be read", true, 0, ITask::ETaskErrorCode_ContentNotFound},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        QStringList photos = Photos(dir, 2);
        auto sink = std::make_shared<FakeSink>();
        if (c.unreadable)
            photos << dir.filePath("gone.jpg");
        else
            sink->refused << "photo-1.jpg";
        auto task = QSharedPointer<UploadTask>::create(sink);
        task->AddSourceUrls(photos);
        const UploadRun run = RunUpload(task);
        EXPECT_TRUE(run.failed) << c.name;
        EXPECT_EQ(run.errorCode, c.errorCode) << c.name;
        EXPECT_EQ(CountCode(run.results, UploadTask::Result::ECode_Failed), 1) << c.name;
        const int goodAttempts = c.unreadable ? 2 : 1;
        EXPECT_EQ(sink->attempts.load(), goodAttempts + c.attemptsOfTheBadPhoto) << c.name;
        EXPECT_EQ(std::count(run.pauses.begin(), run.pauses.end(), 15000), qMax(0, c.attemptsOfTheBadPhoto - 1))
            << c.name;
    }
}

TEST(UploadTaskTest, SignedOutAtTheStartStopsTheGroup)
{
    QTemporaryDir dir;
    auto sink = std::make_shared<FakeSink>();
    sink->loggedIn = false;
    auto upload = QSharedPointer<UploadTask>::create(sink);
    upload->AddSourceUrls(Photos(dir, 1));
    std::atomic<bool> meshStarted{false};
    auto mesh = QSharedPointer<Kvl::Tests::FakeTask>::create(
        [&](Kvl::Tests::FakeTask&, Kvl::Services::TaskJob&) { meshStarted = true; });
    auto group = QSharedPointer<Kvl::Services::SequentialTaskGroup>::create();
    group->AddTask(upload);
    group->AddTask(mesh);
    TaskManager manager;
    manager.RunTaskGroup(group);
    ASSERT_TRUE(WaitFor([&] { return manager.GetRunningTaskCount() == 0 && upload->GetFuture().isFinished(); }));
    WaitFor([] { return false; }, 50);
    EXPECT_TRUE(upload->Failed());
    EXPECT_EQ(upload->ErrorCode(), ITask::ETaskErrorCode_AuthenticationRequired);
    EXPECT_FALSE(meshStarted);
    EXPECT_EQ(sink->attempts.load(), 0);
}

TEST(UploadTaskTest, APauseAbortsItsTransfersAndAResumeRestoresOnlyThose)
{
    QTemporaryDir dir;
    auto sink = std::make_shared<FakeSink>();
    sink->waitForCancel = true;
    auto task = QSharedPointer<UploadTask>::create(sink);
    task->AddSourceUrls(Photos(dir, 1));
    const QUuid stranger = QUuid::createUuid();
    sink->CancelUpload(stranger); // another task's pause
    const UploadRun run = RunUpload(task, [&](UploadTask& running) {
        ASSERT_TRUE(WaitFor([&] { return sink->inFlight.load() == 1; }));
        running.Pause();
        EXPECT_TRUE(running.IsPaused());
        ASSERT_TRUE(WaitFor([&] { return sink->inFlight.load() == 0; }));
        sink->waitForCancel = false;
        running.Resume();
    });
    EXPECT_EQ(CountCode(run.results, UploadTask::Result::ECode_Uploaded), 1);
    EXPECT_EQ(sink->attempts.load(), 2);
    EXPECT_FALSE(sink->restored.contains(stranger));
    EXPECT_TRUE(sink->IsCanceled(stranger));
}

TEST(UploadTaskTest, AnUploadMadeAgainFromTheCacheSendsEachPhotoOnce)
{
    QTemporaryDir dir;
    QTemporaryDir data;
    const QStringList photos = Photos(dir, 5);
    auto sink = std::make_shared<FakeSink>();
    sink->freezeAfter = 3;
    UploadTask::SetParallelUploadLimit(1);
    SceneCache cache(data.path());
    QList<Kvl::Data::UploadFile> files;
    for (const QString& photo : photos)
        files.append({photo, "", false, true});
    Kvl::Services::MeshCreationTask::CreationParameters parameters;
    parameters.name = "statue";
    auto journal = std::make_shared<Kvl::Services::SceneCacheJournal>(cache, "{job}", files, QImage(), parameters);
    auto first = QSharedPointer<UploadTask>::create(sink, journal);
    first->AddSourceUrls(photos);
    first->SetDestinationFolderUrl(QUrl("statue"));
    RunUpload(first);
    ASSERT_TRUE(sink->frozen);
    sink->frozen = false;
    sink->freezeAfter = -1;

    QThreadPool::globalInstance()->waitForDone();
    SceneCache restarted(data.path());
    QList<SceneCacheItem> pendingItems;
    ASSERT_TRUE(restarted.LoadPendingUploadItems(pendingItems));
    ASSERT_EQ(pendingItems.size(), 1);
    const auto* kept = dynamic_cast<CachedPhotoSceneData*>(pendingItems.first().sceneData.get());
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->GetUploadedFiles().size(), 2);
    QStringList paths;
    QList<int> pending;
    for (const auto& file : kept->GetUploadFiles()) {
        if (file.fileId.isEmpty())
            pending << paths.size();
        paths << file.filePath;
    }
    auto second = QSharedPointer<UploadTask>::create(sink);
    second->AddSourceUrls(paths, pending);
    second->SetDestinationFolderUrl(QUrl("statue"));
    const UploadRun run = RunUpload(second);
    UploadTask::SetParallelUploadLimit(UploadTask::DEFAULT_PARALLEL_UPLOADS);
    EXPECT_EQ(CountCode(run.results, UploadTask::Result::ECode_Uploaded), 3);
    EXPECT_FALSE(run.failed);
    ASSERT_EQ(sink->sends.size(), 5);
    for (auto it = sink->sends.cbegin(); it != sink->sends.cend(); ++it)
        EXPECT_EQ(it.value(), 1) << it.key().toStdString();
}

TEST(UploadTaskTest, ProgressTextsAndSourcesReadBack)
{
    UploadTask::ProgressDetails details;
    ASSERT_TRUE(UploadTask::ToDetails(";;40;;1;;3;;2600;;5000;;C:/p/b.jpg,40|C:/p/c.jpg,0", details));
    EXPECT_EQ(details.percent, 40);
    EXPECT_EQ(details.uploadedFileCount, 1);
    EXPECT_EQ(details.totalBytes, 5000u);
    EXPECT_EQ(details.filePercents.size(), 2);
    EXPECT_EQ(details.ToText(), ";;40;;1;;3;;2600;;5000;;C:/p/b.jpg,40|C:/p/c.jpg,0");
    const UploadTask::ProgressDetails copy = details;
    EXPECT_EQ(copy.filePercents, details.filePercents);
    UploadTask::ProgressDetails other;
    EXPECT_FALSE(UploadTask::ToDetails(";;100;;3;;3;;5000;;5000", other));
    EXPECT_FALSE(UploadTask::ToDetails(";;1;;1;;3;;1;;5;;/a,b.jpg,4", other));
    EXPECT_EQ(other.totalBytes, 5u);
    ASSERT_TRUE(UploadTask::ToDetails(";;1;;1;;3;;1;;5;;/a.jpg,1|/a.jpg,7", other));
    EXPECT_EQ(other.filePercents.value("/a.jpg"), 7);
    for (const auto& [bytes, seconds] :
         std::vector<std::pair<qint64, qint64>>{{1048576, 8}, {131072, 1}, {131071, 0}, {-131071, 0}, {-1048576, -8}})
        EXPECT_EQ(UploadTask::GetEstimatedTimeInSec(bytes), seconds) << bytes;
    EXPECT_EQ(UploadTask::ToResult(QVariant()).code, 0);

    UploadTask task(std::make_shared<FakeSink>());
    task.AddSourceUrls({"a", "b"});
    task.AddSourceUrls({"c", "d"});
    EXPECT_EQ(task.GetSourceUrls().size(), 4);
}

namespace {

const char* const kLimitChildConfig = "KVL_TEST_UPLOAD_LIMIT_CONFIG";

} // namespace

// A process's first upload takes its number of simultaneous transfers from
// the configuration (read once, so the check runs in a process of its own).
TEST(UploadTaskTest, TheConfiguredConnectionLimitHoldsFromTheFirstUpload)
{
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("kelvra.cfg"));
    ASSERT_TRUE(WriteFile(config, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kelvra version=\"1\">\n<settings>"
                                  "<setting key=\"uploadconnectionlimit\">3</setting></settings>\n</kelvra>\n"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kLimitChildConfig, config);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("user")));
    environment.insert(QStringLiteral("XDG_CONFIG_DIRS"), dir.filePath(QStringLiteral("system")));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=UploadTaskChild.ReportsTheLimitOfItsFirstUpload")});
    ASSERT_TRUE(child.waitForFinished(30000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << "the child saw another limit than the configured 3";
}

// The process of the test above; does nothing unless that test started it.
TEST(UploadTaskChild, ReportsTheLimitOfItsFirstUpload)
{
    const QString config = qEnvironmentVariable(kLimitChildConfig);
    if (config.isEmpty())
        GTEST_SKIP() << "run by TheConfiguredConnectionLimitHoldsFromTheFirstUpload";
    Kvl::Services::IConfigManager& manager = Kvl::Services::ApplicationService::GetInstance().GetConfigManager();
    manager.SetConfigFilePath(config);
    ASSERT_TRUE(manager.Initialize());
    QTemporaryDir dir;
    const QStringList photos = Photos(dir, 6);
    auto sink = std::make_shared<FakeSink>();
    sink->transferMs = 30;
    auto task = QSharedPointer<UploadTask>::create(sink);
    task->AddSourceUrls(photos, {0, 1, 2, 3, 4, 5});
    auto scene = std::make_shared<CachedPhotoSceneData>();
    for (const QString& photo : photos)
        scene->AddUploadFile(photo, "", false, true);
    task->SetSourceSceneData(scene);
    task->SetDestinationFolderUrl(QUrl("statue"));
    const UploadRun run = RunUpload(task);
    EXPECT_EQ(CountCode(run.results, UploadTask::Result::ECode_Uploaded), 6);
    EXPECT_EQ(sink->mostInFlight.load(), 3);
    EXPECT_EQ(UploadTask::ParallelUploadLimit(), 3);
}
