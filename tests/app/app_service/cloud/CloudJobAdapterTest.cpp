// A cloud job through the real clients against the development server: the
// photos uploaded to the storage, the photo-to-mesh job run by a stand-in
// engine, the mesh downloaded; a job whose process was killed while the
// service processed it, resumed from the scene cache by the next process;
// uploads through refusals and cut connections, and past the quota; and a
// download whose process was killed halfway.
#include "PhotoSceneServerFixture.h"
#include "ProgramSessionSupport.h"
#include "StandInEngine.h"

#include <Kvl/Platform/Connectivity.h>
#include <Mavix/Core/Dispatch.h>
#include <Mavix/IO/MeshIOService.h>
#include <app_service/service/ApplicationService.h>
#include <app_service/service/cloud/CloudPhotoSceneService.h>
#include <app_service/service/cloud/CloudPlatformSession.h>
#include <app_service/service/cloud/CloudService.h>
#include <app_service/service/cloud/CloudSessionStorage.h>
#include <app_service/service/jobs/MeshJobState.h>
#include <app_service/service/jobs/PhotoToMeshTask.h>
#include <app_service/service/jobs/ScanToMeshTask.h>
#include <app_service/service/jobs/SceneCache.h>
#include <app_service/service/jobs/SceneCacheJournal.h>
#include <app_service/service/scenedata/CachedPhotoSceneData.h>
#include <app_service/service/scenedata/CachedSceneData.h>
#include <app_service/service/tasks/DownloadTask.h>
#include <app_service/service/tasks/ITaskManager.h>
#include <app_service/service/tasks/IUploadFileList.h>
#include <app_service/service/tasks/SequentialTaskGroup.h>
#include <app_service/service/tasks/UploadTask.h>
#include <common_util/Compress.h>

#include <QDirIterator>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>

namespace Kvl::Services::Test {
namespace {

// The mesh package that finished photo jobs are expected to deliver. The tests compare the
// downloaded bytes with it, so a cut or altered mesh is noticed.
const QByteArray& kPackage = StandInPackage();
// The child's environment: what it needs to reach the server and where its cache is.
const char* const kChildCache = "KVL_TEST_JOB_CHILD_CACHE";
// The folder is handed over, not the file names: the child lists its *.jpg files itself, so the
// photos must be written before the child starts.
const char* const kChildPhotos = "KVL_TEST_JOB_CHILD_PHOTOS";
const char* const kChildServer = "KVL_TEST_JOB_CHILD_SERVER";
const char* const kChildCertificate = "KVL_TEST_JOB_CHILD_CERTIFICATE";
const char* const kChildEmail = "KVL_TEST_JOB_CHILD_EMAIL";
const char* const kChildPassword = "KVL_TEST_JOB_CHILD_PASSWORD";
// Set just for a limit above zero. When it is absent the child reads 0 and keeps the default
// number of parallel uploads.
const char* const kChildUploadLimit = "KVL_TEST_JOB_CHILD_UPLOAD_LIMIT";
const char* const kChildJobName = "KVL_TEST_JOB_CHILD_NAME";
// Also the switch of the download child: without it that test skips itself in a normal run.
// kChildCache and kChildSignInOnly do the same for the other two children.
const char* const kChildDownloadId = "KVL_TEST_JOB_CHILD_DOWNLOAD_ID";
const char* const kChildDownloadPath = "KVL_TEST_JOB_CHILD_DOWNLOAD_PATH";
const char* const kChildSignInOnly = "KVL_TEST_JOB_CHILD_SIGN_IN_ONLY";

// The one session of the CloudService singleton. Each CloudSessionStorage made in these tests
// wraps it, so a logout or a sign-in as another user affects them all at once.
CloudPlatformSession& Session()
{
    return CloudService::GetInstance().CloudSession();
}

// Signs in twice over: first the web services, which check the password, then the cloud session.
// The second step is skipped when the first fails. The session must have been initialized before.
bool SignIn(const QString& email, const QString& password)
{
    // A sign-out revokes its token in the background; it ends before the next sign-in.
    Mavix::Core::Testing::waitForIdle(Mavix::Core::eQoSUserInitiated, 10000);
    // Drained after the background work is idle, so that anything this work posted to the main
    // queue is run too and does not fall into the new sign-in.
    Mavix::Core::Testing::drainMainQueue(5000);
    std::wstring errorText;
    return WebServicesManager::GetInstance().LoginWithPassword(email.toStdWString(), password.toStdWString(), errorText)
           && Session().Login(false);
}

// Writes photo0.jpg, photo1.jpg and so on, with the index appended to the content, so that no two
// photos are equal. The leading text matters to the job: "fail" is used where the job must be
// rejected and "wait" where it must be caught while processed. A file that cannot be written is
// missing from the returned list.
QStringList WritePhotos(const QString& folder, int count, const QByteArray& content)
{
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        QFile file(QDir(folder).filePath(QStringLiteral("photo%1.jpg").arg(i)));
        if (file.open(QIODevice::WriteOnly) && file.write(content + QByteArray::number(i)) > 0)
            paths << file.fileName();
    }
    return paths;
}

// Builds a job that has not been sent: the photos have no file ids and the scene has no id. The
// fresh UUID is the key under which the journal keeps the job in the scene cache, so two jobs of
// the same name stay apart. An empty photo list is allowed and gives a scene that can be tied to
// an existing id on the service.
std::shared_ptr<CachedPhotoSceneData> PhotoJob(const QStringList& photos, const QString& name)
{
    auto scene = std::make_shared<CachedPhotoSceneData>();
    scene->SetTaskIndependentId(QUuid::createUuid().toString());
    for (const QString& photo : photos)
        scene->AddUploadFile(photo, QString(), false, true);
    auto parameters = QSharedPointer<MeshCreationTask::CreationParameters>::create();
    parameters->name = name;
    parameters->meshInSubfolder = true;
    scene->AttachCreationParams(parameters);
    return scene;
}

// Short pauses: the server answers at once, the engine takes seconds.
MeshCreationTask::Limits QuickLimits()
{
    // A factor of 1 and pauses of 200 ms keep the polling quick. The limits on the number of polls
    // stay at their defaults; tests that depend on them set them on the returned copy.
    MeshCreationTask::Limits limits;
    limits.sceneRetryPauseMs = 200;
    limits.minimumPollPauseMs = 200;
    limits.pollPauseFactor = 1;
    limits.failedPollPauseMs = 200;
    limits.meshPollPauseMs = 200;
    return limits;
}

bool ShortPause(int ms)
{
    // Bounds the pause at both ends: 5000 becomes 200, and 0 or a negative number becomes 1. The
    // lower bound is needed because a negative int cast to unsigned long would sleep practically
    // for ever.
    QThread::msleep(static_cast<unsigned long>(qBound(1, ms, 200)));
    return true;
}

// Makes a mesh job ready to run, with quick limits and short pauses. The journal may be null, for
// jobs whose progress need not reach a scene cache. What the job does first depends on the scene:
// one that already has an id is polled, and no new scene is made.
QSharedPointer<PhotoToMeshTask> MeshTask(std::shared_ptr<Kvl::Data::ISceneData> scene,
                                         std::shared_ptr<IMeshJobJournal> journal)
{
    auto storage = std::make_shared<CloudSessionStorage>(Session());
    auto task = QSharedPointer<PhotoToMeshTask>::create(std::make_shared<CloudPhotoSceneService>(), storage,
                                                        std::move(journal));
    task->SetSceneData(std::move(scene));
    task->SetLimits(QuickLimits());
    task->SetPauseFunction(&ShortPause);
    return task;
}

// The upload of the job's photos, then its mesh job, as one group.
QSharedPointer<SequentialTaskGroup> JobGroup(std::shared_ptr<CachedPhotoSceneData> scene,
                                             std::shared_ptr<SceneCacheJournal> journal,
                                             QSharedPointer<ITask>* meshTask = nullptr,
                                             QSharedPointer<UploadTask>* uploadTask = nullptr)
{
    // The upload and the mesh job share the journal and the scene. The file ids that the upload
    // confirms are thus there for the mesh job, and both write to the same cache entry.
    auto upload = QSharedPointer<UploadTask>::create(std::make_shared<CloudSessionStorage>(Session()), journal);
    QStringList photos;
    for (const Kvl::Data::UploadFile& file : scene->GetUploadFiles())
        photos << file.filePath;
    upload->AddSourceUrls(photos);
    upload->SetSourceSceneData(scene);
    // The destination is the bare job name, which parses as a relative address. The folder of the
    // photos is named after the job.
    upload->SetDestinationFolderUrl(QUrl(scene->GetCreationParams()->name));
    upload->SetPauseFunction(&ShortPause);
    auto group = QSharedPointer<SequentialTaskGroup>::create();
    // The order in the group is the order of the work: the mesh job needs the file ids from the
    // upload and is not started when the upload fails.
    group->AddTask(upload);
    const QSharedPointer<PhotoToMeshTask> mesh = MeshTask(scene, journal);
    group->AddTask(mesh);
    // One written state for the job's two tasks.
    auto state = std::make_shared<Kvl::Services::MeshJobState>();
    upload->SetJobState(state, true);
    mesh->SetJobState(state);
    // Optional outputs for callers that look at the single tasks afterwards. The group itself is
    // all that is needed to run the job.
    if (meshTask)
        *meshTask = mesh;
    if (uploadTask)
        *uploadTask = upload;
    return group;
}

// Waits without blocking the event loop, which the tasks need to deliver results to this thread; a
// plain wait on a future could hold them up. The condition runs on the calling thread, is tested
// before the clock, and so returns true at once if it already holds. The timeout is noticed
// between two rounds and may be passed by a little.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

// Downloads the file through the download task; its bytes, or null.
QByteArray DownloadedFile(const QString& fileId, const QString& path)
{
    auto task = QSharedPointer<DownloadTask>::create(std::make_shared<CloudSessionStorage>(Session()));
    task->SaveAs({{fileId, path}});
    const QFuture<QVariant> future = ApplicationService::GetInstance().GetTaskManager().RunTask(task);
    // The result is null on a timeout, on a failed task, or unless there is exactly one result.
    // Callers compare with the expected bytes, so each of these shows up as a mismatch.
    if (!WaitFor([&] { return future.isFinished(); }, 20000) || future.resultCount() != 1 || task->Failed())
        return {};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs whole cloud jobs against one server that all tests of the suite share. What a test stores
// on the server stays there for the next ones, so the tests use job and folder names of their own.
// Local files live in m_files, which is new for each test. Faults and canned answers are given to
// the server as start arguments, which is why tests that use them restart it and restart it again
// plain at their end.
class CloudJobAdapterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_engine = new QTemporaryDir;
        s_server = new PhotoSceneServer;
        QString error;
        // The engine folder has to exist before the server starts, since the server is pointed to
        // it. The session is initialized once here; signing in is left to SetUp.
        ASSERT_TRUE(StartOnlineWithStandInEngine(*s_server, *s_engine, error)) << error.toStdString();
        ASSERT_TRUE(Session().Initialize());
    }
    static void TearDownTestSuite()
    {
        // Signs out while the server is still there to answer, then removes the server before the
        // engine folder it works with.
        SignOutAndGoBackOffline();
        delete s_server;
        delete s_engine;
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_files.isValid());
        // Signs in before each test and not once for the suite, because some tests end signed out
        // or switch to another account.
        ASSERT_TRUE(SignIn(s_server->server.account.email, s_server->server.account.password));
    }

    // A process of this test program that runs a job on the photos of
    // m_files, with the scene cache in `cacheFolder`, until it is killed.
    bool StartChild(QProcess& child, const QString& cacheFolder, const QString& jobName, int uploadLimit = 0)
    {
        QProcessEnvironment environment = ChildEnvironment();
        environment.insert(kChildCache, cacheFolder);
        environment.insert(kChildPhotos, m_files.path());
        environment.insert(kChildJobName, jobName);
        // Left out at zero, so that the child uploads with the default parallel limit.
        if (uploadLimit > 0)
            environment.insert(kChildUploadLimit, QString::number(uploadLimit));
        // The filter must match the name of the child test exactly. With another name the child
        // would run no test, and the parent would wait for a job that does not start.
        return StartChildTest(child, environment, QStringLiteral("CloudJobChild.RunsAJobUntilKilled"));
    }

    // A process of this test program that downloads the file to `path` until it is killed.
    static bool StartDownloadChild(QProcess& child, const QString& fileId, const QString& path)
    {
        QProcessEnvironment environment = ChildEnvironment();
        environment.insert(kChildDownloadId, fileId);
        environment.insert(kChildDownloadPath, path);
        return StartChildTest(child, environment, QStringLiteral("CloudJobChild.DownloadsUntilKilled"));
    }

    // Starts from the environment of this process, so the child finds its libraries as the parent
    // did, and adds what it needs to reach and trust the server and to sign in. The callers add
    // the variable that switches their child test on.
    static QProcessEnvironment ChildEnvironment()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(kChildServer, s_server->server.BaseUrl());
        environment.insert(kChildCertificate, s_server->server.CertificatePath());
        environment.insert(kChildEmail, s_server->server.account.email);
        environment.insert(kChildPassword, s_server->server.account.password);
        return environment;
    }

    static bool StartChildTest(QProcess& child, const QProcessEnvironment& environment, const QString& test)
    {
        child.setProcessEnvironment(environment);
        // Error output goes straight to the console of the parent, while standard output is kept
        // in the QProcess, where a failed check can read it.
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + test});
        // True means that the process runs, not that it has signed in or begun its work. Callers
        // have to watch the cache folder or the destination for that.
        return child.waitForStarted(10000);
    }

    // The same server again on its port and data, with `arguments` added
    // (faults); the storage's sessions do not survive it, so the user signs in again.
    static bool RestartServer(const QStringList& arguments, QString& error)
    {
        // The port is read before the server stops and passed to the new start, since the clients
        // keep using the same address. The logout comes before the stop, while the server can
        // still be told.
        const QString port = QString::number(s_server->server.Port());
        Session().Logout();
        s_server->server.Stop();
        // The sign-in is tried only once the server is up. If the sign-in fails, the result is
        // false but the error text is not set by it.
        return s_server->Start(
                   QStringList{QStringLiteral("--engine-dir"), s_engine->path(), QStringLiteral("--port"), port}
                       + arguments,
                   error)
               && SignIn(s_server->server.account.email, s_server->server.account.password);
    }

    static QTemporaryDir* s_engine;
    static PhotoSceneServer* s_server;
    // A new folder for each test, removed with the fixture object. Server and engine folder are
    // static because they outlast the single tests.
    QTemporaryDir m_files;
};

QTemporaryDir* CloudJobAdapterTest::s_engine = nullptr;
PhotoSceneServer* CloudJobAdapterTest::s_server = nullptr;

TEST_F(CloudJobAdapterTest, PhotosGoUpTheMeshIsMadeAndComesDown)
{
    QTemporaryDir cacheFolder;
    SceneCache cache(cacheFolder.path());
    auto scene = PhotoJob(WritePhotos(m_files.path(), 6, "photo"), QStringLiteral("Vase"));
    // The journal writes the progress of the job into the cache under the scene's independent id.
    // The same id leads to the entry read back at the end of the test.
    auto journal =
        std::make_shared<SceneCacheJournal>(cache, scene->GetTaskIndependentId(), scene->GetUploadFiles(), QImage());
    ITaskManager& manager = ApplicationService::GetInstance().GetTaskManager();
    QSharedPointer<ITask> meshTask;
    const QSharedPointer<SequentialTaskGroup> group = JobGroup(scene, journal, &meshTask);
    manager.RunTaskGroup(group);
    ASSERT_TRUE(
        WaitFor([&] { return meshTask->GetFuture().isFinished() && manager.GetRunningTaskCount() == 0; }, 60000));
    // What the job confirmed reaches the scene on this thread.
    QCoreApplication::processEvents();
    ASSERT_FALSE(meshTask->Failed()) << meshTask->ProgressText().toStdString();
    // A mesh job has one result, a number: 0 for success, otherwise an error code. The rejected
    // and canceled jobs below are judged by the same value.
    EXPECT_EQ(meshTask->GetFuture().resultAt(0).toInt(), 0);

    for (const Kvl::Data::UploadFile& file : scene->GetUploadFiles())
        EXPECT_FALSE(file.fileId.isEmpty()) << file.filePath.toStdString();
    const QString meshFileId = scene->GetCreationParams()->meshFileId;
    ASSERT_FALSE(meshFileId.isEmpty());
    EXPECT_EQ(scene->GetCreationParams()->meshFileSize, kPackage.size());
    // The size kept in the creation parameters and the downloaded bytes are checked separately:
    // the first comes from what the job noted, the second from the storage.
    EXPECT_EQ(DownloadedFile(meshFileId, m_files.filePath(QStringLiteral("down/Vase.qvm"))), kPackage);
    const auto mesh = qSharedPointerDynamicCast<Kvl::Services::MeshCreationTask>(meshTask);
    ASSERT_TRUE(mesh && mesh->JobState());
    EXPECT_EQ(mesh->JobState()->State(), Kvl::Services::MeshJobState::EState::eDone);

    QList<SceneCacheItem> items;
    // Read through a second SceneCache on the same folder, so the check sees what was written to
    // the disk and not what the first object remembers.
    ASSERT_TRUE(SceneCache(cacheFolder.path()).LoadItems(items));
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.first().status, SceneCache::EStatus_Finished);
}

// A second job of the same name makes its mesh in the same folder: its mesh
// replaces the first one's, under a new file.
TEST_F(CloudJobAdapterTest, ASecondJobOfTheSameNameReplacesTheFirstOnesMesh)
{
    QTemporaryDir cacheFolder;
    SceneCache cache(cacheFolder.path());
    ITaskManager& manager = ApplicationService::GetInstance().GetTaskManager();
    QStringList meshFileIds;
    for (int round = 0; round < 2; ++round) {
        // The photos of each round have their own folder, which is removed at the end of the
        // round. The job name stays "Twice", so the two jobs meet on the server and not on the
        // local disk.
        QTemporaryDir photos;
        auto scene = PhotoJob(WritePhotos(photos.path(), 4, "photo"), QStringLiteral("Twice"));
        auto journal = std::make_shared<SceneCacheJournal>(cache, scene->GetTaskIndependentId(),
                                                           scene->GetUploadFiles(), QImage());
        QSharedPointer<ITask> meshTask;
        QSharedPointer<UploadTask> upload;
        const QSharedPointer<SequentialTaskGroup> group = JobGroup(scene, journal, &meshTask, &upload);
        // Both jobs in the one folder, as from a cloud folder chosen on the photo page.
        upload->SetRenameExistingDestinationFolder(false);
        manager.RunTaskGroup(group);
        ASSERT_TRUE(
            WaitFor([&] { return meshTask->GetFuture().isFinished() && manager.GetRunningTaskCount() == 0; }, 60000));
        QCoreApplication::processEvents();
        ASSERT_FALSE(meshTask->Failed()) << "round " << round << ": " << meshTask->ProgressText().toStdString();
        meshFileIds << scene->GetCreationParams()->meshFileId;
        ASSERT_FALSE(meshFileIds.last().isEmpty());
        EXPECT_EQ(DownloadedFile(meshFileIds.last(), m_files.filePath(QStringLiteral("down%1.qvm").arg(round))),
                  kPackage);
    }
    // The bytes cannot tell the two meshes apart, because both rounds download the same package.
    // Only the file ids show that the second job waited for its own mesh.
    EXPECT_NE(meshFileIds[0], meshFileIds[1]) << "the second job took the first one's mesh for its own";
}

TEST_F(CloudJobAdapterTest, AJobKilledWhileProcessedIsFinishedByTheNextProcess)
{
    QTemporaryDir cacheFolder;
    WritePhotos(m_files.path(), 4, "wait");
    QProcess child;
    ASSERT_TRUE(StartChild(child, cacheFolder.path(), QStringLiteral("Resumed")));

    // Killed once the cache holds the scene the service processes.
    SceneCacheItem kept;
    const bool processing = WaitFor(
        [&] {
            // Ends the wait in two cases: the cache shows the scene in processing, or the child
            // has ended by itself. A cache that cannot be read yet, or is still empty, just means
            // another round while the child runs.
            QList<SceneCacheItem> items;
            if (child.state() != QProcess::Running || !SceneCache(cacheFolder.path()).LoadItems(items)
                || items.isEmpty())
                return child.state() != QProcess::Running;
            kept = items.first();
            // Both conditions are needed: the status says that the service has the job, and the
            // scene id is what the next process needs to poll it. Without the id the resumed job
            // would have to make a new scene.
            return kept.status == SceneCache::EStatus_CloudProcessing && !kept.sceneData->GetId().isEmpty();
        },
        60000);
    child.kill();
    // Waits until the process is really gone, so that it writes nothing more to the cache while
    // this one takes the job over.
    child.waitForFinished(10000);
    ASSERT_TRUE(processing && kept.sceneData) << "the child never reached the processing";
    // The wait also succeeds when the child ends early, so the status is checked again here. The
    // output of the child then says what went wrong.
    ASSERT_EQ(kept.status, SceneCache::EStatus_CloudProcessing) << child.readAllStandardOutput().toStdString();
    const QString sceneId = kept.sceneData->GetId();

    // The next start: the job as the cache kept it.
    SceneCache cache(cacheFolder.path());
    QList<SceneCacheItem> items;
    ASSERT_TRUE(cache.LoadItems(items));
    ASSERT_EQ(items.size(), 1);
    const std::shared_ptr<Kvl::Data::ISceneData> scene = items.first().sceneData;
    ASSERT_EQ(scene->GetId(), sceneId);
    // The upload list is empty because the photos are already on the server. The creation
    // parameters come from the cached scene, so the journal goes on with the name and folders of
    // the killed job.
    auto journal = std::make_shared<SceneCacheJournal>(
        cache, scene->GetTaskIndependentId(), QList<Kvl::Data::UploadFile>(), QImage(), *scene->GetCreationParams());
    // Just the mesh job, without an upload task: the scene has its id, so the task starts by
    // asking for the progress.
    const QSharedPointer<PhotoToMeshTask> task = MeshTask(scene, journal);
    ITaskManager& manager = ApplicationService::GetInstance().GetTaskManager();
    const QFuture<QVariant> future = manager.RunTask(task);
    ASSERT_TRUE(WaitFor([&] { return future.isFinished() && manager.GetRunningTaskCount() == 0; }, 60000));
    QCoreApplication::processEvents();
    ASSERT_FALSE(task->Failed()) << task->ProgressText().toStdString();
    EXPECT_EQ(scene->GetId(), sceneId) << "the scene the service held was polled, not made again";
    const QString meshFileId = scene->GetCreationParams()->meshFileId;
    ASSERT_FALSE(meshFileId.isEmpty());
    EXPECT_EQ(DownloadedFile(meshFileId, m_files.filePath(QStringLiteral("down/Resumed.qvm"))), kPackage);
    items.clear();
    ASSERT_TRUE(SceneCache(cacheFolder.path()).LoadItems(items));
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.first().status, SceneCache::EStatus_Finished);
}

int ConfirmedUploads(const SceneCacheItem& item)
{
    // The cast goes across from the scene interface to the upload list. It gives null for a scene
    // without such a list and also for an empty pointer, and both count as no confirmed photo. A
    // photo is confirmed once its file id is known.
    const auto* uploads = dynamic_cast<const Kvl::Data::IUploadFileList*>(item.sceneData.get());
    if (!uploads)
        return 0;
    int confirmed = 0;
    for (const Kvl::Data::UploadFile& file : uploads->GetUploadFiles())
        confirmed += file.fileId.isEmpty() ? 0 : 1;
    return confirmed;
}

// Many small photos sent one at a time: the kill falls between two of them.
TEST_F(CloudJobAdapterTest, AJobKilledWhileUploadingSendsNoPhotoTwiceAndFinishes)
{
    // 60 photos of 96 KiB, sent one at a time by the child, take long enough for the kill to fall
    // between the first confirmed photo and the last one.
    constexpr int kPhotos = 60;
    QTemporaryDir cacheFolder;
    WritePhotos(m_files.path(), kPhotos, QByteArray(96 * 1024, 'u'));
    QProcess child;
    ASSERT_TRUE(StartChild(child, cacheFolder.path(), QStringLiteral("Uploaded"), 1));
    int confirmedAtKill = 0;
    WaitFor(
        [&] {
            QList<SceneCacheItem> items;
            if (child.state() != QProcess::Running)
                return true;
            if (!SceneCache(cacheFolder.path()).LoadItems(items) || items.isEmpty())
                return false;
            confirmedAtKill = ConfirmedUploads(items.first());
            // Stops at the first photo seen as confirmed. The child may confirm a few more before
            // the kill reaches it; the number is used just to show that the upload had begun and
            // had not ended.
            return confirmedAtKill > 0;
        },
        60000);
    child.kill();
    child.waitForFinished(10000);
    ASSERT_GT(confirmedAtKill, 0) << "the child never confirmed a photo";
    ASSERT_LT(confirmedAtKill, kPhotos) << "the child sent every photo before the kill";

    // The next start takes the job up as the dashboard does: the photos
    // confirmed stay, the others are sent (or found in the folder).
    SceneCache cache(cacheFolder.path());
    QList<SceneCacheItem> items;
    ASSERT_TRUE(cache.LoadItems(items));
    ASSERT_EQ(items.size(), 1);
    const std::shared_ptr<Kvl::Data::ISceneData> scene = items.first().sceneData;
    const auto* uploads = dynamic_cast<const Kvl::Data::IUploadFileList*>(scene.get());
    ASSERT_TRUE(uploads && scene->GetCreationParams());
    QStringList paths;
    QList<int> pending;
    for (const Kvl::Data::UploadFile& file : uploads->GetUploadFiles()) {
        // The index is taken before the path is appended, so it is the place this file gets in the
        // list. If the first two of five photos are confirmed, pending becomes 2, 3, 4.
        if (file.fileId.isEmpty())
            pending << paths.size();
        paths << file.filePath;
    }
    auto journal = std::make_shared<SceneCacheJournal>(cache, scene->GetTaskIndependentId(), uploads->GetUploadFiles(),
                                                       QImage(), *scene->GetCreationParams());
    auto upload = QSharedPointer<UploadTask>::create(std::make_shared<CloudSessionStorage>(Session()), journal);
    // The whole list is passed along with the indexes still to send. Passing just the open photos
    // would shift the indexes, and results would be noted for the wrong files of the scene.
    upload->AddSourceUrls(paths, pending);
    upload->SetSourceSceneData(scene);
    upload->SetDestinationFolderUrl(QUrl(scene->GetCreationParams()->name));
    // The folder exists already from the killed run. With renaming on, the rest of the photos
    // would go to a new folder beside it, and the count below would fail.
    upload->SetRenameExistingDestinationFolder(false);
    upload->SetPauseFunction(&ShortPause);
    auto group = QSharedPointer<SequentialTaskGroup>::create();
    group->AddTask(upload);
    const QSharedPointer<PhotoToMeshTask> mesh = MeshTask(scene, journal);
    group->AddTask(mesh);
    ITaskManager& manager = ApplicationService::GetInstance().GetTaskManager();
    manager.RunTaskGroup(group);
    ASSERT_TRUE(WaitFor([&] { return mesh->GetFuture().isFinished() && manager.GetRunningTaskCount() == 0; }, 90000));
    QCoreApplication::processEvents();
    ASSERT_FALSE(upload->Failed()) << upload->ProgressText().toStdString();
    ASSERT_FALSE(mesh->Failed()) << mesh->ProgressText().toStdString();

    QStringList names;
    // Counts photos only: folders are passed over, and so is a file with another ending, such as
    // the mesh.
    for (const FileInfo& file : Session().ListFolderContents(upload->DestinationFolderId(), QString()))
        if (!file.isFolder && file.name.endsWith(QLatin1String(".jpg")))
            names << file.name;
    EXPECT_EQ(names.size(), kPhotos) << "each photo is in the folder once";
    // The first count alone could be met by one photo stored twice and another one missing.
    // Removing duplicate names and still having 60 rules that out.
    names.removeDuplicates();
    EXPECT_EQ(names.size(), kPhotos);
    const QString meshFileId = scene->GetCreationParams()->meshFileId;
    ASSERT_FALSE(meshFileId.isEmpty());
    EXPECT_EQ(DownloadedFile(meshFileId, m_files.filePath(QStringLiteral("down/Uploaded.qvm"))), kPackage);
}

// Photos the engine cannot stitch: the job ends failed, says why, and the
// scene cache keeps it as failed rather than as a job to take up again.
TEST_F(CloudJobAdapterTest, AJobTheServiceRejectsEndsFailedWithItsReason)
{
    QTemporaryDir cacheFolder;
    SceneCache cache(cacheFolder.path());
    auto scene = PhotoJob(WritePhotos(m_files.path(), 4, "fail"), QStringLiteral("Rejected"));
    // The journal gets the creation parameters at once, so the failed job is kept in the cache
    // with its name.
    auto journal = std::make_shared<SceneCacheJournal>(cache, scene->GetTaskIndependentId(), scene->GetUploadFiles(),
                                                       QImage(), *scene->GetCreationParams());
    ITaskManager& manager = ApplicationService::GetInstance().GetTaskManager();
    QSharedPointer<ITask> meshTask;
    manager.RunTaskGroup(JobGroup(scene, journal, &meshTask));
    ASSERT_TRUE(
        WaitFor([&] { return meshTask->GetFuture().isFinished() && manager.GetRunningTaskCount() == 0; }, 60000));
    QCoreApplication::processEvents();
    EXPECT_TRUE(meshTask->Failed());
    ASSERT_EQ(meshTask->GetFuture().resultCount(), 1);
    // A failed job still delivers one result, so a caller that waits for the future gets an
    // answer. Which error it is does not matter here, as long as it is not 0.
    EXPECT_NE(meshTask->GetFuture().resultAt(0).toInt(), 0);
    EXPECT_FALSE(meshTask->ProgressText().isEmpty()) << "the user is told why";
    EXPECT_TRUE(scene->GetCreationParams()->meshFileId.isEmpty());
    const auto mesh = qSharedPointerDynamicCast<Kvl::Services::MeshCreationTask>(meshTask);
    ASSERT_TRUE(mesh && mesh->JobState());
    // The failure has to reach three places: the task, the written state that both tasks share,
    // and the cache entry checked below. If the cache kept it as processing, the next start would
    // take the job up again.
    EXPECT_EQ(mesh->JobState()->State(), Kvl::Services::MeshJobState::EState::eFailed);
    QList<SceneCacheItem> items;
    ASSERT_TRUE(SceneCache(cacheFolder.path()).LoadItems(items));
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.first().status, SceneCache::EStatus_Failed);
}

// Letting one paused transfer go on must leave another one's abort in place.
TEST_F(CloudJobAdapterTest, RestoringOneTransferLeavesTheOthersAbortPending)
{
    CloudSessionStorage storage(Session());
    QString folder;
    ASSERT_TRUE(storage.FindOrCreateFolder(QStringLiteral("Transfers"), true, folder));
    const QString path = m_files.filePath(QStringLiteral("big.jpg"));
    const QString other = m_files.filePath(QStringLiteral("other.jpg"));
    for (const QString& name : {path, other}) {
        // 3 MiB per file. The QFile closes at the end of each round, so the bytes are on the disk
        // before the upload reads them.
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(QByteArray(3 << 20, 'x')) == (3 << 20));
    }
    const QUuid resumed = QUuid::createUuid();
    const QUuid paused = QUuid::createUuid();
    // Both aborts are requested before any transfer runs and are kept by transfer id. Restoring
    // the first id must remove that one entry and not clear the whole set.
    storage.CancelUpload(resumed);
    storage.CancelUpload(paused);
    storage.RestoreUpload(resumed);
    QString fileId;
    EXPECT_TRUE(storage.Upload(path, folder, resumed, {}, fileId));
    EXPECT_FALSE(fileId.isEmpty());
    EXPECT_FALSE(storage.Upload(other, folder, paused, {}, fileId)) << "its abort was kept";
    // The same id as the refused transfer: the abort was used up by the call above, so a new try
    // goes through without a call to RestoreUpload.
    EXPECT_TRUE(storage.Upload(other, folder, paused, {}, fileId)) << "an abort takes effect once";
}

// The dashboard's one-call queries: each signed in, with a client of its own.
TEST_F(CloudJobAdapterTest, TheOneCallQueriesAnswerForTheUsersScenes)
{
    MeshCreationTask::CreationParameters ordered;
    ordered.name = QStringLiteral("Statue");
    ordered.quality = MeshCreationTask::CreationParameters::EMeshQuality_Best;
    CloudSessionStorage storage(Session());
    QString folder, output;
    // The scene needs a file in the storage to write its output to. One byte is enough, as this
    // scene is not processed.
    const QString placeholder = m_files.filePath(QStringLiteral("output"));
    QFile file(placeholder);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("-") == 1);
    // Closed by hand because the QFile lives on to the end of the test. Otherwise the byte could
    // still be in its buffer when the upload reads the file.
    file.close();
    ASSERT_TRUE(storage.FindOrCreateFolder(QStringLiteral("Statue"), true, folder));
    ASSERT_TRUE(storage.Upload(placeholder, folder, QUuid::createUuid(), {}, output));
    CloudPhotoSceneService service;
    const QString sceneId = service.CreatePhotoScene(ordered, MeshCreationTask::CloudFileReference(output));
    ASSERT_FALSE(sceneId.isEmpty());

    MeshCreationTask::CreationParameters read;
    // A marker value: the query fills the same structure, and a folder id that survives shows that
    // the fields the service does not deliver are left alone.
    read.folderId = QStringLiteral("kept");
    ASSERT_TRUE(MeshCreationTask::GetTaskCreationParameters(sceneId, read));
    EXPECT_EQ(read.name, ordered.name);
    EXPECT_EQ(read.quality, ordered.quality);
    EXPECT_TRUE(read.creationDateTime.isValid());
    EXPECT_EQ(read.folderId, QStringLiteral("kept")) << "only name, quality and time come from the service";
    EXPECT_FALSE(MeshCreationTask::GetTaskCreationParameters(QString(), read));

    // A scene made but not yet processed counts as done.
    MeshCreationTask::ETaskStatus status = MeshCreationTask::ETaskStatus_Failed;
    // The status was preset to Failed, a value the query must not give here, so the check below
    // proves that it was written.
    ASSERT_TRUE(MeshCreationTask::GetTaskStatus(sceneId, status));
    EXPECT_EQ(status, MeshCreationTask::ETaskStatus_Done);
    QStringList failed{QStringLiteral("stale")};
    // The return value is not checked, since other tests may or may not have left failed scenes on
    // the server. What counts is that this scene is not listed and the old entry is gone.
    MeshCreationTask::GetTasksByStatus(MeshCreationTask::ETaskStatus_Failed, failed);
    EXPECT_FALSE(failed.contains(sceneId));
    EXPECT_FALSE(failed.contains(QStringLiteral("stale"))) << "the list is emptied before asking";

    ASSERT_TRUE(MeshCreationTask::DeleteTaskFromServer(sceneId));
    // After the deletion the scene is unknown: asking for its status fails, and so does a second
    // deletion.
    EXPECT_FALSE(MeshCreationTask::GetTaskStatus(sceneId, status));
    EXPECT_FALSE(MeshCreationTask::DeleteTaskFromServer(sceneId));

    // Signed out, nothing is asked and nothing changes.
    Session().Logout();
    // Preset again, now for the opposite rule: while signed out the query must not empty the list,
    // because it returns before it asks.
    QStringList ids{QStringLiteral("kept")};
    EXPECT_FALSE(MeshCreationTask::GetTasksByStatus(MeshCreationTask::ETaskStatus_Done, ids));
    EXPECT_EQ(ids, QStringList{QStringLiteral("kept")});
    status = MeshCreationTask::ETaskStatus_Processing;
    EXPECT_FALSE(MeshCreationTask::GetTaskStatus(sceneId, status));
    EXPECT_EQ(status, MeshCreationTask::ETaskStatus_Processing);
}

// Makes bytes that can be computed again from size and seed. With seed 3 they begin 51, 182, 57.
// The pattern repeats after 256 bytes, but the shifted index adds one for each 4096 bytes, so byte
// 4096 is 52 and not 51. Blocks that are lost or swapped in a transfer therefore change the
// content, and another seed gives another file.
QByteArray Content(int size, int seed)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 131 + seed * 17 + (i >> 12)) & 0xff);
    return bytes;
}

// Returns the path only when all bytes were accepted, otherwise an empty string. Callers can thus
// use the call as an argument or test the result for emptiness.
QString WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() ? path : QString();
}

// Every file below `folder` but `keep`, with its size.
QStringList OtherFiles(const QString& folder, const QString& keep)
{
    // Hidden files are included, so that temporary files with a leading dot are found too; folders
    // themselves are not listed. `keep` is compared as text and has to be spelled with the same
    // folder prefix; an empty one excludes nothing. A folder that does not exist gives an empty
    // list.
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path != keep)
            found << path;
    }
    return found;
}

// Every other upload is refused (503), cut after its first 64 KiB, or stored
// with its answer lost: each photo is tried again (or found) and arrives once, whole.
TEST_F(CloudJobAdapterTest, UploadsGetThroughRefusalsAndCutConnections)
{
    // Puts the server back without faults in its destructor, so this also happens when an ASSERT
    // leaves the test early. Being declared first, it is destroyed last, after the uploads are
    // gone. It uses EXPECT because ASSERT cannot be used in a destructor.
    struct FaultsCleared {
        ~FaultsCleared()
        {
            QString error;
            EXPECT_TRUE(RestartServer({}, error)) << error.toStdString();
        }
    } cleared;
    ITaskManager& manager = ApplicationService::GetInstance().GetTaskManager();
    for (const QString& kind : {QStringLiteral("503"), QStringLiteral("drop"), QStringLiteral("lost")}) {
        SCOPED_TRACE(kind.toStdString());
        QString error;
        // The fault is tied to the upload address with a wildcard for the folder id. Listing and
        // downloading use other addresses and are not disturbed by it.
        ASSERT_TRUE(
            RestartServer({QStringLiteral("--fault"), QStringLiteral("/storage/v1/folders/*/files=") + kind}, error))
            << error.toStdString();
        QMap<QString, QByteArray> photos;
        for (int i = 0; i < 5; ++i) {
            // Each photo has its own seed and a size from 204800 to 204804 bytes, so mixed-up
            // files are noticed. All are well above 64 KiB, which puts the cut inside the file.
            const QByteArray bytes = Content(200 * 1024 + i, i);
            photos.insert(WriteFile(m_files.filePath(QStringLiteral("%1-%2.jpg").arg(kind).arg(i)), bytes), bytes);
        }
        auto upload = QSharedPointer<UploadTask>::create(std::make_shared<CloudSessionStorage>(Session()));
        upload->AddSourceUrls(photos.keys());
        upload->SetDestinationFolderUrl(QUrl(QStringLiteral("Faulty ") + kind));
        upload->SetPauseFunction(&ShortPause);
        const QFuture<QVariant> future = manager.RunTask(upload);
        ASSERT_TRUE(WaitFor([&] { return future.isFinished() && manager.GetRunningTaskCount() == 0; }, 60000));
        ASSERT_FALSE(upload->Failed()) << upload->ProgressText().toStdString();
        // One result per photo: tries that failed and were repeated must not leave results of
        // their own.
        ASSERT_EQ(future.resultCount(), photos.size());

        QStringList names;
        for (const FileInfo& file : Session().ListFolderContents(upload->DestinationFolderId(), QString()))
            names << file.name;
        names.sort();
        QStringList expected;
        for (const QString& path : photos.keys())
            expected << QFileInfo(path).fileName();
        expected.sort();
        EXPECT_EQ(names, expected) << "each photo once, nothing of the cut tries";
        for (int i = 0; i < future.resultCount(); ++i) {
            // Results are matched with the photos by local path, not by index, because parallel
            // uploads with retries may finish in another order than they were added.
            const UploadTask::Result result = UploadTask::ToResult(future.resultAt(i));
            EXPECT_EQ(result.code, UploadTask::Result::ECode_Uploaded) << result.detail.toStdString();
            EXPECT_EQ(DownloadedFile(result.remoteFileId,
                                     m_files.filePath(QStringLiteral("back/") + kind + QString::number(i))),
                      photos.value(result.localFilePath))
                << result.localFilePath.toStdString();
        }
    }
}

// One photo after two that filled the user's storage: the storage refuses it
// for want of room, the upload stops without retries and says so in the
// storage's words, the mesh job does not start, and neither side keeps a part of it.
TEST_F(CloudJobAdapterTest, AnUploadPastTheQuotaEndsRefusedAndKeepsNothingHalf)
{
    Session().Logout();
    ASSERT_TRUE(SignIn(TightAccount().email, TightAccount().password));
    QStringList paths;
    QMap<QString, QByteArray> photos;
    for (int i = 0; i < 3; ++i) {
        // Each photo takes two fifths of the quota: two fill 80 percent, and the third would bring
        // it to 120. The division comes after the multiplication to keep the integer result close.
        const QByteArray bytes = Content(kTightQuota * 2 / 5, 10 + i);
        paths << WriteFile(m_files.filePath(QStringLiteral("full%1.jpg").arg(i)), bytes);
        photos.insert(paths.last(), bytes);
    }
    QTemporaryDir cacheFolder;
    SceneCache cache(cacheFolder.path());
    auto scene = PhotoJob(paths, QStringLiteral("Crowded"));
    auto journal = std::make_shared<SceneCacheJournal>(cache, scene->GetTaskIndependentId(), scene->GetUploadFiles(),
                                                       QImage(), *scene->GetCreationParams());
    // One upload at a time fixes the order: full0 and full1 are stored and full2 is refused. In
    // parallel, a different one of the three could be the one without room.
    UploadTask::SetParallelUploadLimit(1);
    ITaskManager& manager = ApplicationService::GetInstance().GetTaskManager();
    QSharedPointer<ITask> meshTask;
    QSharedPointer<UploadTask> upload;
    manager.RunTaskGroup(JobGroup(scene, journal, &meshTask, &upload));
    // Waits for the manager to be idle and not for the mesh future, because the mesh job is not
    // started after the failed upload and its future would not finish.
    const bool ended = WaitFor([&] { return manager.GetRunningTaskCount() == 0; }, 60000);
    // The limit is static and applies to later tests too. It is put back before the first ASSERT
    // that could leave the test.
    UploadTask::SetParallelUploadLimit(UploadTask::DEFAULT_PARALLEL_UPLOADS);
    QCoreApplication::processEvents();
    ASSERT_TRUE(ended);
    ASSERT_TRUE(upload->GetFuture().isFinished());
    EXPECT_TRUE(upload->Failed());
    EXPECT_EQ(upload->ErrorCode(), ITask::ETaskErrorCode_ContentAccessDenied);
    EXPECT_TRUE(upload->ProgressText().contains(QLatin1String("The cloud storage is full")))
        << "the storage's words: " << upload->ProgressText().toStdString();
    // Two stored photos and the refused one. A retry of the refused photo must not show up as a
    // further result.
    EXPECT_EQ(upload->GetFuture().resultCount(), 3) << "the refused photo was not tried again";
    EXPECT_FALSE(meshTask->GetFuture().isStarted() && meshTask->GetFuture().isRunning());
    EXPECT_TRUE(scene->GetId().isEmpty()) << "no mesh job was asked for";

    const QString folderId = upload->DestinationFolderId();
    // The filter asks for files of any state and visibility, so that an upload left half done
    // would be listed and spoil the comparison.
    QMap<QString, qint64> stored;
    for (const FileInfo& file :
         Session().ListFolderContents(folderId, QStringLiteral("x-ujx-state=any;x-ujx-visibility=any")))
        stored.insert(file.name, file.size);
    EXPECT_EQ(stored, (QMap<QString, qint64>{{QStringLiteral("full0.jpg"), photos.value(paths[0]).size()},
                                             {QStringLiteral("full1.jpg"), photos.value(paths[1]).size()}}));
    // The server's own folders are looked at as well: "incoming" must hold no rest of the refused
    // upload, and "files" just the two stored photos. This would show bytes that no listing
    // mentions.
    const QString userData = s_server->server.DataPath() + QStringLiteral("/storage/") + TightAccount().id;
    EXPECT_TRUE(OtherFiles(userData + QStringLiteral("/incoming"), QString()).isEmpty());
    EXPECT_EQ(OtherFiles(userData + QStringLiteral("/files"), QString()).size(), 2);
    // The scene must agree with the storage: two photos have their file ids and the third stays
    // open.
    int confirmed = 0;
    for (const Kvl::Data::UploadFile& file : scene->GetUploadFiles())
        confirmed += file.fileId.isEmpty() ? 0 : 1;
    EXPECT_EQ(confirmed, 2);
    Session().Logout();
}

// A photo larger than the storage takes in one upload gets 413 with the
// limit: the upload stops at once, without a retry, and says so in the
// storage's words; the photo before it stays, nothing of the large one is kept.
TEST_F(CloudJobAdapterTest, APhotoOverTheUploadLimitIsRefusedOnceAndSaysTheLimit)
{
    // Restarts the server without the limit when the test ends, also after a failed ASSERT.
    // Otherwise later tests could not upload their larger files.
    struct LimitCleared {
        ~LimitCleared()
        {
            QString error;
            EXPECT_TRUE(RestartServer({}, error)) << error.toStdString();
        }
    } cleared;
    QString error;
    ASSERT_TRUE(RestartServer({QStringLiteral("--max-upload"), QString::number(512 * 1024)}, error))
        << error.toStdString();
    // The names and the order matter: a photo that fits, then one of three times the 512 KiB
    // limit, then one that fits but must not be sent any more.
    const QStringList paths{WriteFile(m_files.filePath(QStringLiteral("a-small.jpg")), Content(100 * 1024, 1)),
                            WriteFile(m_files.filePath(QStringLiteral("b-large.jpg")), Content(1536 * 1024, 2)),
                            WriteFile(m_files.filePath(QStringLiteral("c-small.jpg")), Content(100 * 1024, 3))};
    // Static, so that the pause function can count without a capture and the counter outlives the
    // task; atomic, because the task may pause on another thread. It is set to zero again in case
    // the test is repeated in one process.
    static std::atomic<int> pauses{0};
    pauses = 0;
    auto upload = QSharedPointer<UploadTask>::create(std::make_shared<CloudSessionStorage>(Session()));
    upload->AddSourceUrls(paths);
    upload->SetDestinationFolderUrl(QUrl(QStringLiteral("Large photo")));
    upload->SetPauseFunction([](int) {
        ++pauses;
        return true;
    });
    UploadTask::SetParallelUploadLimit(1);
    ITaskManager& manager = ApplicationService::GetInstance().GetTaskManager();
    const QFuture<QVariant> future = manager.RunTask(upload);
    const bool ended = WaitFor([&] { return future.isFinished() && manager.GetRunningTaskCount() == 0; }, 60000);
    UploadTask::SetParallelUploadLimit(UploadTask::DEFAULT_PARALLEL_UPLOADS);
    ASSERT_TRUE(ended);

    EXPECT_TRUE(upload->Failed());
    EXPECT_EQ(upload->ErrorCode(), ITask::ETaskErrorCode_ContentAccessDenied);
    const QString text = upload->ProgressText();
    EXPECT_TRUE(text.contains(QLatin1String("larger than the cloud storage takes in one upload")))
        << text.toStdString();
    // 1536 KiB are shown as 1.5 MB and the limit of 512 KiB as 0.5 MB. The text must carry both
    // numbers, so that the user knows how far the photo is over.
    EXPECT_TRUE(text.contains(QLatin1String("1.5 MB is larger than the 0.5 MB")))
        << "the limit: " << text.toStdString();
    EXPECT_EQ(pauses.load(), 0) << "no retry";
    // The stored photo and the refused one. With one upload at a time, the third photo would have
    // made a third result if the upload had gone on.
    ASSERT_EQ(future.resultCount(), 2) << "the photo after the refused one is not sent";
    EXPECT_EQ(UploadTask::ToResult(future.resultAt(0)).code, UploadTask::Result::ECode_Uploaded);
    const UploadTask::Result refused = UploadTask::ToResult(future.resultAt(1));
    EXPECT_EQ(refused.code, UploadTask::Result::ECode_Failed);
    EXPECT_EQ(refused.localFilePath, paths.at(1));

    QStringList names;
    for (const FileInfo& file : Session().ListFolderContents(upload->DestinationFolderId(),
                                                             QStringLiteral("x-ujx-state=any;x-ujx-visibility=any")))
        names << file.name;
    // Listed with any state and visibility, so this also shows that no unfinished entry of the
    // large photo remains.
    EXPECT_EQ(names, QStringList{QStringLiteral("a-small.jpg")});
    const QString userData = s_server->server.DataPath() + QStringLiteral("/storage/") + s_server->server.account.id;
    EXPECT_TRUE(OtherFiles(userData + QStringLiteral("/incoming"), QString()).isEmpty());
}

// A job the service already processes meets the service's answers: a progress
// message the client does not know is polled again until the job's patience
// ends, never taken as the end; only the service's own error or cancel ends
// the job, with the service's reason when it gives one.
TEST_F(CloudJobAdapterTest, OnlyTheServicesErrorOrCancelEndsAJobInProcessing)
{
    // The canned answers last as long as the server process, so the destructor replaces it with a
    // plain one for the tests that follow.
    struct AnswersCleared {
        ~AnswersCleared()
        {
            QString error;
            EXPECT_TRUE(RestartServer({}, error)) << error.toStdString();
        }
    } cleared;
    // Answers the server gives word for word for these scene addresses. unknown1 reports a message
    // the client has no meaning for. error1 reports an error, and its properties carry the reason
    // 5. cancel1 is canceled and has no properties here, so no reason can be read for it.
    const struct {
        const char* path;
        QByteArray answer;
    } answers[] = {
        {"/photoscene/unknown1/progress",
         "<Response><Photoscene><progressmsg>Rendering</progressmsg><progress>40</progress></Photoscene></Response>"},
        {"/photoscene/error1/progress",
         "<Response><Photoscene><progressmsg>ERROR</progressmsg><progress>40</progress></Photoscene></Response>"},
        {"/photoscene/error1/properties",
         "<Response><Photoscenes><Photoscene><type>all</type><photosceneid>error1</photosceneid><name>Answered</name>"
         "<meshQuality>7</meshQuality><userOutputFilename>n2://</userOutputFilename><error_msg_id>5</error_msg_id>"
         "</Photoscene></Photoscenes></Response>"},
        {"/photoscene/cancel1/progress",
         "<Response><Photoscene><progressmsg>CANCELED</progressmsg><progress>40</progress></Photoscene></Response>"},
    };
    QStringList arguments;
    int i = 0;
    for (const auto& answer : answers) {
        // Each answer goes into its own file, answer0.xml to answer3.xml, and the server gets a
        // pair of address and file. Both places of the pattern are filled in one call, so a
        // percent sign in the path is not taken for a place holder.
        const QString file = WriteFile(m_files.filePath(QStringLiteral("answer%1.xml").arg(i++)), answer.answer);
        arguments << QStringLiteral("--answer")
                  << QStringLiteral("/3.2/API%1=%2").arg(QLatin1String(answer.path), file);
    }
    QString error;
    ASSERT_TRUE(RestartServer(arguments, error)) << error.toStdString();

    // Few polls, so that the job with the unknown message runs out of patience quickly. With the
    // default limit it would go on asking for longer.
    constexpr int kPatience = 4;
    const struct {
        const char* sceneId;
        int result;
        bool polledOn; // the progress shown, and asked again
    } cases[] = {
        {"unknown1", ITask::ETaskErrorCode_RetryLimitExceeded, true},
        {"error1", 5, false},
        {"cancel1", ITask::ETaskErrorCode_Unknown, false},
    };
    for (const auto& c : cases) {
        auto scene = PhotoJob({}, QStringLiteral("Answered"));
        // An id set beforehand makes the job start in processing: no photos are needed and no
        // scene is created. The mesh folder is filled in too, since no earlier step has set it.
        scene->SetId(QString::fromLatin1(c.sceneId));
        scene->GetCreationParams()->meshFolderId = QStringLiteral("root");
        auto task = MeshTask(scene, {});
        MeshCreationTask::Limits limits = QuickLimits();
        limits.maximumProgressPolls = kPatience;
        // Replaces the limits that MeshTask had set, keeping the quick pauses and adding the small
        // number of polls.
        task->SetLimits(limits);
        ITaskManager& manager = ApplicationService::GetInstance().GetTaskManager();
        const QFuture<QVariant> future = manager.RunTask(task);
        ASSERT_TRUE(WaitFor([&] { return future.isFinished() && manager.GetRunningTaskCount() == 0; }, 60000))
            << c.sceneId;
        EXPECT_TRUE(task->Failed()) << c.sceneId;
        ASSERT_EQ(future.resultCount(), 1) << c.sceneId;
        // unknown1 must end with the retry limit, which is the client's own decision, error1 with
        // the service's number 5, and cancel1 with the general error code.
        EXPECT_EQ(future.resultAt(0).toInt(), c.result) << c.sceneId << ": " << task->ProgressText().toStdString();
        if (c.polledOn) {
            EXPECT_EQ(task->ProgressValue(), 40) << c.sceneId << ": the progress was shown while polled";
            EXPECT_TRUE(task->ProgressText().contains(QLatin1String("took too long"))) << c.sceneId;
        }
    }
}

// A scene that also answers as a list of scan files, which is how the scan job gets at its input.
// The test fills the two public fields directly and gives them the ids of files it has uploaded
// itself.
class ScanJobScene : public CachedSceneData, public Kvl::Data::IScanFileList {
public:
    QList<Kvl::Data::UploadFile> GetScanFiles() const override { return scans; }
    Kvl::Data::UploadFile GetProjectFile() const override { return project; }
    QList<Kvl::Data::UploadFile> scans;
    Kvl::Data::UploadFile project;
};

// A scan project that holds its mesh: the project's description and the package.
QString ScanProjectWithMesh(const QDir& folder, Mavix::IO::ModelData& model)
{
    // Four corners and four triangles form a closed tetrahedron. The corner order is consistent:
    // each edge is used once in each direction, for example a to b by the first face and b to a by
    // the third. The model is filled for the caller, which compares its face count with that of
    // the mesh that comes back.
    const auto a = model.mesh.add_vertex(Mavix::IO::QvmTriMesh::Point(0, 0, 0));
    const auto b = model.mesh.add_vertex(Mavix::IO::QvmTriMesh::Point(10, 0, 0));
    const auto c = model.mesh.add_vertex(Mavix::IO::QvmTriMesh::Point(0, 10, 0));
    const auto d = model.mesh.add_vertex(Mavix::IO::QvmTriMesh::Point(0, 0, 10));
    model.mesh.add_face(a, b, c);
    model.mesh.add_face(a, c, d);
    model.mesh.add_face(a, d, b);
    model.mesh.add_face(b, d, c);
    const QString mesh = folder.filePath(QStringLiteral("mesh.qvm"));
    const auto progress = [](Mavix::IO::MeshStatus, float) { return true; };
    if (Mavix::IO::GetMeshIOService()->writePackage(model, mesh.toStdWString(), progress) != Mavix::IO::eMeshSaved)
        return QString();
    const QString description = folder.filePath(QStringLiteral("project.json"));
    // The description names the mesh by its bare file name, so the name has to match the file
    // packed beside it. The empty list of scans leaves the server nothing to reconstruct from.
    WriteFile(description, R"({"format": "qvp", "version": 1, "scans": [], "mesh": "mesh.qvm"})");
    const QString project = folder.filePath(QStringLiteral("Room.qvp"));
    return Kvl::Utilities::Compress::CompressFiles(project, {description, mesh}) ? project : QString();
}

// A scan project of points only: one scan of a ball of radius 50, every
// point with its outward normal, in the project's own frame.
QString ScanProjectOfPoints(const QDir& folder)
{
    // The header promises 2000 vertices with six numbers apiece, so the count must change together
    // with the loop below.
    QByteArray ply = "ply\nformat ascii 1.0\nelement vertex 2000\nproperty float x\nproperty float y\n"
                     "property float z\nproperty float nx\nproperty float ny\nproperty float nz\n"
                     "end_header\n";
    // Points spread evenly over the ball along a spiral.
    const double golden = M_PI * (3.0 - std::sqrt(5.0));
    for (int i = 0; i < 2000; ++i) {
        // The half step keeps the points off the poles: z runs from 0.9995 down to -0.9995, so r
        // stays above zero. Equal steps in z cut a ball into bands of equal area, and the turn by
        // the golden angle spreads the points within them. The first point is about (1.58, 0,
        // 49.98).
        const double z = 1.0 - 2.0 * (i + 0.5) / 2000.0;
        const double r = std::sqrt(1.0 - z * z);
        const double x = r * std::cos(golden * i);
        const double y = r * std::sin(golden * i);
        // The unit vector (x, y, z) is the outward normal itself; the position is the same vector
        // times 50.
        ply += QByteArray::number(50 * x) + ' ' + QByteArray::number(50 * y) + ' ' + QByteArray::number(50 * z) + ' '
               + QByteArray::number(x) + ' ' + QByteArray::number(y) + ' ' + QByteArray::number(z) + '\n';
    }
    const QString points = WriteFile(folder.filePath(QStringLiteral("scan0.ply")), ply);
    // The pose is the identity matrix, so the points stay where they were written and distances
    // can be measured from the origin later. A null mesh makes the server reconstruct one from the
    // points.
    const QString description =
        WriteFile(folder.filePath(QStringLiteral("project.json")),
                  R"({"format": "qvp", "version": 1, "scans": [{"name": "ball", "points": "scan0.ply",)"
                  R"( "pose": [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]}], "mesh": null})");
    const QString project = folder.filePath(QStringLiteral("Ball.qvp"));
    return Kvl::Utilities::Compress::CompressFiles(project, {description, points}) ? project : QString();
}

// Scan jobs through the real clients: the scans and the project go to a scan
// scene, the server meshes the project (the mesh it holds, or its points
// reconstructed), and the mesh arrives in the scans' folder under the job's name, whole.
TEST_F(CloudJobAdapterTest, AScanJobIsMeshedByTheServerAndItsMeshArrives)
{
    // Both makers fit one signature through std::function. The one for points has no mesh to
    // offer, so it leaves the model empty, and the flag tells the checks below not to compare with
    // it.
    const struct {
        const char* name;
        std::function<QString(const QDir&, Mavix::IO::ModelData&)> project;
        bool reconstructed;
    } cases[] = {
        {"Room", &ScanProjectWithMesh, false},
        {"Ball", [](const QDir& folder, Mavix::IO::ModelData&) { return ScanProjectOfPoints(folder); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir files(m_files.path());
        const QString name = QString::fromLatin1(c.name);
        ASSERT_TRUE(files.mkdir(name));
        Mavix::IO::ModelData model;
        const QString project = c.project(QDir(files.filePath(name)), model);
        ASSERT_FALSE(project.isEmpty());
        // The scan file holds pattern bytes and not a readable point cloud. The mesh has to come
        // from the project file; the scan just has to be uploaded and added to the scene.
        const QString scan = WriteFile(files.filePath(name + QStringLiteral("/front.ply")), Content(4096, 5));
        CloudSessionStorage storage(Session());
        QString folderId;
        ASSERT_TRUE(storage.FindOrCreateFolder(name + QStringLiteral(" scans"), true, folderId));
        // Uploads directly through the storage, with a new transfer id for each file, and returns
        // the file id. The job itself therefore starts with its input already in the cloud.
        const auto upload = [&](const QString& path) {
            QString id;
            EXPECT_TRUE(storage.Upload(path, folderId, QUuid::createUuid(), {}, id)) << path.toStdString();
            return id;
        };
        auto scene = std::make_shared<ScanJobScene>();
        scene->scans = {{scan, upload(scan), true, true}};
        scene->project = {project, upload(project), true, true};
        auto parameters = QSharedPointer<MeshCreationTask::CreationParameters>::create();
        parameters->name = name;
        parameters->folderId = folderId;
        // The same folder for the scans and the mesh, so the mesh is looked for, and listed below,
        // beside the scans.
        parameters->meshFolderId = folderId;
        scene->AttachCreationParams(parameters);

        auto task = QSharedPointer<ScanToMeshTask>::create(std::make_shared<CloudPhotoSceneService>(),
                                                           std::make_shared<CloudSessionStorage>(Session()));
        task->SetSceneData(scene);
        task->SetLimits(QuickLimits());
        task->SetPauseFunction(&ShortPause);
        ITaskManager& manager = ApplicationService::GetInstance().GetTaskManager();
        const QFuture<QVariant> future = manager.RunTask(task);
        // Three minutes and not one as for the photo jobs, since the server has to compute a
        // surface from the points here.
        ASSERT_TRUE(WaitFor([&] { return future.isFinished() && manager.GetRunningTaskCount() == 0; }, 180000));
        QCoreApplication::processEvents();
        ASSERT_FALSE(task->Failed()) << task->ProgressText().toStdString();
        ASSERT_EQ(future.resultCount(), 1);
        EXPECT_EQ(future.resultAt(0).toInt(), 0);
        EXPECT_EQ(task->ProgressValue(), 100);
        // Each of the scan job's states, once and in order.
        EXPECT_EQ(task->StepsPassed().join(", ").toStdString(),
                  "InitialState, CreateSceneState, AddScansToSceneState, AddProjectToSceneState, ProcessSceneState, "
                  "GetProgressState, WaitForMeshCopiedState");
        const QString meshId = scene->GetCreationParams()->meshFileId;
        ASSERT_FALSE(meshId.isEmpty());
        QStringList names;
        for (const FileInfo& file : Session().ListFolderContents(folderId, QString()))
            names << file.name;
        EXPECT_TRUE(names.contains(name + QStringLiteral(".qvm"))) << names.join(',').toStdString();

        const QString back = files.filePath(name + QStringLiteral("/back.qvm"));
        ASSERT_FALSE(DownloadedFile(meshId, back).isEmpty());
        Mavix::IO::ModelData read;
        const auto progress = [](Mavix::IO::MeshStatus, float) { return true; };
        ASSERT_EQ(Mavix::IO::GetMeshIOService()->readPackage(back.toStdWString(), read, progress),
                  Mavix::IO::eMeshLoaded);
        if (!c.reconstructed) {
            // The mesh held by the project must arrive with its four faces. The checks after this
            // are meant for a reconstructed surface and are passed over.
            EXPECT_EQ(read.mesh.n_faces(), model.mesh.n_faces());
            continue;
        }
        // A closed surface around the ball: its points lie near the radius.
        ASSERT_GT(read.mesh.n_faces(), 100u);
        // Both start values lie outside the expected range, so the first vertex replaces them:
        // nothing is nearer than 0, and no vertex is expected as far as 1e9.
        double farthest = 0;
        double nearest = 1e9;
        for (const auto v : read.mesh.vertices()) {
            const auto& p = read.mesh.point(v);
            const double distance = std::sqrt(double(p[0]) * p[0] + double(p[1]) * p[1] + double(p[2]) * p[2]);
            farthest = std::max(farthest, distance);
            nearest = std::min(nearest, distance);
        }
        // A band of 10 around the radius of 50. Since the extremes over all vertices are tested, a
        // single stray piece or a cap cutting through the ball is enough to fail.
        EXPECT_LT(farthest, 60.0);
        EXPECT_GT(nearest, 40.0);
    }
}

// A job whose scene the task manager no longer runs a task for (the scene
// taken up under another id) stops looking for its mesh: it ends stopped,
// neither failed for a mesh that did not come nor done, and leaves the scene
// on the service and its written state where it stood, for whoever follows
// the scene now.
TEST_F(CloudJobAdapterTest, AJobWhoseSceneNoTaskRunsForStopsLookingForItsMesh)
{
    // Takes the canned answer away again by restarting the server plain, also when the test stops
    // early.
    struct AnswersCleared {
        ~AnswersCleared()
        {
            QString error;
            EXPECT_TRUE(RestartServer({}, error)) << error.toStdString();
        }
    } cleared;
    // The service claims that the job is done, but no mesh is put into the folder. The job thus
    // passes from polling to looking for its mesh and stays there, which is the step under test.
    const QString answer = WriteFile(
        m_files.filePath(QStringLiteral("done.xml")),
        "<Response><Photoscene><progressmsg>DONE</progressmsg><progress>100</progress></Photoscene></Response>");
    QString error;
    ASSERT_TRUE(RestartServer(
        {QStringLiteral("--answer"), QStringLiteral("/3.2/API/photoscene/orphan1/progress=%1").arg(answer)}, error))
        << error.toStdString();

    for (const bool scan : {false, true}) {
        SCOPED_TRACE(scan ? "scan job" : "photo job");
        std::shared_ptr<CachedSceneData> scene;
        if (scan)
            scene = std::make_shared<ScanJobScene>();
        else
            scene = PhotoJob({}, QString());
        // Attached for both kinds of scene. For the photo scene these replace the parameters that
        // PhotoJob made, so the test can read the mesh file id through its own pointer.
        auto parameters = QSharedPointer<MeshCreationTask::CreationParameters>::create();
        parameters->name = QStringLiteral("Orphaned");
        parameters->meshFolderId = QStringLiteral("root");
        scene->AttachCreationParams(parameters);
        scene->SetId(QStringLiteral("orphan1"));
        QSharedPointer<MeshCreationTask> task;
        // Pauses between looks into the mesh folder; the first one follows the first look.
        auto meshLooks = std::make_shared<std::atomic<int>>(0);
        MeshCreationTask::Limits limits = QuickLimits();
        // One more than the other pauses of 200 ms, so that the pause function below can tell a
        // look into the mesh folder from a progress poll. The real sleep stays 200 ms because
        // ShortPause bounds it.
        limits.meshPollPauseMs = 201;
        // So many looks would take days, so running out of patience cannot be what ends the job
        // within this test.
        limits.maximumMeshPolls = 1000000;
        // The counter is captured as a shared pointer by value: the task may call the function
        // from another thread and can keep it longer than this round of the loop.
        const auto pause = [meshLooks](int ms) {
            if (ms == 201)
                ++*meshLooks;
            return ShortPause(ms);
        };
        const auto storage = std::make_shared<CloudSessionStorage>(Session());
        if (scan) {
            auto scanTask = QSharedPointer<ScanToMeshTask>::create(std::make_shared<CloudPhotoSceneService>(), storage);
            scanTask->SetLimits(limits);
            scanTask->SetPauseFunction(pause);
            task = scanTask;
        } else {
            auto photoTask =
                QSharedPointer<PhotoToMeshTask>::create(std::make_shared<CloudPhotoSceneService>(), storage);
            photoTask->SetLimits(limits);
            photoTask->SetPauseFunction(pause);
            task = photoTask;
        }
        task->SetSceneData(scene);
        ITaskManager& manager = ApplicationService::GetInstance().GetTaskManager();
        const QFuture<QVariant> future = manager.RunTask(task);
        ASSERT_TRUE(WaitFor([&] { return *meshLooks >= 1; }, 60000));
        // The manager's answer for the first look, asked before its pause, is in.
        QCoreApplication::processEvents();
        ASSERT_FALSE(future.isFinished());
        // The task was started for "orphan1". With another id in the scene, the manager finds no
        // running task for the old one, and the next answer it gives tells the job to stop.
        scene->SetId(QStringLiteral("taken-up-elsewhere"));
        const bool stopped = WaitFor([&] { return future.isFinished(); }, 60000);
        if (!stopped) {
            // Still looking: ended here, so that the suite goes on.
            QFuture<QVariant> running = future;
            // Cancels through a copy, since the future above is const; both refer to the same run.
            // The failure is reported only after the job has ended, so that it does not go on into
            // the server restart.
            running.cancel();
        }
        ASSERT_TRUE(WaitFor([&] { return future.isFinished() && manager.GetRunningTaskCount() == 0; }, 60000));
        ASSERT_TRUE(stopped) << "the job went on looking for the mesh of a scene no task runs for";
        QCoreApplication::processEvents();
        ASSERT_EQ(future.resultCount(), 1);
        // Stopped counts as canceled, which differs from both a failure for a missing mesh and
        // success. The text is checked as well, because it must not claim that the mesh failed to
        // arrive.
        EXPECT_EQ(future.resultAt(0).toInt(), ITask::ETaskErrorCode_Canceled) << task->ProgressText().toStdString();
        EXPECT_FALSE(task->ProgressText().contains(QLatin1String("did not arrive")))
            << task->ProgressText().toStdString();
        EXPECT_TRUE(parameters->meshFileId.isEmpty());
        ASSERT_TRUE(task->JobState());
        // The written state still says that the job awaits its mesh, so another process that
        // follows the scene can go on from there.
        EXPECT_EQ(task->JobState()->State(), MeshJobState::EState::eAwaitingMesh);
        const QStringList steps = scan ? qSharedPointerDynamicCast<ScanToMeshTask>(task)->StepsPassed()
                                       : qSharedPointerDynamicCast<PhotoToMeshTask>(task)->StepsPassed();
        EXPECT_EQ(steps.join(", ").toStdString(), "InitialState, GetProgressState, WaitForMeshCopiedState");
    }
}

// A download whose process is killed halfway leaves the file that was there
// whole and no partial file in its place; the next run replaces it and leaves nothing else.
TEST_F(CloudJobAdapterTest, ADownloadKilledHalfwayLeavesTheOldFileAndTheNextRunReplacesIt)
{
    // 96 MiB, large enough that the child can be caught between its first written bytes and the
    // end of the download.
    const QByteArray content = Content(96 << 20, 3);
    CloudSessionStorage storage(Session());
    QString folder;
    QString fileId;
    ASSERT_TRUE(storage.FindOrCreateFolder(QStringLiteral("Large"), true, folder));
    ASSERT_TRUE(storage.Upload(WriteFile(m_files.filePath(QStringLiteral("large.qvm")), content), folder,
                               QUuid::createUuid(), {}, fileId));
    // A folder of its own, so that a file other than Mesh.qvm in it must come from the download.
    QTemporaryDir destination;
    const QString path = destination.filePath(QStringLiteral("Mesh.qvm"));
    const QByteArray old("the mesh downloaded before");
    ASSERT_FALSE(WriteFile(path, old).isEmpty());

    QProcess child;
    ASSERT_TRUE(StartDownloadChild(child, fileId, path));
    // Killed once its first bytes are on the disk.
    const bool partial = WaitFor(
        [&] {
            // A child that ended by itself stops the wait too; the size check after the kill then
            // shows whether it had finished the download.
            if (child.state() != QProcess::Running)
                return true;
            // The download is expected to grow in a second file beside the destination. Its first
            // bytes show that the transfer runs while the old mesh is still in place.
            for (const QString& file : OtherFiles(destination.path(), path))
                if (QFileInfo(file).size() > 0)
                    return true;
            return false;
        },
        60000);
    child.kill();
    child.waitForFinished(10000);
    ASSERT_TRUE(partial);
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    const QByteArray afterKill = kept.readAll();
    kept.close();
    // Compared as a condition, so that a failure prints the size and not the whole content.
    EXPECT_TRUE(afterKill == old || afterKill == content) << "the file is whole: " << afterKill.size() << " bytes";
    EXPECT_NE(afterKill.size(), content.size()) << "the child finished before it was killed";

    EXPECT_EQ(DownloadedFile(fileId, path), content);
    const QStringList left = OtherFiles(destination.path(), path);
    EXPECT_TRUE(left.isEmpty()) << "nothing is left of the killed run: " << left.join(QLatin1Char(' ')).toStdString();
}

// A process that signed in and then ends as a program ends, its cloud
// session still open, ends cleanly: the storage's login is closed while the
// storage library still holds it.
TEST_F(CloudJobAdapterTest, AProcessThatSignedInEndsWithoutACrash)
{
    QProcess child;
    QProcessEnvironment environment = ChildEnvironment();
    // This variable switches the child test on. Without it the child would skip its test and still
    // exit with 0, and the checks below would pass without having tested anything.
    environment.insert(kChildSignInOnly, QStringLiteral("1"));
    ASSERT_TRUE(StartChildTest(child, environment, QStringLiteral("CloudJobChild.SignsInAndEnds")));
    ASSERT_TRUE(child.waitForFinished(60000));
    // The two checks differ: a crash while the process shuts down shows in the exit status, a
    // failed check inside the child in the exit code. This child is waited for and not killed.
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0);
}

// The process of the test above; does nothing unless that test started it.
TEST(CloudJobChild, SignsInAndEnds)
{
    if (qEnvironmentVariable(kChildSignInOnly).isEmpty())
        GTEST_SKIP() << "run by AProcessThatSignedInEndsWithoutACrash";
    // The child is a new process and inherits no TLS settings from its parent, so it has to add
    // the server's certificate before its first connection.
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificates(qEnvironmentVariable(kChildCertificate));
    QSslConfiguration::setDefaultConfiguration(configuration);
    Kvl::Platform::SetConnectivityOverride(true);
    ASSERT_TRUE(Session().Initialize());
    ASSERT_TRUE(SignIn(qEnvironmentVariable(kChildEmail), qEnvironmentVariable(kChildPassword)));
    CloudSessionStorage storage(Session());
    // Opens the storage's login, and the folder search below uses it. There is no logout on
    // purpose: the session must still be open when the process ends.
    EXPECT_TRUE(storage.SilentLogin());
    QString folderId;
    EXPECT_TRUE(storage.FindOrCreateFolder(QStringLiteral("ends"), false, folderId));
}

// The killed process of the test above; does nothing unless that test started it.
TEST(CloudJobChild, RunsAJobUntilKilled)
{
    const QString cacheFolder = qEnvironmentVariable(kChildCache);
    if (cacheFolder.isEmpty())
        GTEST_SKIP() << "run by AJobKilledWhileProcessedIsFinishedByTheNextProcess";
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificates(qEnvironmentVariable(kChildCertificate));
    QSslConfiguration::setDefaultConfiguration(configuration);
    // Points the photo scene client at the development server. It has to be set before the job
    // starts, as the mesh job talks to that service.
    LidoraWebApiWrapper::SetServerAddressForTesting(qEnvironmentVariable(kChildServer));
    Kvl::Platform::SetConnectivityOverride(true);
    ASSERT_TRUE(Session().Initialize());
    ASSERT_TRUE(SignIn(qEnvironmentVariable(kChildEmail), qEnvironmentVariable(kChildPassword)));

    if (const int limit = qEnvironmentVariableIntValue(kChildUploadLimit); limit > 0)
        UploadTask::SetParallelUploadLimit(limit);
    SceneCache cache(cacheFolder);
    QDir photoFolder(qEnvironmentVariable(kChildPhotos));
    QStringList photos;
    // Sorted by name as text, so photo10.jpg comes before photo2.jpg. The parent does not rely on
    // the order; it reads the paths from the cache.
    for (const QString& name : photoFolder.entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name))
        photos << photoFolder.filePath(name);
    auto scene = PhotoJob(photos, qEnvironmentVariable(kChildJobName));
    auto journal = std::make_shared<SceneCacheJournal>(cache, scene->GetTaskIndependentId(), scene->GetUploadFiles(),
                                                       QImage(), *scene->GetCreationParams());
    // Cache, scene and journal stay alive as locals during the wait below, which also runs the
    // event loop that the tasks report through.
    const QSharedPointer<SequentialTaskGroup> group = JobGroup(scene, journal);
    ApplicationService::GetInstance().GetTaskManager().RunTaskGroup(group);
    // Killed long before this ends.
    WaitFor([] { return false; }, 60000);
    // Reached only if the parent has not ended this process within a minute, for example because
    // the parent itself is gone. The child then ends with a failure and does not stay behind.
    ADD_FAILURE() << "the child was not killed";
}

// The killed process of the download test; does nothing unless that test started it.
TEST(CloudJobChild, DownloadsUntilKilled)
{
    const QString fileId = qEnvironmentVariable(kChildDownloadId);
    if (fileId.isEmpty())
        GTEST_SKIP() << "run by ADownloadKilledHalfwayLeavesTheOldFileAndTheNextRunReplacesIt";
    // The same preparation as in the other children: trust the certificate, report the network as
    // available, initialize the session, sign in. The photo scene address is not needed for a
    // plain download.
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificates(qEnvironmentVariable(kChildCertificate));
    QSslConfiguration::setDefaultConfiguration(configuration);
    Kvl::Platform::SetConnectivityOverride(true);
    ASSERT_TRUE(Session().Initialize());
    ASSERT_TRUE(SignIn(qEnvironmentVariable(kChildEmail), qEnvironmentVariable(kChildPassword)));
    auto task = QSharedPointer<DownloadTask>::create(std::make_shared<CloudSessionStorage>(Session()));
    // Saves to the path where the parent has put the old mesh, so the download has an existing
    // file to replace.
    task->SaveAs({{fileId, qEnvironmentVariable(kChildDownloadPath)}});
    ApplicationService::GetInstance().GetTaskManager().RunTask(task);
    // Killed long before this ends.
    WaitFor([] { return false; }, 60000);
    ADD_FAILURE() << "the child was not killed";
}

} // namespace
} // namespace Kvl::Services::Test
