// The photo-to-mesh client against the development server, whose jobs here
// run a stand-in engine: shell programs under the engine's names that print
// the engine's percent lines, fail, or take their time as the photos ask.
#include "KernelTestLog.h"
#include "PhotoSceneServerFixture.h"

#include <Kvl/Platform/ProcessInfo.h>
#include <app_service/service/jobs/PhotoToMeshTask.h>

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

namespace Kvl::Services::Test {
namespace {

using Client = LidoraWebApiWrapper;
using References = QList<QPair<QString, QString>>;

// The order matters: the script below gives the first name the photo checks and the last one the
// package. There are ten names for ten steps, and the expected progress of 4 in a later test
// depends on that number.
const char* const kEngineNames[] = {"Z10A1.exe", "Z10A2.exe", "Z10A3.exe", "Z10A4.exe", "Z10A5.exe",
                                    "Z10A6.exe", "Z10A7.exe", "Z10A8.exe", "Z10A9.exe", "Z10B1.exe"};

// The first step reads the photos it is run on: "fail" makes it fail with a
// reason, "slow" makes it run for a minute, "tree" makes it start a program of
// its own and wait for it (both pids beside the engine); the last step writes a package.
bool WriteStandInEngine(const QString& folder)
{
    for (const char* name : kEngineNames) {
        QByteArray script = "#!/bin/sh\n";
        // The patterns match at the start of a line in files of the step's working folder. "slow"
        // uses exec, so the step's process itself becomes the sleep and has no child. "tree" does
        // the opposite: the shell stays as parent, and both pids go beside the program, where the
        // test looks for them.
        if (QByteArray(name) == "Z10A1.exe")
            script += "echo \"[Z10A1] progress 40%\"\n"
                      "if grep -q '^fail' ./*.* 2>/dev/null; then echo 'too little overlap' >&2; exit 2; fi\n"
                      "if grep -q '^slow' ./*.* 2>/dev/null; then exec sleep 60; fi\n"
                      "if grep -q '^tree' ./*.* 2>/dev/null; then\n"
                      "  sleep 300 &\n"
                      "  echo $! > \"$(dirname \"$0\")/child.pid\"\n"
                      "  echo $$ > \"$(dirname \"$0\")/step.pid\"\n"
                      "  wait\n"
                      "fi\n";
        // The last step writes the result into its working folder. printf adds no newline, so the
        // tests can compare the package byte for byte.
        if (QByteArray(name) == "Z10B1.exe")
            script += "printf 'stand-in package' > object.qvm\n";
        script += "exit 0\n";
        QFile file(QDir(folder).filePath(QLatin1String(name)));
        // A short write counts as a failure like a failed open. The execute permission is needed
        // because the server starts these scripts as programs.
        if (!file.open(QIODevice::WriteOnly) || file.write(script) != script.size()
            || !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return false;
    }
    return true;
}

// Each test gets its own engine folder, server and signed-in user, so jobs and scenes of one test
// cannot turn up in another. The client is one object for the whole test and takes on whichever
// user is signed in when a call is made.
class LidoraWebApiWrapperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_files.isValid() && m_engine.isValid());
        // The scripts must exist before the server starts, since their folder is one of its start
        // arguments.
        ASSERT_TRUE(WriteStandInEngine(m_engine.path()));
        StartServer({});
    }
    void TearDown() override { WebServicesManager::GetInstance().ResetForTesting(); }

    // Starts the server with the engine folder and any further options, then signs in. Restarts
    // use it too, so every start passes the same engine folder.
    void StartServer(const QStringList& extra)
    {
        QString error;
        ASSERT_TRUE(m_server.Start(QStringList{QStringLiteral("--engine-dir"), m_engine.path()} + extra, error))
            << error.toStdString();
        ASSERT_TRUE(m_server.SignIn(m_server.server.account));
    }
    // Stops the server and starts it again with other options. Scenes made before the restart are
    // still there afterwards, and the user is signed in anew.
    void RestartServer(const QStringList& extra)
    {
        // Carries out pending deleteLater calls while the server is still up. The event type has
        // to be named, because a test body runs outside the event loop that would otherwise get to
        // them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(m_server.server.Stop());
        StartServer(extra);
    }

    // A photo file of the test: its content tells the stand-in engine what to do.
    QString Photo(const QString& name, const QByteArray& content = "photo")
    {
        QFile file(m_files.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
        return file.fileName();
    }

    // A scene with `count` photos uploaded, their content `content`.
    QString SceneWithPhotos(int count, const QByteArray& content = "photo", const QString& output = {})
    {
        const QString id = m_client.CreatePhotoScene(QStringLiteral("Vase"), Client::EMeshQuality_Standard, false,
                                                     false, output, false, false, false);
        QStringList paths;
        // Every scene uses the same names, p0.jpg, p1.jpg and so on. A second scene overwrites the
        // local files of the first, which is fine because those were uploaded before this helper
        // returned.
        for (int i = 0; i < count; ++i)
            paths << Photo(QStringLiteral("p%1.jpg").arg(i), content);
        int added = 0;
        EXPECT_TRUE(m_client.AddFilesToScene(id, Client::EFileType_Image, paths, added));
        // The service reports the scene's total. It equals the number sent just because the scene
        // is new.
        EXPECT_EQ(added, count);
        return id;
    }

    // If the query fails, the test is marked as failed, but the default status is still returned
    // and the caller goes on.
    Client::EProgressStatus StatusOf(const QString& id)
    {
        Client::SceneProperties properties;
        EXPECT_TRUE(m_client.QueryProperties(id, properties));
        return properties.status;
    }

    // Polls the properties until `wanted` or five seconds.
    bool WaitForStatus(const QString& id, Client::EProgressStatus wanted)
    {
        // The time is checked between polls, so one slow query can make the wait longer than five
        // seconds. Each poll goes through StatusOf, so a failed query also fails the test.
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 5000) {
            if (StatusOf(id) == wanted)
                return true;
            QThread::msleep(100);
        }
        return false;
    }

    QTemporaryDir m_files;
    QTemporaryDir m_engine;
    PhotoSceneServer m_server;
    Client m_client;
};

TEST_F(LidoraWebApiWrapperTest, SceneIsCreatedFilledAndReadBack)
{
    const QString id = m_client.CreatePhotoScene(QStringLiteral("Vase \"one\""), Client::EMeshQuality_Best, true, false,
                                                 QString(), false, true, true);
    ASSERT_FALSE(id.isEmpty());
    int count = 0;
    // Names with folders or quotes in them reach the server as their bare, escaped names.
    ASSERT_TRUE(m_client.AddFilesToScene(id, Client::EFileType_Image,
                                         {Photo(QStringLiteral("a.JPG")), Photo(QStringLiteral("b\"x.png"))}, count));
    EXPECT_EQ(count, 2);
    // The reference added next names this file by its id, so it has to be in the user's storage
    // first.
    ASSERT_TRUE(m_server.PutStorageFile(m_server.server.account.id, QStringLiteral("photo-c"), "photo"));
    ASSERT_TRUE(m_client.AddFilesToScene(id, Client::EFileType_Image,
                                         References{{QStringLiteral("n2://photo-c"), QStringLiteral("c.jpg")}}, count));
    // The count is the scene's, not the request's.
    EXPECT_EQ(count, 3);

    Client::SceneProperties properties;
    ASSERT_TRUE(m_client.QueryProperties(id, properties));
    EXPECT_EQ(properties.sceneId, id);
    EXPECT_EQ(properties.name, QStringLiteral("Vase \"one\""));
    EXPECT_EQ(properties.sceneType, 1);
    EXPECT_EQ(properties.quality, Client::EMeshQuality_Best);
    EXPECT_EQ(properties.status, Client::EProgressStatus_Created);
    EXPECT_EQ(properties.userId, m_server.server.account.id);
    EXPECT_TRUE(properties.creationDate.isValid());
    ASSERT_EQ(properties.files.size(), 3);
    // The bare name is stored with its letter case kept and without the local folder it was read
    // from.
    EXPECT_EQ(properties.files[0].second, QStringLiteral("a.JPG"));
    // The quote in the name arrives as %22 and is stored that way, not turned back into a quote.
    EXPECT_EQ(properties.files[1].second, QStringLiteral("b%22x.png"));
    EXPECT_EQ(properties.files[2].second, QStringLiteral("c.jpg"));

    double progress = -1;
    Client::EProgressStatus status = Client::EProgressStatus_Unknown;
    ASSERT_TRUE(m_client.QueryProgress(id, progress, status));
    // A scene that has photos but was never started answers with progress 0 and Created, not with
    // an error.
    EXPECT_EQ(progress, 0);
    EXPECT_EQ(status, Client::EProgressStatus_Created);
    EXPECT_EQ(m_client.QueryUserId(), m_server.server.account.id);

    QList<Client::SceneProperties> all;
    ASSERT_TRUE(m_client.QuerySceneProperties(all));
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0].sceneId, id);

    const QString scan = m_client.CreateScanScene(QStringLiteral("Scan"), Client::EMeshQuality_Draft, QString(), false);
    ASSERT_FALSE(scan.isEmpty());
    ASSERT_TRUE(m_client.QueryProperties(scan, properties));
    // Scenes made from a scan are told apart by their type: 2 here, 1 for the photo scene above.
    EXPECT_EQ(properties.sceneType, 2);
}

TEST_F(LidoraWebApiWrapperTest, JobRunsToItsEndAndFillsTheStorageFile)
{
    const QString user = m_server.server.account.id;
    // The output file must exist before the scene names it, because a reference to a missing one
    // is refused. The finished job then replaces the "x" in it.
    ASSERT_TRUE(m_server.PutStorageFile(user, QStringLiteral("placeholder"), "x"));
    const QString id = SceneWithPhotos(3, "photo", QStringLiteral("n2://placeholder"));
    EXPECT_EQ(m_client.ProcessPhotoScene(id), id);
    EXPECT_EQ(PhotoSceneServer::WaitForEnd(m_client, id, 20000, 100), Client::EProgressStatus_Done);
    Client::SceneProperties properties;
    ASSERT_TRUE(m_client.QueryProperties(id, properties));
    EXPECT_EQ(properties.status, Client::EProgressStatus_Done);
    EXPECT_EQ(properties.outputFileName, QStringLiteral("placeholder"));
    EXPECT_EQ(m_server.StorageFile(user, QStringLiteral("placeholder")), QByteArray("stand-in package"));
    double progress = 0;
    Client::EProgressStatus status = Client::EProgressStatus_Unknown;
    ASSERT_TRUE(m_client.QueryProgress(id, progress, status));
    EXPECT_EQ(progress, 100);

    const QString download = m_files.filePath(QStringLiteral("download.qvm"));
    ASSERT_TRUE(m_server.DownloadPackage(id, download));
    QFile file(download);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The download and the storage file hold the same bytes, so the result can be fetched either
    // way.
    EXPECT_EQ(file.readAll(), QByteArray("stand-in package"));

    QStringList ids;
    ASSERT_TRUE(m_client.QuerySceneIds(Client::EProgressStatus_Done, ids));
    EXPECT_EQ(ids, QStringList{id});
    // No scene is in the error state, and an empty result is reported as false. The list is not
    // cleared either: it still holds the id from the query before, so callers must check the
    // result before they use it.
    EXPECT_FALSE(m_client.QuerySceneIds(Client::EProgressStatus_Error, ids));
    EXPECT_EQ(ids, QStringList{id});
}

TEST_F(LidoraWebApiWrapperTest, FailedRunEndsInErrorWithItsReason)
{
    // The word in the photos makes the first step exit with code 2, so the run ends before any
    // package is written.
    const QString id = SceneWithPhotos(3, "fail");
    // The start itself succeeds and returns the scene's id. The failure of the engine shows up
    // later, in the status.
    EXPECT_EQ(m_client.ProcessMergedPhotoScene(id), id);
    EXPECT_EQ(PhotoSceneServer::WaitForEnd(m_client, id, 20000, 100), Client::EProgressStatus_Error);
    Client::SceneProperties properties;
    ASSERT_TRUE(m_client.QueryProperties(id, properties));
    EXPECT_EQ(properties.status, Client::EProgressStatus_Error);
    // 8 is the id for a step that failed. A job cut off by a restart gets 9 instead, so the two
    // can be told apart.
    EXPECT_EQ(properties.errorMessageId, 8u);
    // A failed job has nothing to download.
    EXPECT_FALSE(m_server.DownloadPackage(id, m_files.filePath(QStringLiteral("none.qvm"))));
}

TEST_F(LidoraWebApiWrapperTest, RefusedRequestsGiveTheServicesCode)
{
    // One photo short of the three with which other tests start a job.
    const QString twoPhotos = SceneWithPhotos(2);
    const QString scan = m_client.CreateScanScene(QStringLiteral("Scan"), Client::EMeshQuality_Draft, QString(), false);
    // The file exists so that the case with the name ".." is refused for its name and not for a
    // missing reference.
    ASSERT_TRUE(m_server.PutStorageFile(m_server.server.account.id, QStringLiteral("photo-d"), "photo"));
    int count = 0;
    // The cases run in this order on one client, and the last one leaves code 5 behind, which the
    // check after the loop relies on. A new last case would change that number.
    const struct {
        const char* what;
        std::function<bool()> call; // true when the call failed as it should
        int code;
    } cases[] = {
        {"too few photos", [&] { return m_client.ProcessPhotoScene(twoPhotos).isEmpty(); }, 6},
        {"an unknown scene",
         [&] {
             return !m_client.AddFilesToScene(QStringLiteral("0000"), Client::EFileType_Image,
                                              {Photo(QStringLiteral("q.jpg"))}, count);
         },
         4},
        {"an output that is not the user's",
         [&] {
             return m_client
                 .CreatePhotoScene(QStringLiteral("X"), Client::EMeshQuality_Draft, false, false,
                                   QStringLiteral("n2://missing"), false, false, false)
                 .isEmpty();
         },
         10},
        {"a reference outside the storage",
         [&] {
             return !m_client.AddFilesToScene(
                 twoPhotos, Client::EFileType_Image,
                 References{{QStringLiteral("n2://../../accounts.json"), QStringLiteral("a.jpg")}}, count);
         },
         10},
        {"a name that leaves the folder",
         [&] {
             return !m_client.AddFilesToScene(twoPhotos, Client::EFileType_Image,
                                              References{{QStringLiteral("n2://photo-d"), QStringLiteral("..")}},
                                              count);
         },
         1},
        {"a scan scene without its project", [&] { return m_client.ProcessScanScene(scan).isEmpty(); }, 1},
        {"a photo scene through the scan request", [&] { return m_client.ProcessScanScene(twoPhotos).isEmpty(); }, 5},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(c.call()) << c.what;
        // Read straight after the call, because the next answered request replaces the code.
        EXPECT_EQ(m_client.GetLastErrorCode(), c.code) << c.what;
    }
    // A missing file sends nothing and leaves the last code alone.
    EXPECT_FALSE(m_client.AddFilesToScene(twoPhotos, Client::EFileType_Image,
                                          {m_files.filePath(QStringLiteral("missing.jpg"))}, count));
    EXPECT_EQ(m_client.GetLastErrorCode(), 5);
    // The next wait starts from 0.
    EXPECT_FALSE(m_client.QueryUserId().isEmpty());
    // A request that succeeds sets the code back to 0, so an old error does not linger.
    EXPECT_EQ(m_client.GetLastErrorCode(), 0);
    // The photos keep the job busy for a minute, so it cannot have ended when the second start is
    // tried. That start is refused with 5.
    const QString three = SceneWithPhotos(3, "slow");
    EXPECT_EQ(m_client.ProcessPhotoScene(three), three);
    EXPECT_TRUE(m_client.ProcessPhotoScene(three).isEmpty());
    EXPECT_EQ(m_client.GetLastErrorCode(), 5);
    // Ends the job here so that the sleeping step does not outlast the test.
    m_client.CancelPhotoScene(three);
}

TEST_F(LidoraWebApiWrapperTest, AnotherUsersScenesAreNotTheirs)
{
    const QString id = SceneWithPhotos(3);
    // The client object stays the same. Just the signed-in user changes, so the refusals below
    // come from whose scene it is.
    ASSERT_TRUE(m_server.SignIn(OtherAccount()));
    double progress = 0;
    Client::EProgressStatus status = Client::EProgressStatus_Unknown;
    EXPECT_FALSE(m_client.QueryProgress(id, progress, status));
    // The same code as for a scene id the server does not know.
    EXPECT_EQ(m_client.GetLastErrorCode(), 4);
    EXPECT_TRUE(m_client.ProcessPhotoScene(id).isEmpty());
    EXPECT_FALSE(m_client.DeletePhotoScene(id));
    QStringList ids;
    // With no scenes the id query returns false, while the properties query below returns true
    // with an empty list. Callers cannot treat the two alike.
    EXPECT_FALSE(m_client.QuerySceneIds(Client::EProgressStatus_All, ids));
    QList<Client::SceneProperties> all;
    ASSERT_TRUE(m_client.QuerySceneProperties(all));
    EXPECT_TRUE(all.isEmpty());

    ASSERT_TRUE(m_server.SignIn(m_server.server.account));
    // The other user's attempts to start and delete the scene had no effect: it still exists and
    // was never started.
    EXPECT_EQ(StatusOf(id), Client::EProgressStatus_Created);
    ASSERT_TRUE(m_client.QuerySceneIds(Client::EProgressStatus_All, ids));
    EXPECT_EQ(ids, QStringList{id});
}

TEST_F(LidoraWebApiWrapperTest, OneJobRunsAtATimeAndCancelStopsIt)
{
    const QString first = SceneWithPhotos(3, "slow");
    const QString second = SceneWithPhotos(3, "slow");
    ASSERT_EQ(m_client.ProcessPhotoScene(first), first);
    // The second start is accepted while the first job still runs. It is queued, not refused.
    ASSERT_EQ(m_client.ProcessPhotoScene(second), second);
    ASSERT_TRUE(WaitForStatus(first, Client::EProgressStatus_Processing));
    double progress = 0;
    Client::EProgressStatus status = Client::EProgressStatus_Unknown;
    QElapsedTimer clock;
    clock.start();
    // The status turns to Processing before the engine's first percent line has been read, so the
    // progress is polled for up to five seconds until it gets there.
    while (clock.elapsed() < 5000 && m_client.QueryProgress(first, progress, status) && progress < 4)
        QThread::msleep(50);
    EXPECT_EQ(status, Client::EProgressStatus_Processing);
    EXPECT_EQ(progress, 4); // 40 % of the first of ten steps
    // The second waits its turn.
    EXPECT_EQ(StatusOf(second), Client::EProgressStatus_Created);
    int depth = 0;
    ASSERT_TRUE(m_client.QueryWorkerQueueDepth(depth));
    // The depth counts waiting jobs and not the running one, so two started jobs give 1.
    EXPECT_EQ(depth, 1);

    m_client.CancelPhotoScene(first);
    // The cancel is in effect when the call returns, so no polling is needed here.
    EXPECT_EQ(StatusOf(first), Client::EProgressStatus_Canceled);
    // Stopping the first job frees the place, and the second one starts without another request.
    EXPECT_TRUE(WaitForStatus(second, Client::EProgressStatus_Processing));
    // A scene can be deleted while its job runs. Afterwards its id is answered like an unknown
    // one, with code 4.
    EXPECT_TRUE(m_client.DeletePhotoScene(second));
    Client::SceneProperties properties;
    EXPECT_FALSE(m_client.QueryProperties(second, properties));
    EXPECT_EQ(m_client.GetLastErrorCode(), 4);
    QStringList ids;
    ASSERT_TRUE(m_client.QuerySceneIds(Client::EProgressStatus_All, ids));
    // A canceled scene stays in the list, unlike a deleted one.
    EXPECT_EQ(ids, QStringList{first});
}

TEST_F(LidoraWebApiWrapperTest, CancelEndsTheEngineStepAndWhatItStarted)
{
    const QString id = SceneWithPhotos(3, "tree");
    ASSERT_EQ(m_client.ProcessPhotoScene(id), id);
    // Gives 0 when the file is not there yet and also when it is still empty, so the loop below
    // simply tries again in both cases.
    const auto pidIn = [this](const char* name) {
        QFile file(QDir(m_engine.path()).filePath(QLatin1String(name)));
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
    };
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 10000 && (pidIn("step.pid") == 0 || pidIn("child.pid") == 0))
        QThread::msleep(50);
    const qint64 step = pidIn("step.pid");
    const qint64 child = pidIn("child.pid");
    ASSERT_GT(step, 0);
    ASSERT_GT(child, 0);
    // Without this check the end of the test would pass even if the second program had never run.
    // It sleeps for 300 seconds, so it cannot end by itself within the five seconds waited below.
    ASSERT_TRUE(Kvl::Platform::SampleProcessMemory(child).has_value()) << "the step's own program runs";

    m_client.CancelPhotoScene(id);
    EXPECT_EQ(StatusOf(id), Client::EProgressStatus_Canceled);
    // Gone, or a zombie nobody has reaped yet: neither runs on.
    clock.restart();
    // Processes do not vanish the moment they are told to end, so both are polled until neither
    // can be sampled or the time is up.
    while (clock.elapsed() < 5000
           && (Kvl::Platform::SampleProcessMemory(step) || Kvl::Platform::SampleProcessMemory(child)))
        QThread::msleep(50);
    EXPECT_FALSE(Kvl::Platform::SampleProcessMemory(step).has_value()) << "the engine step";
    // This is the harder half: ending the step alone would leave the program it started running on
    // its own.
    EXPECT_FALSE(Kvl::Platform::SampleProcessMemory(child).has_value()) << "the program the step started";
}

TEST_F(LidoraWebApiWrapperTest, RestartFailsTheRunningJobAndResumesTheWaitingOne)
{
    // The first job sleeps in its first step and so holds the only place. The second has plain
    // photos and would finish quickly once it gets its turn.
    const QString running = SceneWithPhotos(3, "slow");
    const QString waiting = SceneWithPhotos(3);
    ASSERT_EQ(m_client.ProcessPhotoScene(running), running);
    ASSERT_EQ(m_client.ProcessPhotoScene(waiting), waiting);
    // The first job must be seen running before the stop. If it were still queued, the restart
    // would resume it like the second one and not fail it.
    ASSERT_TRUE(WaitForStatus(running, Client::EProgressStatus_Processing));
    RestartServer({});

    Client::SceneProperties properties;
    ASSERT_TRUE(m_client.QueryProperties(running, properties));
    EXPECT_EQ(properties.status, Client::EProgressStatus_Error);
    // 9 marks a job that the restart cut off, as opposed to 8 for a step that failed.
    EXPECT_EQ(properties.errorMessageId, 9u);
    // Nobody starts the second job again: the server kept it in the queue and runs it after the
    // restart.
    EXPECT_EQ(PhotoSceneServer::WaitForEnd(m_client, waiting, 20000, 100), Client::EProgressStatus_Done);
}

TEST_F(LidoraWebApiWrapperTest, FaultyAnswersAreFailures)
{
    // Each option pairs a request path with the way its answer goes wrong, so one restart covers
    // all the failures below.
    RestartServer({QStringLiteral("--fault"), QStringLiteral("/3.2/API/queue/traffic=dropped"),
                   QStringLiteral("--fault"), QStringLiteral("/3.2/API/photoscene/foruser=status500"),
                   QStringLiteral("--fault"), QStringLiteral("/3.2/API/photoscene/properties=status503"),
                   QStringLiteral("--fault"), QStringLiteral("/3.2/API/photoscene=truncated"),
                   QStringLiteral("--fault"), QStringLiteral("/3.2/API/user=oversized"), QStringLiteral("--fault"),
                   QStringLiteral("/3.2/API/file=deep")});
    int depth = 5;
    EXPECT_FALSE(m_client.QueryWorkerQueueDepth(depth)) << "a connection dropped mid-body";
    // A failed depth query writes -1 over the old value, so that 0 can still mean an empty queue.
    EXPECT_EQ(depth, -1);
    EXPECT_EQ(PhotoToMeshTask::GetWorkerQueueDepth(), -1);
    QStringList ids{QStringLiteral("kept")};
    EXPECT_FALSE(m_client.QuerySceneIds(Client::EProgressStatus_All, ids)) << "500";
    // Here a failure leaves the caller's list as it was, unlike the depth above.
    EXPECT_EQ(ids, QStringList{QStringLiteral("kept")});
    // The 500 came without an error code of the service's own, so the code is 0. A failed call
    // with code 0 is therefore possible, and the code alone does not show success.
    EXPECT_EQ(m_client.GetLastErrorCode(), 0);
    EXPECT_TRUE(m_client
                    .CreatePhotoScene(QStringLiteral("X"), Client::EMeshQuality_Draft, false, false, QString(), false,
                                      false, false)
                    .isEmpty())
        << "truncated XML";
    EXPECT_TRUE(m_client.QueryUserId().isEmpty()) << "an answer over the budget";
    int count = 7;
    EXPECT_FALSE(m_client.AddFilesToScene(QStringLiteral("0000"), Client::EFileType_Image,
                                          {Photo(QStringLiteral("a.jpg"))}, count))
        << "an answer nested too deep";
    // The count keeps its old value when the answer cannot be read.
    EXPECT_EQ(count, 7);
    QList<Client::SceneProperties> all;
    // The scene list asks for the user's id first, and the oversized answer to that request
    // already makes it fail.
    EXPECT_FALSE(m_client.QuerySceneProperties(all)) << "no user id";
    EXPECT_TRUE(all.isEmpty());
}

TEST_F(LidoraWebApiWrapperTest, SlowAnswerIsWaitedForUnlessAborted)
{
    RestartServer({QStringLiteral("--fault"), QStringLiteral("/3.2/API/queue/traffic=slow")});
    int depth = -1;
    EXPECT_TRUE(m_client.QueryWorkerQueueDepth(depth));
    EXPECT_EQ(depth, 0);
    // The delayed answer takes about two seconds. The bound is a little lower to allow for inexact
    // timing.
    EXPECT_GE(m_client.LastRequestElapsed(), 1900);
    // The timer can fire during the next call because the client runs an event loop while it
    // waits. At 200 ms it comes long before the delayed answer.
    QTimer::singleShot(200, &m_client, [this] { m_client.Abort(); });
    EXPECT_FALSE(m_client.QueryWorkerQueueDepth(depth));
    // An abort ends just the request it interrupts. The next one waits for its answer as usual.
    EXPECT_TRUE(m_client.QueryWorkerQueueDepth(depth));
}

TEST_F(LidoraWebApiWrapperTest, UploadOverTheBoundIsRefusedAndKeepsNothing)
{
    // The bound is in bytes: the 8000 bytes of the first photo are over it, while the second photo
    // holds five.
    RestartServer({QStringLiteral("--max-upload"), QStringLiteral("4000")});
    const QString id = m_client.CreatePhotoScene(QStringLiteral("Vase"), Client::EMeshQuality_Draft, false, false,
                                                 QString(), false, false, false);
    int count = 0;
    EXPECT_FALSE(m_client.AddFilesToScene(id, Client::EFileType_Image,
                                          {Photo(QStringLiteral("big.jpg"), QByteArray(8000, 'x'))}, count));
    ASSERT_TRUE(m_client.AddFilesToScene(id, Client::EFileType_Image, {Photo(QStringLiteral("small.jpg"))}, count));
    // The count is the scene's total, so 1 shows that nothing of the refused upload was kept.
    EXPECT_EQ(count, 1);
}

TEST_F(LidoraWebApiWrapperTest, ExpiredTokenIsRefused)
{
    // The lifetime is in seconds. The restart also signs in again, so the token used below was
    // issued under this setting.
    RestartServer({QStringLiteral("--token-lifetime"), QStringLiteral("3")});
    // Shows that the token works at first, so the refusal after the wait is due to its age.
    EXPECT_FALSE(m_client.QueryUserId().isEmpty());
    // 4.1 seconds is more than one second past the lifetime, which leaves room for times kept in
    // whole seconds.
    QThread::msleep(4100);
    EXPECT_TRUE(m_client.QueryUserId().isEmpty());
}

TEST_F(LidoraWebApiWrapperTest, SignedOutClientSendsNothing)
{
    // The server goes on running. What is missing is the session, so each call below has to fail
    // for that reason.
    WebServicesManager::GetInstance().ResetForTesting();
    EXPECT_TRUE(m_client
                    .CreatePhotoScene(QStringLiteral("X"), Client::EMeshQuality_Draft, false, false, QString(), false,
                                      false, false)
                    .isEmpty());
    EXPECT_FALSE(m_client.GetServerDate());
    int depth = 3;
    EXPECT_FALSE(m_client.QueryWorkerQueueDepth(depth));
    // The depth is set to -1 here as well, just as after a failed answer.
    EXPECT_EQ(depth, -1);
}

} // namespace
} // namespace Kvl::Services::Test
