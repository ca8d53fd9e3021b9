/*
 * Tests the project list model without a server, using scene reports, tasks and downloads that the
 * tests move by hand. Finished and failed jobs are passed straight to the model, while running
 * ones reach it through the fixture's task manager. Task changes arrive by way of the event loop,
 * so a test pumps it before reading a row. Results are read from the rows, from signal spies and
 * from the cache folder. Answers to dialogs have to be arranged before the action that opens them.
 */
#include "FakeTasks.h"
#include "ListsTestSupport.h"

#include <app_dashboard/DashboardNubeoListModel.h>
#include <app_dashboard/DashboardNubeoThumbnail.h>
#include <app_dashboard/DashboardThumbnailDelegate.h>
#include <app_dashboard/DashboardUtil.h>
#include <app_dashboard/tasks/DashboardTaskDownloader.h>
#include <app_service/service/jobs/SceneCache.h>
#include <app_service/service/jobs/SceneCacheItem.h>
#include <app_service/service/tasks/SequentialTaskGroup.h>
#include <app_service/service/tasks/TaskManager.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QListView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace Kvl::AppDashboard::Testing {
namespace {

using namespace Kvl::UiBase;
using Kvl::Services::SceneCacheItem;

// Runs the event loop for the given time, so queued and delayed updates get through. The tests
// wait longer after a task's end than after a progress report.
void Pump(int ms = 50)
{
    QTest::qWait(ms);
}

// A download the test finishes by hand.
class ScriptedDownload : public DashboardTaskDownloader {
public:
    ScriptedDownload() : DashboardTaskDownloader(nullptr, {}) {}
    // exchange sets the flag and returns its old value: the first call finds false and returns
    // true, a second finds true and returns false.
    bool Start() override { return !std::exchange(started, true); }
    bool StartDownload() override
    {
        ++asked;
        return true;
    }
    int ProgressValue() const override { return progress; }
    QString OutputFilePath() const override { return output; }
    // The value is stored before the signal goes out, because a listener reads it back through
    // ProgressValue().
    void Move(int value)
    {
        progress = value;
        emit ProgressValueChanged();
    }
    // The output path is the same for a canceled end, so only the flag tells the model whether
    // there is a mesh to announce.
    void End(bool canceled) { emit Stopped(this, canceled); }

    bool started = false;
    int asked = 0;
    int progress = 0;
    QString output = QStringLiteral("/meshes/bust.qvm");
};

// Two calls with the same id give separate objects with equal ids, which lets the tests check that
// jobs are matched by id and not by pointer. The mesh file id is what makes the job count as
// finished. The default date is taken anew at each call.
std::shared_ptr<Kvl::Services::CachedSceneData> FinishedScene(const QString& id, const QString& name,
                                                              const QDateTime& created = QDateTime::currentDateTime(),
                                                              qint64 size = 0)
{
    auto scene = CloudScene(id, QStringLiteral("task-") + id, name, size);
    scene->GetCreationParams()->meshFileId = QStringLiteral("mesh-") + id;
    scene->GetCreationParams()->creationDateTime = created;
    return scene;
}

class DashboardNubeoListModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(data.isValid());
        cache = std::make_unique<Kvl::Services::SceneCache>(data.path());
        DashboardUtil::SetTaskManager(&manager);
        model = std::make_unique<DashboardNubeoListModel>(&view, ETaskType_Dashboard);
        model->SetTaskManager(&manager, true);
        model->SetSceneCache(cache.get());
        model->SetHistoryMaxDays(7);
        // The cached rows are loaded after SetSceneCache has returned, so this lets the loading
        // end before a test adds its own.
        Pump();
    }
    void TearDown() override
    {
        // The model goes first, while the task manager and the cache it points to still exist.
        model.reset();
        DashboardUtil::SetTaskManager(nullptr);
    }

    // The row still belongs to the model. The result is null if the thumbnail is of another type,
    // and must not be kept across a removal.
    DashboardNubeoThumbnail* Row(int row)
    {
        return qobject_cast<DashboardNubeoThumbnail*>(model->ThumbnailAt(row).data());
    }
    QStringList Names()
    {
        QStringList names;
        for (unsigned int row = 0; row < model->ThumbnailCount(); ++row)
            names << Row(static_cast<int>(row))->ProjectName();
        return names;
    }
    // Opens a second cache on the same folder, so it counts what has really been stored and not
    // what the model's own cache object remembers.
    int CachedCount()
    {
        QList<SceneCacheItem> items;
        Kvl::Services::SceneCache reader(data.path());
        reader.LoadItems(items);
        return items.size();
    }

    QTemporaryDir data;
    std::unique_ptr<Kvl::Services::SceneCache> cache;
    Kvl::Services::TaskManager manager;
    QWidget view;
    std::unique_ptr<DashboardNubeoListModel> model;
};

TEST_F(DashboardNubeoListModelTest, ReportsOfOneJobMakeOneRowAndSortByDateNewestFirst)
{
    const QDateTime now = QDateTime::currentDateTime();
    model->OnNubeoDoneSceneData(FinishedScene("a", "Alpha", now.addDays(-2)));
    model->OnNubeoDoneSceneData(FinishedScene("b", "beta", now.addDays(-1)));
    // The same id as the first report, so it updates that row: three reports leave two rows, and
    // two items in the cache.
    model->OnNubeoDoneSceneData(FinishedScene("a", "Alpha", now.addDays(-2)));
    // By date beta comes first, being one day old against Alpha's two. Sorting by name turns the
    // pair around.
    EXPECT_EQ((QStringList{"beta", "Alpha"}), Names());
    model->SetSortMethod(ESortModel_Name, true);
    EXPECT_EQ((QStringList{"Alpha", "beta"}), Names());
    EXPECT_EQ(2, CachedCount());
    // Without a mesh file the job is not finished.
    auto unfinished = FinishedScene("c", "Gamma");
    unfinished->GetCreationParams()->meshFileId.clear();
    model->OnNubeoDoneSceneData(unfinished);
    EXPECT_EQ(2u, model->ThumbnailCount());
}

TEST_F(DashboardNubeoListModelTest, FailedJobsOlderThanTheLimitAreNotListed)
{
    const QDateTime now = QDateTime::currentDateTime();
    // The limit is 7 days, and a job of exactly 7 days is already too old, while one of 6 is still
    // listed.
    model->OnNubeoFailedSceneData(FinishedScene("old", "Old", now.addDays(-7)));
    model->OnNubeoFailedSceneData(FinishedScene("recent", "Recent", now.addDays(-6)));
    EXPECT_EQ(QStringList{"Recent"}, Names());
    EXPECT_EQ(ENubeoTaskStatus_Failed, Row(0)->Status());
    // A negative limit turns the age check off, so even a job of 700 days joins the recent one and
    // makes two rows.
    model->SetHistoryMaxDays(-1);
    model->OnNubeoFailedSceneData(FinishedScene("old", "Old", now.addDays(-700)));
    EXPECT_EQ(2u, model->ThumbnailCount());
}

TEST_F(DashboardNubeoListModelTest, CachedRowsSyncAndOnlyACompleteSyncPrunes)
{
    model->OnNubeoDoneSceneData(FinishedScene("a", "Alpha"));
    model->OnNubeoDoneSceneData(FinishedScene("b", "Beta"));
    ASSERT_EQ(2, CachedCount());

    // A new list starts from the cache, syncing.
    DashboardNubeoListModel restored(&view, ETaskType_Dashboard);
    // The spy is connected before the cache is set, because setting it starts the loading that
    // ends with this signal.
    QSignalSpy loaded(&restored, &DashboardNubeoListModel::CachedThumbnailsLoaded);
    restored.SetSceneCache(cache.get());
    ASSERT_TRUE(loaded.wait(5000));
    ASSERT_EQ(2u, restored.ThumbnailCount());
    auto* first = qobject_cast<DashboardNubeoThumbnail*>(restored.ThumbnailAt(0).data());
    EXPECT_TRUE(first->IsSyncing());

    // A failed sync prunes nothing.
    restored.ReloadAll();
    // The failure counts until the sync completes. Neither row was confirmed, and without the
    // failure report the completion would take both away.
    restored.OnReloadFailed();
    restored.OnReloadCompleted();
    EXPECT_EQ(2u, restored.ThumbnailCount());

    // A sync reporting only Alpha confirms it and takes Beta off list and cache.
    restored.ReloadAll();
    restored.OnNubeoDoneSceneData(FinishedScene("a", "Alpha"));
    restored.OnReloadCompleted();
    ASSERT_EQ(1u, restored.ThumbnailCount());
    auto* alpha = qobject_cast<DashboardNubeoThumbnail*>(restored.ThumbnailAt(0).data());
    EXPECT_EQ(QStringLiteral("Alpha"), alpha->ProjectName());
    EXPECT_FALSE(alpha->IsSyncing());
    EXPECT_EQ(1, CachedCount());
}

TEST_F(DashboardNubeoListModelTest, UploadRowsSurviveASyncThatCannotKnowThem)
{
    // An upload's scene has no cloud id yet, so no sync could report it. Its row must survive a
    // completed sync that names nothing.
    auto upload = QSharedPointer<DrivenUploadTask>::create(CloudScene(QString(), "t-up", "Bust"));
    auto mesh = QSharedPointer<DrivenMeshTask>::create(upload->GetSceneData());
    auto group = QSharedPointer<Kvl::Services::SequentialTaskGroup>::create();
    group->AddTask(upload);
    group->AddTask(mesh);
    manager.RunTaskGroup(group);
    Pump();
    ASSERT_EQ(1u, model->ThumbnailCount());
    model->ReloadAll();
    model->OnReloadCompleted();
    EXPECT_EQ(1u, model->ThumbnailCount());
    // Both tasks are brought to their end so that the manager has nothing running when the fixture
    // is taken down.
    upload->Finish();
    mesh->Finish();
    Pump();
}

// A job's row follows its upload, the switch to the mesh task and its end;
// the close question holds until the job is registered in the cloud.
TEST_F(DashboardNubeoListModelTest, RunningJobFollowsItsStatesToDone)
{
    // Both tasks share this scene, which is how the mesh task finds the row that the upload made.
    auto scene = CloudScene(QString(), "t-job", "Bust");
    auto upload = QSharedPointer<DrivenUploadTask>::create(scene);
    auto mesh = QSharedPointer<DrivenMeshTask>::create(scene);
    auto group = QSharedPointer<Kvl::Services::SequentialTaskGroup>::create();
    group->AddTask(upload);
    group->AddTask(mesh);
    QSignalSpy created(model.get(), &DashboardNubeoListModel::InProgressThumbnailCreated);
    QListView list;
    list.setViewMode(QListView::IconMode);
    list.resize(400, 200);
    list.setModel(model.get());
    list.setItemDelegate(new DashboardThumbnailDelegate(&list));
    list.show();
    manager.RunTaskGroup(group);
    Pump();
    ASSERT_EQ(1u, model->ThumbnailCount());
    ASSERT_EQ(1, created.count());
    // Kept for the whole test, which works only because the row stays the same object when the job
    // moves from the upload to the mesh task.
    DashboardNubeoThumbnail* row = Row(0);
    EXPECT_EQ(ENubeoTaskStatus_Uploading, row->Status());
    EXPECT_FALSE(model->IsSafeToCloseApp());
    // Gathers the text at each stage, and the sequence is compared in one go near the end. With no
    // progress yet it is "Preparing to upload...", at 40 it is "Uploading Bust".
    QStringList texts{row->DisplayedText()};

    upload->Report(40);
    Pump();
    EXPECT_EQ(40, row->Progress());
    texts << row->DisplayedText();
    upload->Finish();
    // The end of the upload makes the group start its next task, and the row changes only after
    // that, hence the longer wait.
    Pump(150);
    EXPECT_EQ(ENubeoTaskStatus_CloudProcessing, row->Status());
    EXPECT_EQ(1u, model->ThumbnailCount()) << "the mesh task takes the same row";
    texts << row->DisplayedText();
    EXPECT_TRUE(model->IsSafeToCloseApp()) << "the photos are in the cloud";

    // The job gets its cloud id and its first mesh progress, and the text goes from "Registering
    // Bust" to "Processing Bust".
    scene->SetId(QStringLiteral("scene-77"));
    mesh->Report(30);
    Pump();
    texts << row->DisplayedText();
    list.repaint();
    EXPECT_TRUE(list.grab().save(QDir(ArtifactFolder()).filePath(QStringLiteral("cloud_job_running.png"))));
    mesh->Report(100);
    mesh->Finish();
    Pump(150);
    EXPECT_EQ(ENubeoTaskStatus_Finished, row->Status());
    EXPECT_TRUE(row->IsNewlyFinished());
    EXPECT_EQ((QStringList{"Preparing to upload...", "Uploading Bust", "Registering Bust", "Processing Bust"}), texts);

    list.repaint();
    EXPECT_TRUE(list.grab().save(QDir(ArtifactFolder()).filePath(QStringLiteral("cloud_job_done.png"))));
}

TEST_F(DashboardNubeoListModelTest, TaskReportedTwiceKeepsOneWatcher)
{
    auto scene = CloudScene("s1", "t1", "Lone");
    auto mesh = QSharedPointer<DrivenMeshTask>::create(scene);
    manager.RunTask(mesh);
    Pump();
    // The manager has already announced this task, so this is the second report. It must add
    // neither a row nor a second watcher.
    model->OnNubeoInProgressTask(mesh, true);
    Pump();
    ASSERT_EQ(1u, model->ThumbnailCount());
    // With no upload before it, a mesh task at progress 0 counts as not registered yet, so the
    // application may not close. The report of 30 changes that.
    EXPECT_FALSE(model->IsSafeToCloseApp());
    // Coalesced progress may skip 1: any value from 1 on means registered.
    mesh->Report(30);
    Pump();
    EXPECT_TRUE(model->IsSafeToCloseApp());
    mesh->Report(100);
    mesh->Finish();
    Pump(150);
    EXPECT_EQ(ENubeoTaskStatus_Finished, Row(0)->Status());
}

// An upload gets a row only when a mesh task follows it in a group, as in the tests above. Here it
// runs by itself.
TEST_F(DashboardNubeoListModelTest, LoneUploadHasNoRowOnTheDashboard)
{
    auto upload = QSharedPointer<DrivenUploadTask>::create(CloudScene(QString(), "t", "Up"));
    manager.RunTask(upload);
    Pump();
    EXPECT_EQ(0u, model->ThumbnailCount());
    upload->Finish();
    Pump();
}

TEST_F(DashboardNubeoListModelTest, CancelAsksAndOnlyYesCancelsTheTask)
{
    auto scene = CloudScene("s", "t", "Bust");
    auto mesh = QSharedPointer<DrivenMeshTask>::create(scene);
    manager.RunTask(mesh);
    Pump();
    ASSERT_EQ(1u, model->ThumbnailCount());
    // Both answers must leave the row and the task as they were, so the question can be asked
    // again in the next round.
    for (const QString& answer : {QStringLiteral("No"), QString()}) {
        QString asked;
        AnswerNextDialog(answer, &asked);
        model->OnThumbnailTaskAction(model->index(0), ENubeoTaskAction_CancelProcessing);
        EXPECT_TRUE(asked.contains(QStringLiteral("Cancel mesh creation?")));
        EXPECT_EQ(1u, model->ThumbnailCount());
        EXPECT_FALSE(mesh->IsCanceled());
    }
    AnswerNextDialog(QStringLiteral("Yes"));
    // The task is a mesh task, yet the upload's cancel action ends it as well, after the same
    // question.
    model->OnThumbnailTaskAction(model->index(0), ENubeoTaskAction_CancelUpload);
    // The row goes at once, although the task itself has not ended yet.
    EXPECT_EQ(0u, model->ThumbnailCount());
    EXPECT_TRUE(mesh->IsCanceled());
    EXPECT_EQ(1, mesh->resumes);
    // The canceled task still comes to its end later. That must not bring the row back or put the
    // job into the cache, and closing is allowed again.
    mesh->Finish();
    Pump(150);
    EXPECT_TRUE(model->IsSafeToCloseApp());
    EXPECT_EQ(0, CachedCount());
}

TEST_F(DashboardNubeoListModelTest, PauseAndResumeReachOnlyUploads)
{
    auto scene = CloudScene(QString(), "t", "Bust");
    auto upload = QSharedPointer<DrivenUploadTask>::create(scene);
    auto mesh = QSharedPointer<DrivenMeshTask>::create(scene);
    auto group = QSharedPointer<Kvl::Services::SequentialTaskGroup>::create();
    group->AddTask(upload);
    group->AddTask(mesh);
    manager.RunTaskGroup(group);
    Pump();
    model->OnThumbnailTaskAction(model->index(0), ENubeoTaskAction_Pause);
    EXPECT_TRUE(upload->IsPaused());
    EXPECT_EQ(QStringLiteral("Paused"), Row(0)->DisplayedText());
    model->OnThumbnailTaskAction(model->index(0), ENubeoTaskAction_Resume);
    EXPECT_FALSE(upload->IsPaused());
    // An invalid index and an action number the list does not handle are both ignored: the upload
    // runs on.
    model->OnThumbnailTaskAction(QModelIndex(), ENubeoTaskAction_Pause);
    model->OnThumbnailTaskAction(model->index(0), static_cast<ENubeoTaskAction>(7));
    EXPECT_FALSE(upload->IsPaused());
    upload->Finish();
    Pump(100);
    mesh->Finish();
    Pump(100);
}

TEST_F(DashboardNubeoListModelTest, DownloadShowsItsProgressAndEndsReady)
{
    model->OnNubeoDoneSceneData(FinishedScene("a", "Alpha"));
    ScriptedDownload* download = nullptr;
    // The model owns the downloader it gets from here; the test keeps only a plain pointer to
    // drive it. The result is turned into a pointer to the base type, which is what the factory
    // returns.
    model->SetDownloadFactory([&download](QWidget*, std::shared_ptr<Kvl::Data::ISceneData>) {
        auto made = std::make_unique<ScriptedDownload>();
        download = made.get();
        return std::unique_ptr<DashboardTaskDownloader>(std::move(made));
    });
    QSignalSpy complete(model.get(), &DashboardNubeoListModel::DownloadComplete);
    model->OnThumbnailTaskAction(model->index(0), ENubeoTaskAction_Download);
    ASSERT_NE(nullptr, download);
    EXPECT_EQ(1, download->asked);
    EXPECT_EQ(QStringLiteral("Preparing to download..."), Row(0)->DisplayedText());
    EXPECT_TRUE(model->IsDownloading());
    // No pumping is needed here: the signal reaches the model directly, so text and progress have
    // changed when Move returns.
    download->Move(45);
    EXPECT_EQ(QStringLiteral("Downloading Alpha"), Row(0)->DisplayedText());
    EXPECT_EQ(45, Row(0)->Progress());
    download->End(false);
    EXPECT_FALSE(model->IsDownloading());
    EXPECT_EQ(ENubeoTaskStatus_Finished, Row(0)->Status());
    ASSERT_EQ(1, complete.count());
    EXPECT_EQ(QStringLiteral("/meshes/bust.qvm"), complete.at(0).at(0).toString());

    // A declined download goes back to ready without a mesh.
    model->OnThumbnailTaskAction(model->index(0), ENubeoTaskAction_Download);
    download->End(true);
    EXPECT_EQ(ENubeoTaskStatus_Finished, Row(0)->Status());
    // Still 1 from the first download: a canceled one ends in the same status but announces no
    // mesh.
    EXPECT_EQ(1, complete.count());
}

TEST_F(DashboardNubeoListModelTest, DeleteWhileSignedOutSaysWhyAndKeepsTheRow)
{
    model->OnNubeoDoneSceneData(FinishedScene("a", "Alpha"));
    QSignalSpy failed(model.get(), &DashboardNubeoListModel::ActionFailed);
    QSignalSpy deleted(model.get(), &DashboardNubeoListModel::ProjectDeleted);
    QString asked;
    // The fixture gives the model no cloud session, so the confirmed delete cannot be done. The
    // second dialog tells why and is closed with OK.
    AnswerNextDialogs({QStringLiteral("Delete Model"), QStringLiteral("OK")}, &asked);
    model->OnThumbnailTaskAction(model->index(0), ENubeoTaskAction_Delete);
    EXPECT_EQ(1u, model->ThumbnailCount());
    EXPECT_EQ(1, failed.count());
    EXPECT_EQ(0, deleted.count());
    EXPECT_TRUE(asked.contains(QStringLiteral("Sign in to delete cloud projects.")));
}

TEST_F(DashboardNubeoListModelTest, ProjectCancelledElsewhereLeavesASubmittedJob)
{
    auto scene = CloudScene(QString(), "t-sub", "Sub");
    auto mesh = QSharedPointer<DrivenMeshTask>::create(scene);
    manager.RunTask(mesh);
    Pump();
    ASSERT_EQ(1u, model->ThumbnailCount());
    // The mesh task is still running, so the row stays.
    model->OnProjectCancelled(scene);
    EXPECT_EQ(1u, model->ThumbnailCount());
    mesh->Finish();
    Pump(150);
    model->OnNubeoFailedSceneData(FinishedScene("x", "Gone"));
    ASSERT_EQ(2u, model->ThumbnailCount());
    // A new scene object with the id of the failed job: the row is found by id and removed, which
    // takes the count from 2 to 1.
    model->OnProjectCancelled(FinishedScene("x", "Gone"));
    EXPECT_EQ(1u, model->ThumbnailCount());
}

} // namespace
} // namespace Kvl::AppDashboard::Testing
