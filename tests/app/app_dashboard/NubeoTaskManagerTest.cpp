// The dashboard's cloud task manager against the development server (a
// stand-in engine): the quick sync reports finished scenes and takes up the
// one the service still processes, a job the scene cache kept in processing
// is restored at the start and followed to its end exactly once, and a sync
// that cannot list the scenes fails without completing.
#include "PhotoSceneServerFixture.h"
#include "ProgramSessionSupport.h"
#include "StandInEngine.h"

#include <Kvl/Platform/Connectivity.h>
#include <app_dashboard/DashboardNubeoListModel.h>
#include <app_dashboard/tasks/DashboardMeshCreationTaskWatcher.h>
#include <app_dashboard/tasks/DashboardNubeoTaskManager.h>
#include <app_dashboard/tasks/DashboardTaskDownloader.h>
#include <app_service/service/ApplicationService.h>
#include <app_service/service/cloud/CloudPlatformSession.h>
#include <app_service/service/cloud/CloudService.h>
#include <app_service/service/cloud/CloudSessionStorage.h>
#include <app_service/service/jobs/MeshCreationTask.h>
#include <app_service/service/jobs/MeshDownloadTask.h>
#include <app_service/service/jobs/MeshJobBuilder.h>
#include <app_service/service/jobs/MeshJobState.h>
#include <app_service/service/jobs/SceneCache.h>
#include <app_service/service/jobs/SceneCacheJournal.h>
#include <app_service/service/scenedata/CachedPhotoSceneData.h>
#include <app_service/service/scenedata/ISceneData.h>
#include <app_service/service/tasks/ITaskManager.h>
#include <app_service/service/tasks/SequentialTaskGroup.h>
#include <app_service/service/tasks/UploadTask.h>
#include <common_util/Compress.h>
#include <ui_base/dialog/DialogTypes.h>
#include <ui_base/view/ENubeoTaskStatus.h>

#include <QSignalSpy>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>

namespace Kvl::AppDashboard {
namespace {

using Kvl::Services::ApplicationService;
using Kvl::Services::CloudService;
using Kvl::Services::CloudSessionStorage;
using Kvl::Services::ITask;
using Kvl::Services::LidoraWebApiWrapper;
using Kvl::Services::MeshCreationTask;
using Kvl::Services::Test::PhotoSceneServer;
using ScenePtr = std::shared_ptr<Kvl::Data::ISceneData>;

// A signal's emissions as a spy keeps them, but recorded on the main thread:
// the manager emits its sync results from its pool threads, where a
// QSignalSpy would append beside the test's reads. Queued, so an emission
// shows once the event loop has run after it.
class MainThreadSpy : public QObject {
public:
    // The argument types are deduced from the signal. As the connection is queued they have to be
    // known to Qt's meta-type system, and QVariant::fromValue needs the same. With this as the
    // context, the lambda runs in the spy's thread and the connection ends with the spy.
    template<typename Sender, typename... Args>
    MainThreadSpy(Sender* sender, void (Sender::*signal)(Args...))
    {
        connect(
            sender, signal, this,
            [this](Args... arguments) { m_calls.append(QList<QVariant>{QVariant::fromValue(arguments)...}); },
            Qt::QueuedConnection);
    }
    int count() const { return m_calls.size(); }
    // Needs at least one emission; check count() before.
    const QList<QVariant>& first() const { return m_calls.first(); }
    QList<QList<QVariant>>::const_iterator begin() const { return m_calls.cbegin(); }
    QList<QList<QVariant>>::const_iterator end() const { return m_calls.cend(); }

private:
    QList<QList<QVariant>> m_calls;
};

// Checks the condition before the clock, so one that already holds returns true at once. The time
// is looked at only between rounds, so a slow condition or event handler can run past the timeout.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        // Queued signals, and the spies that record them, move only while the main thread handles
        // events. processEvents returns at once when nothing is pending, so the short sleep keeps
        // the loop from spinning.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

// A cloud job made as the creation app makes one: a mesh folder with a
// hidden placeholder as the output, the photos, processing started.
struct CloudJob {
    QString sceneId;
    MeshCreationTask::CreationParameters parameters;
};

// The downloader with the user's answers given by the test.
class AnsweredDownloader : public DashboardTaskDownloader {
public:
    using DashboardTaskDownloader::DashboardTaskDownloader;
    QString folder;
    QString file;
    // Taken from the front, one for each Ask. Once they are used up Ask answers Cancel, so an
    // unexpected question ends the download instead of blocking the test, and its text is found in
    // questions.
    QList<int> answers;
    QStringList questions;
    // Stays empty as long as no file was asked for, which is how a test tells that the question
    // never came.
    QString proposedFile;

protected:
    QString ChooseFolder(const QString&) override { return folder; }
    QString ChooseFile(const QString& proposed) override
    {
        proposedFile = proposed;
        return file;
    }
    int Ask(const QString& message, const QString&, int, const QStringList&, const QStringList&) override
    {
        questions << message;
        return answers.isEmpty() ? Kvl::UiToolkit::EDialogResult_Cancel : answers.takeFirst();
    }
    // Errors join the questions in one list, in the order they came, so a failed assertion can
    // print everything the user would have been told.
    void ShowError(const QString& message, const QString&) override { questions << message; }
};

// A mesh download whose downloaded file vanishes before it is put in place,
// as when the disk fills or the temporary folder is cleared meanwhile.
class VanishingMeshDownload : public Kvl::Services::MeshDownloadTask {
public:
    // Takes the storage from the service's cloud session, so CloudService has to be initialised
    // before such a task is made.
    VanishingMeshDownload(const Target& target, QString temporaryFolder)
        : MeshDownloadTask(std::make_shared<CloudSessionStorage>(CloudService::GetInstance().CloudSession()), target),
          m_temporaryFolder(std::move(temporaryFolder))
    {}

protected:
    EPlacement Place(QString& mesh) const override
    {
        // The folder is emptied by removing it and making it again, so that it still exists as the
        // temporary folder. The real Place then runs and finds its source gone, which puts its own
        // failure path under test and not a made-up result.
        QDir(m_temporaryFolder).removeRecursively();
        QDir().mkpath(m_temporaryFolder);
        return MeshDownloadTask::Place(mesh);
    }

private:
    const QString m_temporaryFolder;
};

class VanishingDownloader : public AnsweredDownloader {
public:
    using AnsweredDownloader::AnsweredDownloader;
    QString temporaryFolder;

protected:
    QSharedPointer<Kvl::Services::MeshDownloadTask>
    NewDownloadTask(Kvl::Services::MeshJobBuilder&, const Kvl::Services::MeshDownloadTask::Target& target) override
    {
        return QSharedPointer<VanishingMeshDownload>::create(target, temporaryFolder);
    }
};

// The temporary folder of the process, for as long as it lives.
class TemporaryFolderOverride {
public:
    // The old value is saved in the initialiser, before the body replaces it. On Unix,
    // QDir::tempPath reads TMPDIR at each call, so temporary files made from here on go to the
    // given folder.
    explicit TemporaryFolderOverride(const QString& folder) : m_old(qgetenv("TMPDIR"))
    {
        qputenv("TMPDIR", folder.toLocal8Bit());
    }
    ~TemporaryFolderOverride() { qputenv("TMPDIR", m_old); }
    TemporaryFolderOverride(const TemporaryFolderOverride&) = delete;
    TemporaryFolderOverride& operator=(const TemporaryFolderOverride&) = delete;

private:
    QByteArray m_old;
};

class NubeoTaskManagerTest : public ::testing::Test {
protected:
    // One server serves the whole suite, so scenes made by one test are still listed in the next.
    // Tests therefore look for their own scene ids instead of expecting the list to hold nothing
    // else.
    static void SetUpTestSuite()
    {
        s_engine = new QTemporaryDir;
        s_server = new PhotoSceneServer;
        QString error;
        ASSERT_TRUE(Kvl::Services::Test::StartOnlineWithStandInEngine(*s_server, *s_engine, error))
            << error.toStdString();
        ASSERT_TRUE(CloudService::GetInstance().Initialize());
    }
    static void TearDownTestSuite()
    {
        // Signs out while the server still exists, then deletes the server before the temporary
        // folder that was given to its engine.
        Kvl::Services::Test::SignOutAndGoBackOffline();
        delete s_server;
        delete s_engine;
    }
    void SetUp() override
    {
        // Signs in for every test, since some tests log the session out to provoke a failing sync.
        ASSERT_TRUE(Kvl::Services::Test::SignInProgramSession(*s_server));
        // Entries left by an earlier test would otherwise be restored as jobs of this one.
        ApplicationService::GetInstance().GetSceneCache().Clear();
    }

    static Kvl::Services::CloudPlatformSession& Session() { return CloudService::GetInstance().CloudSession(); }

    // The photo content decides how the engine treats the job: tests send "photo" for one that
    // finishes on its own, "wait" for one that should still be processing when a sync looks, and
    // "fail" for one that ends in an error.
    CloudJob StartJob(const QString& name, const QByteArray& photoContent)
    {
        const Kvl::Services::Test::SStartedPhotoJob started =
            Kvl::Services::Test::StartPhotoJob(name, photoContent, m_files);
        CloudJob job;
        job.sceneId = started.sceneId;
        EXPECT_FALSE(job.sceneId.isEmpty());
        job.parameters.name = name;
        // The started job has a single folder, which serves both for the photos and for the mesh.
        job.parameters.folderId = started.folderId;
        job.parameters.meshFolderId = started.folderId;
        job.parameters.placeholderFileId = started.placeholderFileId;
        return job;
    }

    // The running task of the cloud scene, once the task manager has it.
    static QSharedPointer<ITask> RunningTaskOf(const QString& sceneId)
    {
        QSharedPointer<ITask> task;
        // A sync takes a job up some time after it was asked for, so the manager is polled with
        // the event loop running. After 20 seconds the result is a null pointer, which callers
        // have to check.
        WaitFor(
            [&] {
                task = ApplicationService::GetInstance().GetTaskManager().GetTaskBySceneId(sceneId);
                return !task.isNull();
            },
            20000);
        return task;
    }

    // Counts instead of stopping at the first match, so that a job taken up twice shows as 2.
    static int RunningTasksOf(const QString& sceneId)
    {
        int count = 0;
        for (const QSharedPointer<ITask>& task : ApplicationService::GetInstance().GetTaskManager().GetRunningTasks())
            count += task->GetSceneData() && task->GetSceneData()->GetId() == sceneId ? 1 : 0;
        return count;
    }

    static QTemporaryDir* s_engine;
    static PhotoSceneServer* s_server;
    QTemporaryDir m_files;
};

QTemporaryDir* NubeoTaskManagerTest::s_engine = nullptr;
PhotoSceneServer* NubeoTaskManagerTest::s_server = nullptr;

TEST_F(NubeoTaskManagerTest, AQuickSyncReportsFinishedScenesAndTakesUpTheProcessedOne)
{
    const CloudJob done = StartJob(QStringLiteral("Done"), "photo");
    LidoraWebApiWrapper client;
    // The first job has to be at its end before the sync starts; otherwise it could be seen as
    // processing and would be taken up like the second.
    ASSERT_EQ(PhotoSceneServer::WaitForEnd(client, done.sceneId, 20000), LidoraWebApiWrapper::EProgressStatus_Done);
    const CloudJob running = StartJob(QStringLiteral("Running"), "wait");

    DashboardNubeoTaskManager* manager = DashboardNubeoTaskManager::GetInstance();
    MainThreadSpy doneScenes(manager, &DashboardNubeoTaskManager::DoneSceneData);
    QSignalSpy inProgress(manager, &DashboardNubeoTaskManager::MeshInProgressTask);
    QSignalSpy completed(manager, &DashboardNubeoTaskManager::SyncTasksCompleted);
    QSignalSpy syncing(manager, &DashboardNubeoTaskManager::SyncingTasks);
    manager->QuickSync();
    // Called at once, with no event handled in between, so that the first sync is still running.
    // SyncingTasks comes out within the call, which is why the count can be checked on the next
    // line without waiting.
    manager->QuickSync();
    EXPECT_EQ(syncing.count(), 1) << "a sync asked for while one runs is dropped";
    ASSERT_TRUE(WaitFor([&] { return completed.count() > 0; }, 30000));
    EXPECT_EQ(completed.count(), 1);

    QStringList doneIds;
    for (const QList<QVariant>& arguments : doneScenes)
        doneIds << arguments.at(0).value<ScenePtr>()->GetId();
    // Looks for the one id because finished scenes of other tests may be reported as well.
    EXPECT_TRUE(doneIds.contains(done.sceneId)) << doneIds.join(' ').toStdString();
    EXPECT_FALSE(doneIds.contains(running.sceneId));

    // The task may be registered before or after the sync completes, so it is waited for
    // separately, and so is the signal that announces it.
    const QSharedPointer<ITask> task = RunningTaskOf(running.sceneId);
    ASSERT_TRUE(task) << "the processed scene was not taken up";
    ASSERT_TRUE(WaitFor([&] { return inProgress.count() > 0; }, 5000));
    EXPECT_EQ(inProgress.last().at(0).value<QSharedPointer<ITask>>(), task);
    EXPECT_FALSE(inProgress.last().at(1).toBool()) << "restored here, not started elsewhere";

    ASSERT_TRUE(WaitFor([&] { return task->GetFuture().isFinished(); }, 60000));
    // The future can be seen as finished while signals queued at its end are still undelivered;
    // they are handled before the results are read.
    QCoreApplication::processEvents();
    EXPECT_FALSE(task->Failed()) << task->ProgressText().toStdString();
    // The restored task has to have filled in the mesh file's id, as a later download starts from
    // it.
    EXPECT_FALSE(task->GetSceneData()->GetCreationParams()->meshFileId.isEmpty());
}

TEST_F(NubeoTaskManagerTest, AJobTheCacheKeptInProcessingIsRestoredAtTheStartOnce)
{
    const CloudJob job = StartJob(QStringLiteral("Kept"), "wait");
    // What the last run of the program kept: the job in processing.
    Kvl::Services::SceneCacheJournal journal(ApplicationService::GetInstance().GetSceneCache(),
                                             QUuid::createUuid().toString(), {}, QImage(), job.parameters);
    ASSERT_TRUE(journal.Record(job.sceneId, job.parameters, Kvl::Services::SceneCache::EStatus_CloudProcessing, 1));

    DashboardNubeoTaskManager* manager = DashboardNubeoTaskManager::GetInstance();
    QSignalSpy completed(manager, &DashboardNubeoTaskManager::SyncTasksCompleted);
    // The restore brings a sync with it, ending in SyncTasksCompleted. The same job thus reaches
    // the manager twice, once from the cache entry recorded above and once from the server's list,
    // and must become one task.
    manager->RestoreFromSceneCache();
    ASSERT_TRUE(WaitFor([&] { return completed.count() > 0; }, 30000));
    const QSharedPointer<ITask> task = RunningTaskOf(job.sceneId);
    ASSERT_TRUE(task);
    // Handles what is still queued before counting, so that a second task on its way would be
    // seen.
    QCoreApplication::processEvents();
    EXPECT_EQ(RunningTasksOf(job.sceneId), 1) << "the sync and the cache restore took the job up twice";

    ASSERT_TRUE(WaitFor([&] { return task->GetFuture().isFinished(); }, 60000));
    QCoreApplication::processEvents();
    EXPECT_FALSE(task->Failed()) << task->ProgressText().toStdString();
    QList<Kvl::Services::SceneCacheItem> items;
    // Opens a second SceneCache on the folder of the index file, so that the status is read from
    // the disk and not from the running cache's memory.
    ASSERT_TRUE(Kvl::Services::SceneCache(
                    QFileInfo(ApplicationService::GetInstance().GetSceneCache().IndexFilePath()).absolutePath())
                    .LoadItems(items));
    bool finished = false;
    for (const Kvl::Services::SceneCacheItem& item : items)
        finished |=
            item.sceneData->GetId() == job.sceneId && item.status == Kvl::Services::SceneCache::EStatus_Finished;
    EXPECT_TRUE(finished) << "the cache does not hold the job as finished";
}

// An upload the last run left unfinished goes on into its folder: only the
// broken transfer of a photo still to send is taken away; the user's own
// file, a photo of the folder the job does not use and the photo already sent
// stay where they are.
TEST_F(NubeoTaskManagerTest, ARestoredUploadLeavesTheUsersOtherFilesInItsFolder)
{
    const QString name = QStringLiteral("Resumed");
    CloudSessionStorage storage(Session());
    QString folder;
    ASSERT_TRUE(storage.FindOrCreateFolder(name, true, folder));
    QTemporaryDir photos;
    QTemporaryDir others;
    // True only if the file opened and every byte was written.
    const auto write = [](const QString& path, const QByteArray& content) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
    };
    const auto upload = [&](const QString& path) {
        QString id;
        // Uses EXPECT because the lambda returns a value, while ASSERT works only in functions
        // that return nothing. After a failure the test goes on with whatever id it has.
        EXPECT_TRUE(storage.Upload(path, folder, QUuid::createUuid(), {}, id)) << path.toStdString();
        return id;
    };
    // Three photos in three states: photo-0 is already in the cloud, photo-1 was cut off while
    // being sent, and photo-2 was not begun.
    QStringList paths;
    for (int i = 0; i < 3; ++i) {
        paths << photos.filePath(QStringLiteral("photo-%1.jpg").arg(i));
        ASSERT_TRUE(write(paths.last(), "photo"));
    }
    const QString sent = upload(paths[0]);
    // Has the name of the second photo but lies in another folder, because its content differs:
    // "ph" has 2 bytes where the whole photo has 5. Uploaded, it looks like a transfer that broke
    // off.
    const QString broken = others.filePath(QStringLiteral("photo-1.jpg"));
    const QString notes = others.filePath(QStringLiteral("notes.txt"));
    const QString unused = others.filePath(QStringLiteral("unused.jpg"));
    ASSERT_TRUE(write(broken, "ph") && write(notes, "the user's notes") && write(unused, "photo"));
    const QString brokenId = upload(broken);
    const QString notesId = upload(notes);
    const QString unusedId = upload(unused);

    auto scene = std::make_shared<Kvl::Services::CachedPhotoSceneData>();
    scene->SetTaskIndependentId(QUuid::createUuid().toString());
    // Only the first photo carries a cloud id, which marks it as sent. The other two have an empty
    // one and are still to send; the job is not told the id of the broken copy.
    scene->AddUploadFile(paths[0], sent, false, true);
    scene->AddUploadFile(paths[1], QString(), false, true);
    scene->AddUploadFile(paths[2], QString(), false, false);
    auto parameters = QSharedPointer<MeshCreationTask::CreationParameters>::create();
    parameters->name = name;
    parameters->folderId = folder;
    scene->AttachCreationParams(parameters);

    DashboardNubeoTaskManager::GetInstance()->SyncUploadTasks({scene});
    // Maps each file's cloud id to its name and size. The id tells whether a file is still the
    // same one, the size whether it is whole: the broken copy reads "photo-1.jpg:2", the new one
    // "photo-1.jpg:5". Folders are left out.
    const auto listing = [&] {
        QMap<QString, QString> files;
        for (const Kvl::Services::FileInfo& item : Session().ListFolderContents(folder, QString()))
            if (!item.isFolder)
                files.insert(item.id, QStringLiteral("%1:%2").arg(item.name).arg(item.size));
        return files;
    };
    ASSERT_TRUE(WaitFor(
        [&] {
            const QStringList files = listing().values();
            // Exactly one whole photo-1 is wanted, so a photo sent twice does not pass; photo-2
            // shows that the upload went on past the broken one.
            return files.count(QStringLiteral("photo-1.jpg:5")) == 1 && files.contains(QStringLiteral("photo-2.jpg:5"));
        },
        30000))
        << "the upload did not go on";
    const QMap<QString, QString> files = listing();
    EXPECT_EQ(files.value(sent), QStringLiteral("photo-0.jpg:5")) << "the photo already sent was not kept";
    // "the user's notes" is 16 bytes long, so the content was not cut either.
    EXPECT_EQ(files.value(notesId), QStringLiteral("notes.txt:16")) << "the user's own file was taken away";
    EXPECT_EQ(files.value(unusedId), QStringLiteral("unused.jpg:5")) << "a photo the job does not use was taken away";
    EXPECT_FALSE(files.contains(brokenId)) << "the broken transfer stayed";
    // The five are the three photos, the notes and the unused photo; a leftover or a second copy
    // would make it more.
    EXPECT_EQ(files.size(), 5);
    // The job's mesh is not this test's: it is cancelled and ends before the next test.
    EXPECT_TRUE(WaitFor(
        [&] {
            bool running = false;
            for (const QSharedPointer<ITask>& task :
                 ApplicationService::GetInstance().GetTaskManager().GetRunningTasks())
                if (task->GetSceneData()
                    && task->GetSceneData()->GetTaskIndependentId() == scene->GetTaskIndependentId()) {
                    running = true;
                    // Repeated in each round, since the group's next task may start only after the
                    // one before it was cancelled. Resume follows the cancel so that a paused task
                    // also goes on and can notice it.
                    task->GetFuture().cancel();
                    task->Resume();
                }
            return !running;
        },
        60000));
}

TEST_F(NubeoTaskManagerTest, AWatcherFollowsAJobFromItsUploadToItsMesh)
{
    auto scene = std::make_shared<Kvl::Services::CachedPhotoSceneData>();
    scene->SetTaskIndependentId(QUuid::createUuid().toString());
    for (int i = 0; i < 4; ++i) {
        QFile file(m_files.filePath(QStringLiteral("w%1.jpg").arg(i)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("photo") > 0);
        scene->AddUploadFile(file.fileName(), QString(), false, true);
    }
    auto parameters = QSharedPointer<MeshCreationTask::CreationParameters>::create();
    parameters->name = QStringLiteral("Watched");
    scene->AttachCreationParams(parameters);

    DashboardNubeoTaskManager* manager = DashboardNubeoTaskManager::GetInstance();
    // Both steps come from the same builder and the same scene, so the file ids the upload obtains
    // are there for the mesh step.
    const QSharedPointer<Kvl::Services::UploadTask> upload = manager->JobBuilder().NewRestoredUpload(scene);
    QString error;
    const QSharedPointer<ITask> mesh = manager->JobBuilder().NewMeshTask(scene, error);
    ASSERT_TRUE(upload && mesh);
    auto group = QSharedPointer<Kvl::Services::SequentialTaskGroup>::create();
    // The order of adding is the order of running: the mesh step needs the photos in the cloud.
    group->AddTask(upload);
    group->AddTask(mesh);

    // The watcher and its spies are set up before the group runs, so that no signal of a fast
    // upload is missed.
    DashboardMeshCreationTaskWatcher watcher(nullptr, scene);
    QSignalSpy uploaded(&watcher, &DashboardMeshCreationTaskWatcher::FileUploaded);
    QSignalSpy uploadDone(&watcher, &DashboardMeshCreationTaskWatcher::UploadComplete);
    QSignalSpy newTasks(&watcher, &DashboardMeshCreationTaskWatcher::NewTaskStarted);
    QSignalSpy stopped(&watcher, &DashboardInProgressTaskWatcher::Stopped);
    Kvl::Services::ITaskManager& tasks = ApplicationService::GetInstance().GetTaskManager();
    // As the list model does: a later task of the watched job is watched next.
    const QMetaObject::Connection follow =
        QObject::connect(&tasks, &Kvl::Services::ITaskManager::TaskStarted, &watcher, [&](QSharedPointer<ITask> task) {
            // Tasks of other jobs may start in the same manager; comparing the groups keeps them
            // away from this watcher.
            if (task->GetGroup() == watcher.TaskGroup())
                watcher.SetTask(task);
        });
    tasks.RunTaskGroup(group);
    // Only the upload is given here. The mesh task reaches the watcher through the connection
    // above once the manager starts it.
    ASSERT_TRUE(watcher.StartWatching(upload));
    ASSERT_TRUE(WaitFor([&] { return stopped.count() > 0; }, 60000));
    QObject::disconnect(follow);

    // One signal for each of the four photos, and one for the upload as a whole.
    EXPECT_EQ(uploaded.count(), 4);
    EXPECT_EQ(uploadDone.count(), 1);
    // The first is the upload given to StartWatching, the second the mesh task set through
    // TaskStarted.
    ASSERT_EQ(newTasks.count(), 2);
    EXPECT_EQ(newTasks.last().at(0).value<QSharedPointer<ITask>>(), mesh);
    // The second argument of Stopped is true when the job did not succeed.
    EXPECT_FALSE(stopped.first().at(1).toBool());
    EXPECT_EQ(watcher.Status(), DashboardInProgressTaskWatcher::EStatus_Completed)
        << mesh->ProgressText().toStdString();
    // The last progress may still be queued when Stopped arrives, so events are handled before the
    // value is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(watcher.ProgressValue(), 100);
    EXPECT_FALSE(scene->GetCreationParams()->meshFileId.isEmpty());
}

// Photos sent without a model: the upload is the whole job, and its end
// stops the watcher as done; the job's written state says so too.
TEST_F(NubeoTaskManagerTest, AnUploadNoMeshTaskFollowsEndsTheWatchedJobAsDone)
{
    auto scene = std::make_shared<Kvl::Services::CachedPhotoSceneData>();
    scene->SetTaskIndependentId(QUuid::createUuid().toString());
    for (int i = 0; i < 3; ++i) {
        QFile file(m_files.filePath(QStringLiteral("alone%1.jpg").arg(i)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("photo") > 0);
        scene->AddUploadFile(file.fileName(), QString(), false, true);
    }
    auto parameters = QSharedPointer<MeshCreationTask::CreationParameters>::create();
    parameters->name = QStringLiteral("Sent alone");
    scene->AttachCreationParams(parameters);

    // A builder of the test's own, apart from the manager's, since nothing here goes through a
    // sync.
    Kvl::Services::MeshJobBuilder builder;
    const QSharedPointer<Kvl::Services::UploadTask> upload = builder.NewRestoredUpload(scene);
    ASSERT_TRUE(upload);
    auto group = QSharedPointer<Kvl::Services::SequentialTaskGroup>::create();
    // The upload is the only task of the group. The watcher must see that no other follows and
    // must stop at its end instead of waiting for a mesh task.
    group->AddTask(upload);
    DashboardMeshCreationTaskWatcher watcher(nullptr, scene);
    QSignalSpy uploadDone(&watcher, &DashboardMeshCreationTaskWatcher::UploadComplete);
    QSignalSpy stopped(&watcher, &DashboardInProgressTaskWatcher::Stopped);
    ApplicationService::GetInstance().GetTaskManager().RunTaskGroup(group);
    ASSERT_TRUE(watcher.StartWatching(upload));
    EXPECT_TRUE(watcher.IsWatching(upload.data()));
    ASSERT_TRUE(WaitFor([&] { return stopped.count() > 0; }, 60000));

    EXPECT_EQ(uploadDone.count(), 1);
    // Not a failure, although no mesh was made: for this job the sent photos are the whole result.
    EXPECT_FALSE(stopped.first().at(1).toBool());
    EXPECT_EQ(watcher.Status(), DashboardInProgressTaskWatcher::EStatus_Completed)
        << upload->ProgressText().toStdString();
    EXPECT_EQ(watcher.ProgressValue(), 100);
    // Checked before it is used, as a task can be without a job state.
    ASSERT_TRUE(upload->JobState());
    EXPECT_EQ(upload->JobState()->State(), Kvl::Services::MeshJobState::EState::eDone);
}

TEST_F(NubeoTaskManagerTest, AFinishedMeshIsDownloadedToTheChosenFileOrUnpackedBesideItsNamesakes)
{
    CloudSessionStorage storage(Session());
    QString folder;
    ASSERT_TRUE(storage.FindOrCreateFolder(QStringLiteral("Meshes"), true, folder));
    const auto upload = [&](const QString& path) {
        QString id;
        EXPECT_TRUE(storage.Upload(path, folder, QUuid::createUuid(), {}, id));
        return id;
    };
    const QString plain = m_files.filePath(QStringLiteral("Mesh.qvm"));
    {
        QFile file(plain);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("mesh bytes") > 0);
    }
    const QString zip = m_files.filePath(QStringLiteral("Mesh.qvm.zip"));
    // The package holds the very file uploaded plain below, so both ways of downloading should
    // bring the same mesh.
    ASSERT_TRUE(Kvl::Utilities::Compress::CompressFiles(zip, {plain}));
    const QString notes = m_files.filePath(QStringLiteral("notes.txt"));
    {
        QFile file(notes);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("no mesh") > 0);
    }
    const QString noMesh = m_files.filePath(QStringLiteral("Empty.zip"));
    ASSERT_TRUE(Kvl::Utilities::Compress::CompressFiles(noMesh, {notes}));

    // Builds a scene with just what a download reads: the project's name, the mesh file's id and
    // whether it is packed. No job has to run for it.
    const auto project = [&](const QString& fileId, bool zipped) {
        auto scene = std::make_shared<Kvl::Services::CachedPhotoSceneData>();
        auto parameters = QSharedPointer<MeshCreationTask::CreationParameters>::create();
        parameters->name = QStringLiteral("Mesh");
        parameters->meshFileId = fileId;
        parameters->meshIsZipped = zipped;
        scene->AttachCreationParams(parameters);
        return scene;
    };
    // Returns true when the download failed or was cancelled, and also when it did not stop within
    // 30 seconds. A false result therefore means that the mesh arrived. The spy is connected
    // before the start so that an early stop is recorded.
    const auto run = [](AnsweredDownloader& downloader) {
        QSignalSpy stopped(&downloader, &DashboardInProgressTaskWatcher::Stopped);
        downloader.Start();
        downloader.StartDownload();
        EXPECT_TRUE(WaitFor([&] { return stopped.count() > 0; }, 30000));
        return stopped.isEmpty() ? true : stopped.first().at(1).toBool();
    };

    QTemporaryDir target;
    const QString plainId = upload(plain);
    {
        AnsweredDownloader downloader(nullptr, project(plainId, false));
        // A plain mesh asks for a file and a packed one for a folder, so each block sets only the
        // answer its download needs.
        downloader.file = QDir(target.path()).filePath(QStringLiteral("Saved.qvm"));
        ASSERT_FALSE(run(downloader)) << downloader.questions.join(QLatin1Char('|')).toStdString();
        QFile file(downloader.OutputFilePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), "mesh bytes");
    }
    {
        // Mesh and Mesh-1 are taken beforehand, so the project named "Mesh" has to be unpacked
        // into Mesh-2, the first free number, leaving the others alone.
        ASSERT_TRUE(QDir(target.path()).mkdir(QStringLiteral("Mesh")));
        ASSERT_TRUE(QDir(target.path()).mkdir(QStringLiteral("Mesh-1")));
        AnsweredDownloader downloader(nullptr, project(upload(zip), true));
        downloader.folder = target.path();
        ASSERT_FALSE(run(downloader));
        EXPECT_EQ(QFileInfo(downloader.OutputFilePath()).absoluteFilePath(),
                  QDir(target.path()).absoluteFilePath(QStringLiteral("Mesh-2/Mesh.qvm")));
        EXPECT_TRUE(QFile::exists(downloader.OutputFilePath()));
    }
    {
        // The package is valid but holds only a text file. The downloader asks what to do, and
        // with no answers prepared it gets Cancel, which ends the download as unsuccessful after
        // exactly one question.
        AnsweredDownloader downloader(nullptr, project(upload(noMesh), true));
        downloader.folder = target.path();
        EXPECT_TRUE(run(downloader)) << "no mesh in the package: the user cancelled the retry";
        ASSERT_EQ(downloader.questions.size(), 1);
        EXPECT_TRUE(downloader.questions.first().startsWith(QStringLiteral("I can't find the 3D mesh file.")));
    }
    {
        // Leaves file empty, as when the user closes the file dialog. Stopped has to come even so,
        // or the row would seem to be downloading for ever.
        AnsweredDownloader downloader(nullptr, project(plainId, false));
        EXPECT_TRUE(run(downloader)) << "no file chosen";
    }
}

// A project's name becomes one name on this computer, whatever it holds.
TEST(DashboardTaskDownloaderNameTest, AProjectNameBecomesOneLocalName)
{
    // Each separator or character unfit for a file name becomes one underscore, so "Bust/Front"
    // turns into "Bust_Front" and "/" into "_". Outer spaces and a trailing dot go: "  Vase. "
    // gives "Vase". Names with nothing usable left, such as "..", become "Mesh", while ".._Escape"
    // may keep its dots because without the slash it no longer leads out of the folder. Letters
    // beyond ASCII stay, and 300 letters are cut to 120.
    const struct {
        QString project;
        QString local;
    } cases[] = {
        {QStringLiteral("Bust"), QStringLiteral("Bust")},
        {QStringLiteral("Bust/Front"), QStringLiteral("Bust_Front")},
        {QStringLiteral("../Escape"), QStringLiteral(".._Escape")},
        {QStringLiteral("/"), QStringLiteral("_")},
        {QStringLiteral(".."), QStringLiteral("Mesh")},
        {QStringLiteral("."), QStringLiteral("Mesh")},
        {QString(), QStringLiteral("Mesh")},
        {QStringLiteral("  Vase. "), QStringLiteral("Vase")},
        {QStringLiteral("a\\b:c*d?e\"f<g>h|i"), QStringLiteral("a_b_c_d_e_f_g_h_i")},
        {QStringLiteral("tab\there"), QStringLiteral("tab_here")},
        {QStringLiteral("Büste"), QStringLiteral("Büste")},
        {QString(300, QLatin1Char('a')), QString(120, QLatin1Char('a'))},
    };
    // EXPECT lets the remaining cases run after a mismatch, and the project's name tells which one
    // it was.
    for (const auto& c : cases)
        EXPECT_EQ(DashboardTaskDownloader::LocalName(c.project), c.local) << c.project.toStdString();
}

// A finished row whose model's file the list does not know yet says so when
// its download is asked for, and asks for no file.
TEST(DashboardTaskDownloaderTest, ADownloadBeforeTheModelIsListedSaysSo)
{
    auto scene = std::make_shared<Kvl::Services::CachedPhotoSceneData>();
    auto parameters = QSharedPointer<MeshCreationTask::CreationParameters>::create();
    parameters->name = QStringLiteral("Bust");
    scene->AttachCreationParams(parameters);
    AnsweredDownloader downloader(nullptr, scene);
    // Would be the answer if a file were asked for; the empty proposedFile below shows that it was
    // not.
    downloader.file = QStringLiteral("/nowhere/Bust.qvm");
    // The refusal is immediate: StartDownload returns false with its message already recorded, so
    // no event loop and no waiting are needed.
    EXPECT_FALSE(downloader.StartDownload());
    EXPECT_TRUE(downloader.proposedFile.isEmpty()) << "a file was asked for";
    ASSERT_EQ(downloader.questions.size(), 1);
    EXPECT_EQ(downloader.questions.first(), QStringLiteral("The model of this project is not listed yet."));
}

// A project named with a slash downloads into the chosen folder under a name
// without it, packed or not; nothing is made outside the chosen folder.
TEST_F(NubeoTaskManagerTest, AProjectNamedWithASlashDownloadsIntoTheChosenFolder)
{
    CloudSessionStorage storage(Session());
    QString folder;
    ASSERT_TRUE(storage.FindOrCreateFolder(QStringLiteral("Slashed"), true, folder));
    const QString plain = m_files.filePath(QStringLiteral("Mesh.qvm"));
    {
        QFile file(plain);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("mesh bytes") > 0);
    }
    const QString zip = m_files.filePath(QStringLiteral("Mesh.qvm.zip"));
    ASSERT_TRUE(Kvl::Utilities::Compress::CompressFiles(zip, {plain}));
    const auto upload = [&](const QString& path) {
        QString id;
        EXPECT_TRUE(storage.Upload(path, folder, QUuid::createUuid(), {}, id));
        return id;
    };
    const auto project = [&](const QString& name, const QString& fileId, bool zipped) {
        auto scene = std::make_shared<Kvl::Services::CachedPhotoSceneData>();
        auto parameters = QSharedPointer<MeshCreationTask::CreationParameters>::create();
        parameters->name = name;
        parameters->meshFileId = fileId;
        parameters->meshIsZipped = zipped;
        scene->AttachCreationParams(parameters);
        return scene;
    };
    // True stands for a failed, cancelled or timed-out download, false for a mesh in place.
    const auto run = [](AnsweredDownloader& downloader) {
        QSignalSpy stopped(&downloader, &DashboardInProgressTaskWatcher::Stopped);
        downloader.Start();
        downloader.StartDownload();
        EXPECT_TRUE(WaitFor([&] { return stopped.count() > 0; }, 30000));
        return stopped.isEmpty() ? true : stopped.first().at(1).toBool();
    };

    QTemporaryDir outer;
    // The chosen folder lies inside another temporary one, so that a name leading upwards would
    // leave its trace in outer, where the listing below finds it.
    const QString target = QDir(outer.path()).filePath(QStringLiteral("target"));
    ASSERT_TRUE(QDir().mkpath(target));
    const QString zipId = upload(zip);
    // The three names become "Bust_Front", ".._Escape" and "Mesh". They differ, so none of them
    // gets a number added.
    for (const QString& name : {QStringLiteral("Bust/Front"), QStringLiteral("../Escape"), QStringLiteral("..")}) {
        AnsweredDownloader downloader(nullptr, project(name, zipId, true));
        downloader.folder = target;
        ASSERT_FALSE(run(downloader)) << name.toStdString() << ": " << downloader.questions.join('|').toStdString();
        EXPECT_EQ(QFileInfo(downloader.OutputFilePath()).absoluteFilePath(),
                  QDir(target).absoluteFilePath(DashboardTaskDownloader::LocalName(name) + QStringLiteral("/Mesh.qvm")))
            << name.toStdString();
        EXPECT_TRUE(QFile::exists(downloader.OutputFilePath()));
    }
    // Checked once after all three downloads: target has to be the only entry beside nothing else.
    EXPECT_EQ(QDir(outer.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"target"})
        << "a download went outside the chosen folder";
    // A slash taken as a path would have made a folder Bust with Front inside it.
    EXPECT_FALSE(QDir(target).exists(QStringLiteral("Bust")));

    // For a plain mesh the name shows only in what the file dialog proposes; the mesh itself goes
    // to the file the test answers with.
    AnsweredDownloader downloader(nullptr, project(QStringLiteral("Bust/Front"), upload(plain), false));
    downloader.file = QDir(target).filePath(QStringLiteral("Saved.qvm"));
    ASSERT_FALSE(run(downloader)) << downloader.questions.join('|').toStdString();
    EXPECT_EQ(QFileInfo(downloader.proposedFile).fileName(), QStringLiteral("Bust_Front"));
    QFile file(downloader.OutputFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "mesh bytes");
}

// The download lies in a folder of its own that goes with the attempt, and the
// file the user chose to replace is replaced only by a whole mesh.
TEST_F(NubeoTaskManagerTest, AFailedSaveKeepsTheUsersFileAndNoAttemptLeavesItsDownloadBehind)
{
    CloudSessionStorage storage(Session());
    QString folder;
    ASSERT_TRUE(storage.FindOrCreateFolder(QStringLiteral("Kept"), true, folder));
    const QString plain = m_files.filePath(QStringLiteral("Kept.qvm"));
    {
        QFile file(plain);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("new mesh") > 0);
    }
    QString id;
    ASSERT_TRUE(storage.Upload(plain, folder, QUuid::createUuid(), {}, id));
    auto scene = std::make_shared<Kvl::Services::CachedPhotoSceneData>();
    auto parameters = QSharedPointer<MeshCreationTask::CreationParameters>::create();
    parameters->name = QStringLiteral("Kept");
    parameters->meshFileId = id;
    scene->AttachCreationParams(parameters);

    QTemporaryDir target;
    QTemporaryDir temporary;
    // Declared after the temporary folder, so that on leaving the test the variable is put back
    // before the folder is removed.
    const TemporaryFolderOverride override(temporary.path());
    // Exists with other content before either download, like a file the user agreed to replace.
    const QString chosen = QDir(target.path()).filePath(QStringLiteral("Mine.qvm"));
    {
        QFile file(chosen);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("the user's mesh") > 0);
    }
    const auto run = [](AnsweredDownloader& downloader) {
        QSignalSpy stopped(&downloader, &DashboardInProgressTaskWatcher::Stopped);
        downloader.Start();
        downloader.StartDownload();
        EXPECT_TRUE(WaitFor([&] { return stopped.count() > 0; }, 30000));
        return stopped.isEmpty() ? true : stopped.first().at(1).toBool();
    };
    {
        // The first attempt loses its downloaded file just before it is put in place. It has to
        // stop as unsuccessful, tell the user, and leave the old content of the chosen file whole.
        VanishingDownloader downloader(nullptr, scene);
        downloader.file = chosen;
        downloader.temporaryFolder = temporary.path();
        EXPECT_TRUE(run(downloader)) << "a mesh that could not be put in place is no download";
        EXPECT_FALSE(downloader.questions.isEmpty()) << "the failure was not told";
        QFile file(chosen);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "the user's file was lost";
        EXPECT_EQ(file.readAll(), "the user's mesh");
    }
    {
        // The same scene and the same target once more with an ordinary downloader: the failure
        // before must not stand in the way, and now the old content is replaced.
        AnsweredDownloader downloader(nullptr, scene);
        downloader.file = chosen;
        ASSERT_FALSE(run(downloader)) << downloader.questions.join(QLatin1Char('|')).toStdString();
        QFile file(chosen);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), "new mesh");
    }
    // Looked at when both downloaders are gone, the failed one and the successful one. Hidden
    // entries count too, so a leftover with a leading dot would also be found.
    EXPECT_TRUE(QDir(temporary.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        << QDir(temporary.path())
               .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
               .join(QLatin1Char(' '))
               .toStdString();
}

// A download of a job the dashboard built moves the job's written state:
// downloading while it runs, done again however it ends, the mesh staying in
// the cloud. The job's scene as a later sync brings it anew, under the same
// cloud id, is the same job; a project the builder never built moves none.
TEST_F(NubeoTaskManagerTest, ADownloadOfAJobTheBuilderBuiltMovesItsWrittenState)
{
    using EState = Kvl::Services::MeshJobState::EState;
    const CloudJob running = StartJob(QStringLiteral("Brought down"), "wait");
    DashboardNubeoTaskManager* manager = DashboardNubeoTaskManager::GetInstance();
    // A sync asked for while another runs is dropped, so one still going from before has to end
    // first or the new job would not be looked for.
    ASSERT_TRUE(WaitFor([&] { return !manager->IsSyncing(); }, 30000));
    manager->QuickSync();
    const QSharedPointer<ITask> task = RunningTaskOf(running.sceneId);
    ASSERT_TRUE(task) << "the processing job was not taken up";
    const auto meshTask = qSharedPointerDynamicCast<MeshCreationTask>(task);
    ASSERT_TRUE(meshTask && meshTask->JobState());
    // Held as a shared pointer so that the checks below can compare identity: a download belongs
    // to the job only if it moves this very object.
    const std::shared_ptr<const Kvl::Services::MeshJobState> state = meshTask->JobState();
    ASSERT_TRUE(WaitFor([&] { return task->GetFuture().isFinished(); }, 60000));
    QCoreApplication::processEvents();
    ASSERT_EQ(state->State(), EState::eDone) << task->ProgressText().toStdString();
    const ScenePtr scene = task->GetSceneData();
    ASSERT_FALSE(scene->GetCreationParams()->meshFileId.isEmpty());

    // The row's download, as the dashboard starts it.
    Kvl::Services::ITaskManager& tasks = ApplicationService::GetInstance().GetTaskManager();
    // The downloader does not hand out its task, so the task is caught as the manager starts it;
    // tasks of other kinds are passed by.
    QSharedPointer<Kvl::Services::DownloadTask> started;
    const QMetaObject::Connection follow =
        QObject::connect(&tasks, &Kvl::Services::ITaskManager::TaskStarted, &tasks, [&](QSharedPointer<ITask> begun) {
            if (const auto download = qSharedPointerDynamicCast<Kvl::Services::DownloadTask>(begun))
                started = download;
        });
    QTemporaryDir target;
    {
        AnsweredDownloader downloader(nullptr, scene);
        // Both answers are set, so the test does not depend on whether the mesh came packed.
        downloader.folder = target.path();
        downloader.file = QDir(target.path()).filePath(QStringLiteral("Brought down.qvm"));
        QSignalSpy stopped(&downloader, &DashboardInProgressTaskWatcher::Stopped);
        downloader.Start();
        downloader.StartDownload();
        ASSERT_TRUE(WaitFor([&] { return stopped.count() > 0; }, 30000));
        EXPECT_FALSE(stopped.first().at(1).toBool()) << downloader.questions.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(QFile::exists(downloader.OutputFilePath()));
    }
    QObject::disconnect(follow);
    ASSERT_TRUE(started);
    // Compares the pointers: an equal state in another object would not do.
    EXPECT_EQ(started->JobState(), state) << "the download does not belong to its job";
    EXPECT_EQ(state->State(), EState::eDone);

    // Shares only the cloud id with the job's own scene, so the builder can find the written state
    // by that id alone.
    auto again = std::make_shared<Kvl::Services::CachedPhotoSceneData>();
    again->SetId(running.sceneId);
    const struct {
        const char* what;
        ScenePtr scene;
        bool goOn;
    } cases[] = {
        {"a download that fails", scene, true},
        {"a download cancelled", scene, false},
        {"the job's scene brought anew", again, true},
    };
    Kvl::Services::MeshJobBuilder& builder = manager->JobBuilder();
    for (const auto& c : cases) {
        // No file with this id exists in the cloud, so none of the three cases can succeed; they
        // differ in how the download comes to its end.
        Kvl::Services::MeshDownloadTask::Target missing;
        missing.fileId = QStringLiteral("no-such-file");
        missing.downloadPath = QDir(target.path()).filePath(QStringLiteral("missing.download"));
        missing.file = QDir(target.path()).filePath(QStringLiteral("missing.qvm"));
        const QSharedPointer<Kvl::Services::MeshDownloadTask> download = builder.NewMeshDownload(c.scene, missing);
        ASSERT_TRUE(download) << c.what;
        EXPECT_EQ(download->JobState(), state) << c.what;
        download->SetLimits({1, 0, 2});
        // Where the job stands while its download waits for the file's size.
        std::atomic<int> during{-1};
        const bool goOn = c.goOn;
        // Called while the download waits between tries, the moment at which the state must read
        // as downloading. Returning true lets it go on until it fails, returning false ends it as
        // cancelled. The flag is copied, but during is a reference, so the task has to be finished
        // before the loop's round ends.
        download->SetPauseFunction([&during, &state, goOn](int) {
            during = int(state->State());
            return goOn;
        });
        tasks.RunTask(download);
        ASSERT_TRUE(WaitFor([&] { return download->GetFuture().isFinished(); }, 30000)) << c.what;
        QCoreApplication::processEvents();
        EXPECT_EQ(during.load(), int(EState::eDownloading)) << c.what;
        // A cancelled download counts as failed too, and neither kind leaves a mesh path.
        EXPECT_TRUE(download->Failed()) << c.what;
        EXPECT_TRUE(download->MeshPath().isEmpty()) << c.what;
        // Back to done and not to failed: the job's mesh is still in the cloud and can be fetched
        // again, which the next round does.
        EXPECT_EQ(state->State(), EState::eDone) << c.what;
    }
    auto stranger = std::make_shared<Kvl::Services::CachedPhotoSceneData>();
    stranger->SetId(QStringLiteral("never-built"));
    // An unknown scene still gets a download task; it just has no job state to move.
    EXPECT_FALSE(builder.NewMeshDownload(stranger, {})->JobState());
}

TEST_F(NubeoTaskManagerTest, TheCloudListShowsTheSyncedProjectsAndFollowsARunningJobToItsEnd)
{
    const CloudJob done = StartJob(QStringLiteral("Listed"), "photo");
    LidoraWebApiWrapper client;
    // Ended before the sync so that this project arrives as a finished row, while the next one has
    // to pass through the rows of running work.
    ASSERT_EQ(PhotoSceneServer::WaitForEnd(client, done.sceneId, 20000), LidoraWebApiWrapper::EProgressStatus_Done);
    const CloudJob running = StartJob(QStringLiteral("Followed"), "wait");

    // Serves as the list's parent with a realistic size; it is never shown.
    QWidget view;
    view.resize(900, 600);
    DashboardNubeoListModel list(&view, ETaskType_Dashboard);
    list.SetCloudSession(&Session());
    list.SetSceneCache(&ApplicationService::GetInstance().GetSceneCache());
    list.SetTaskManager(&ApplicationService::GetInstance().GetTaskManager(), false);
    DashboardNubeoTaskManager* manager = DashboardNubeoTaskManager::GetInstance();
    // Connected only after the session, cache and task manager are set, so that the first signal
    // finds the list complete.
    manager->ConnectList(&list);
    QSignalSpy completed(manager, &DashboardNubeoTaskManager::SyncTasksCompleted);
    // Every distinct picture of the rows' statuses while the job runs.
    QStringList seen;
    const auto look = [&] {
        QString counts;
        // Strings the counts of statuses 0 to 6 together, so index n stands for status n while
        // each count has a single digit. Two finished rows and one of status 4 would show a 1 at
        // index 4. A picture equal to the last one is not kept.
        for (int status = 0; status <= 6; ++status)
            counts += QString::number(list.CountWithStatus(Kvl::UiBase::ENubeoTaskStatus(status)));
        if (seen.isEmpty() || seen.last() != counts)
            seen << counts;
        return counts;
    };
    manager->QuickSync();
    const QSharedPointer<ITask> task = RunningTaskOf(running.sceneId);
    ASSERT_TRUE(task);
    ASSERT_TRUE(WaitFor(
        [&] {
            // Sampling inside the wait catches the passing states: once the task has ended, the
            // row no longer shows that it was in progress.
            look();
            return task->GetFuture().isFinished() && completed.count() > 0;
        },
        60000));
    // Both projects end as finished rows; before, the running job's row showed its work.
    // (Earlier tests' projects of the same server are listed too.)
    const auto inProgress = [](const QString& counts) {
        // Statuses 4, 5 and 6 are the ones taken as work in progress; one row in any of them is
        // enough.
        return counts.at(4) != QLatin1Char('0') || counts.at(5) != QLatin1Char('0') || counts.at(6) != QLatin1Char('0');
    };
    // The rows follow through events that arrive after the task's end, so they get some seconds to
    // settle.
    EXPECT_TRUE(WaitFor([&] { return !inProgress(look()); }, 5000)) << seen.join(' ').toStdString();
    EXPECT_GE(list.CountWithStatus(Kvl::UiBase::ENubeoTaskStatus_Finished), 2) << seen.join(' ').toStdString();
    const bool inProgressShown = std::any_of(seen.cbegin(), seen.cend(), inProgress);
    EXPECT_TRUE(inProgressShown) << seen.join(' ').toStdString();
    // Undoes ConnectList, since the manager outlives this test's list. The null signal and slot
    // stand for every connection between the two.
    QObject::disconnect(manager, nullptr, &list, nullptr);
}

TEST_F(NubeoTaskManagerTest, ASyncThatCannotListTheScenesFailsWithoutCompleting)
{
    // Without a session the scenes cannot be listed. The next test is signed in again by SetUp.
    ASSERT_TRUE(Session().Logout());
    DashboardNubeoTaskManager* manager = DashboardNubeoTaskManager::GetInstance();
    MainThreadSpy failed(manager, &DashboardNubeoTaskManager::SyncTasksFailed);
    QSignalSpy completed(manager, &DashboardNubeoTaskManager::SyncTasksCompleted);
    manager->QuickSync();
    // Both are waited for, because the failure is recorded through a queued connection and may
    // show only after the sync has ended.
    ASSERT_TRUE(WaitFor([&] { return !manager->IsSyncing() && failed.count() > 0; }, 20000));
    // Gives a stray completion the chance to arrive before it is said that there was none.
    QCoreApplication::processEvents();
    EXPECT_EQ(failed.count(), 1);
    EXPECT_EQ(completed.count(), 0) << "listeners would prune their lists by an answer never given";
}

// The three syncs by status: each finished and failed scene reported once by
// its kind, the processing one taken up as a restored task; signed out, each
// sync fails with its reason and none completes.
TEST_F(NubeoTaskManagerTest, TheSyncsByStatusReportEachKindAndTakeUpTheProcessingOne)
{
    const CloudJob done = StartJob(QStringLiteral("Sorted done"), "photo");
    const CloudJob failed = StartJob(QStringLiteral("Sorted failed"), "fail");
    LidoraWebApiWrapper client;
    // Both jobs must have reached their ends before the third starts and the sync looks, so that
    // each scene has one settled status.
    ASSERT_EQ(PhotoSceneServer::WaitForEnd(client, done.sceneId, 20000), LidoraWebApiWrapper::EProgressStatus_Done);
    ASSERT_EQ(PhotoSceneServer::WaitForEnd(client, failed.sceneId, 20000), LidoraWebApiWrapper::EProgressStatus_Error);
    const CloudJob running = StartJob(QStringLiteral("Sorted running"), "wait");

    DashboardNubeoTaskManager* manager = DashboardNubeoTaskManager::GetInstance();
    // A sync still running from before would make SyncAllTasks fall on a busy manager, and its
    // signals would mix with those counted here.
    ASSERT_TRUE(WaitFor([&] { return !manager->IsSyncing(); }, 30000));
    MainThreadSpy doneScenes(manager, &DashboardNubeoTaskManager::DoneSceneData);
    MainThreadSpy failedScenes(manager, &DashboardNubeoTaskManager::FailedSceneData);
    QSignalSpy inProgress(manager, &DashboardNubeoTaskManager::MeshInProgressTask);
    QSignalSpy completed(manager, &DashboardNubeoTaskManager::SyncTasksCompleted);
    QSignalSpy syncing(manager, &DashboardNubeoTaskManager::SyncingTasks);
    manager->SyncAllTasks();
    EXPECT_TRUE(manager->IsSyncing());
    // Announced once for the three syncs together, and already within the call.
    EXPECT_EQ(syncing.count(), 1);
    ASSERT_TRUE(WaitFor([&] { return !manager->IsSyncing() && completed.count() > 0; }, 30000));
    // Success is signalled once as well, when all three are through; failures below are signalled
    // one by one.
    EXPECT_EQ(completed.count(), 1);
    const auto idsOf = [](const MainThreadSpy& spy) {
        QStringList ids;
        for (const QList<QVariant>& arguments : spy)
            ids << arguments.at(0).value<ScenePtr>()->GetId();
        return ids;
    };
    // Counts instead of only looking: a scene that more than one of the syncs reported would show
    // as 2.
    EXPECT_EQ(idsOf(doneScenes).count(done.sceneId), 1) << idsOf(doneScenes).join(' ').toStdString();
    EXPECT_FALSE(idsOf(doneScenes).contains(failed.sceneId));
    EXPECT_FALSE(idsOf(doneScenes).contains(running.sceneId));
    // Compares the whole list, so any other failed scene on the server would break it; this is the
    // test that sends "fail".
    EXPECT_EQ(idsOf(failedScenes), QStringList{failed.sceneId});
    const QSharedPointer<ITask> task = RunningTaskOf(running.sceneId);
    ASSERT_TRUE(task) << "the processing scene was not taken up";
    ASSERT_TRUE(WaitFor([&] { return inProgress.count() > 0; }, 5000));
    EXPECT_EQ(inProgress.last().at(0).value<QSharedPointer<ITask>>(), task);
    EXPECT_FALSE(inProgress.last().at(1).toBool()) << "restored here, not started elsewhere";
    // The job is followed to its end before signing out, so that it does not lose its session
    // halfway.
    ASSERT_TRUE(WaitFor([&] { return task->GetFuture().isFinished(); }, 60000));
    QCoreApplication::processEvents();

    ASSERT_TRUE(Session().Logout());
    MainThreadSpy refused(manager, &DashboardNubeoTaskManager::SyncTasksFailed);
    // Drops the completion of the successful run, so that the check for 0 below speaks of the
    // signed-out one alone.
    completed.clear();
    manager->SyncAllTasks();
    // Each of the three syncs fails on its own, hence three signals. Waiting for exactly 3 and
    // counting again after handling events also finds a fourth.
    ASSERT_TRUE(WaitFor([&] { return !manager->IsSyncing() && refused.count() == 3; }, 20000));
    QCoreApplication::processEvents();
    EXPECT_EQ(refused.count(), 3);
    EXPECT_EQ(refused.first().at(0).toString(), QStringLiteral("unknown error"));
    EXPECT_EQ(completed.count(), 0);
}

} // namespace
} // namespace Kvl::AppDashboard
