// The photo-to-mesh job against a scripted service: its road to the mesh,
// its failures with their codes, and a job made again from what it kept
// after the program ended at each confirmed step.
#include "FakeCloud.h"
#include "FakeTask.h"

#include <app_service/service/jobs/PhotoToMeshTask.h>
#include <app_service/service/jobs/SceneCache.h>
#include <app_service/service/jobs/SceneCacheJournal.h>
#include <app_service/service/scenedata/CachedPhotoSceneData.h>
#include <app_service/service/tasks/TaskManager.h>

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QThreadPool>

#include <atomic>
#include <memory>
#include <vector>

using Kvl::Services::CachedPhotoSceneData;
using Kvl::Services::ITask;
using Kvl::Services::MeshCreationTask;
using Kvl::Services::PhotoToMeshTask;
using Kvl::Services::SceneCache;
using Kvl::Services::SceneCacheItem;
using Kvl::Services::TaskManager;
using Kvl::Tests::FakeCloud;
using Kvl::Tests::WaitFor;
using Status = FakeCloud::Status;

namespace {

const QString kPhotosFolder = "photos";

// Builds the scene data of a job with two chosen photos and one deselected. The mesh is asked for
// in a subfolder named after the job, or in the photo folder itself when subfolder is false.
std::shared_ptr<CachedPhotoSceneData> PhotoJob(bool subfolder = true)
{
    auto scene = std::make_shared<CachedPhotoSceneData>();
    // The id is fixed because the restart test hands it to the journal as the key of the kept job.
    scene->SetTaskIndependentId("{0a0b0c0d-0000-4000-8000-000000000001}");
    scene->AddUploadFile("/p/1.jpg", "id-1", false, true);
    scene->AddUploadFile("/p/2.jpg", "id-2", false, true);
    scene->AddUploadFile("/p/3.jpg", "id-3", false, false); // not in the job
    auto parameters = QSharedPointer<MeshCreationTask::CreationParameters>::create();
    parameters->name = "statue";
    parameters->folderId = kPhotosFolder;
    parameters->meshInSubfolder = subfolder;
    scene->AttachCreationParams(parameters);
    return scene;
}

// Tells the fake service where its mesh appears. The flag must match the one given to PhotoJob,
// and the names must match its parameters: with true the folder is "folder:photos/statue", with
// false it is "photos".
void ExpectMeshAt(FakeCloud& cloud, bool subfolder = true)
{
    cloud.meshFolder = subfolder ? "folder:" + kPhotosFolder + "/statue" : kPhotosFolder;
    cloud.meshName = "statue.qvm";
}

// What a run left behind, copied out once the task has finished. The result stays -1 when the
// future holds none, as after a cancel, so errorCode is kept beside it.
struct JobRun {
    int result = -1;
    bool failed = false;
    int errorCode = 0;
    QString progressText;
    std::vector<int> pauses;
};

// Runs the job through a task manager with a clock that does not wait;
// stopAt, when set, is asked before each pause whether the job must stop.
JobRun RunJob(std::shared_ptr<FakeCloud> cloud, std::shared_ptr<Kvl::Data::ISceneData> scene,
              std::shared_ptr<Kvl::Services::IMeshJobJournal> journal = {}, std::function<bool()> stopAt = {},
              std::function<void(PhotoToMeshTask&)> whileRunning = {})
{
    JobRun run;
    auto task = QSharedPointer<PhotoToMeshTask>::create(cloud, cloud, journal);
    task->SetSceneData(scene);
    // Shared with the pause function, which the task keeps, so the list lives as long as either of
    // them needs it.
    auto pauses = std::make_shared<std::vector<int>>();
    task->SetPauseFunction([pauses, stopAt](int ms) {
        pauses->push_back(ms);
        // False tells the job to stop. Without a stopAt the answer is true and the job goes on at
        // once.
        return !(stopAt && stopAt());
    });
    TaskManager manager;
    QFuture<QVariant> future = manager.RunTask(task);
    // Called while the task may already be running, before the wait below, so a test can act on
    // the job midway.
    if (whileRunning)
        whileRunning(*task);
    // Both conditions are needed before the task and the pauses are read: the future can be
    // finished while the manager still counts the task as running.
    EXPECT_TRUE(WaitFor([&] { return future.isFinished() && manager.GetRunningTaskCount() == 0; }, 20000));
    // A cancelled future has no result to read, so the count is checked first.
    if (future.resultCount() > 0)
        run.result = future.resultAt(0).toInt();
    run.failed = task->Failed();
    run.errorCode = task->ErrorCode();
    run.progressText = task->ProgressText();
    run.pauses = *pauses;
    return run;
}

} // namespace

TEST(PhotoToMeshTaskTest, ANewJobGoesFromThePhotosToTheMesh)
{
    auto cloud = std::make_shared<FakeCloud>();
    ExpectMeshAt(*cloud);
    auto scene = PhotoJob();
    const JobRun run = RunJob(cloud, scene);
    EXPECT_EQ(run.result, 0);
    EXPECT_FALSE(run.failed);
    EXPECT_EQ(run.errorCode, 0);
    // Stops the test here on a wrong count, because first() below needs a scene to exist.
    ASSERT_EQ(cloud->scenes.size(), 1);
    const FakeCloud::Scene& made = cloud->scenes.first();
    // Both chosen photos go in with a single add: photoAdds is 1 while photoAddsTotal is 2.
    EXPECT_EQ(made.photoAdds, 1);
    EXPECT_EQ(cloud->photoAddsTotal, 2); // the deselected photo stays out
    EXPECT_EQ(made.outputReference, "n2://hidden-1");
    EXPECT_EQ(cloud->hiddenUploads, 1);
    // Polls paced at 15 times the request, never under 10 s; the mesh folder every 10 s.
    EXPECT_EQ(run.pauses, std::vector<int>({10000, 10000, 10000}));
    // The job writes what it found into the scene's own parameters; the restored job further down
    // relies on the mesh id kept there.
    const auto parameters = scene->GetCreationParams();
    EXPECT_EQ(parameters->meshFileId, "mesh-file");
    EXPECT_EQ(parameters->meshFileSize, 123456);
    EXPECT_EQ(parameters->meshFolderId, "folder:photos/statue");
    EXPECT_EQ(scene->GetId(), "scene-1");
    EXPECT_TRUE(cloud->deletedScenes.isEmpty());
}

// A mesh of the same name already in the folder is not the job's result.
TEST(PhotoToMeshTaskTest, AnEarlierMeshOfTheSameNameIsNotTakenAsTheResult)
{
    // Both places are tried, since the old mesh can lie in the job's subfolder or among the photos
    // themselves.
    for (const bool subfolder : {true, false}) {
        auto cloud = std::make_shared<FakeCloud>();
        ExpectMeshAt(*cloud, subfolder);
        cloud->staleMeshId = "old-mesh";
        // The new mesh comes only after some looks at the folder, so the job meets the old one
        // first and has to keep waiting.
        cloud->meshMissingPolls = 3;
        auto scene = PhotoJob(subfolder);
        const JobRun run = RunJob(cloud, scene);
        EXPECT_EQ(run.result, 0) << run.progressText.toStdString();
        EXPECT_EQ(scene->GetCreationParams()->meshFileId, "mesh-file") << "subfolder " << subfolder;
    }
}

// The earlier mesh never replaced: the job fails and says why.
TEST(PhotoToMeshTaskTest, AnEarlierMeshThatStaysFailsTheJobWithItsReason)
{
    auto cloud = std::make_shared<FakeCloud>();
    ExpectMeshAt(*cloud);
    cloud->staleMeshId = "old-mesh";
    cloud->meshNeverArrives = true;
    auto scene = PhotoJob();
    const JobRun run = RunJob(cloud, scene);
    EXPECT_TRUE(run.failed);
    // The old mesh's id must not be left in the parameters, or the failed job would later look
    // like one whose mesh is known.
    EXPECT_TRUE(scene->GetCreationParams()->meshFileId.isEmpty());
    EXPECT_TRUE(run.progressText.contains("already held")) << run.progressText.toStdString();
}

TEST(PhotoToMeshTaskTest, ASlowServiceIsPolledLessOften)
{
    auto cloud = std::make_shared<FakeCloud>();
    ExpectMeshAt(*cloud);
    // Fifteen times a request of 2000 ms is 30000 ms, which is above the 10 s floor and so becomes
    // the pause.
    cloud->requestMs = 2000;
    cloud->progressScript = FakeCloud::Script({{10, 5}, {100, 2}});
    // The mesh is there at the first look, so the single pause expected below is the one between
    // the two progress polls.
    cloud->meshMissingPolls = 0;
    const JobRun run = RunJob(cloud, PhotoJob());
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(run.pauses, std::vector<int>({30000}));
}

TEST(PhotoToMeshTaskTest, EveryFailureEndsFailedWithItsCodeAndReason)
{
    // The result is expected both from the future and as the task's error code. When
    // sceneCleanedUp is false the checks on the service's scenes are merely skipped.
    struct Case {
        const char* name;
        std::function<void(FakeCloud&)> script;
        int result;
        int pausesOf15s;
        bool sceneCleanedUp;
    };
    const Case cases[] = {
        {"not signed in", [](FakeCloud& c) { c.loggedIn = false; }, 259, 0, false},
        {"placeholder refused", [](FakeCloud& c) { c.refuseHiddenUploads = true; }, 257, 0, false},
        {"scene never made", [](FakeCloud& c) { c.createFailures = 1000; }, 261, 10, false},
        {"service gives up with its id",
         [](FakeCloud& c) {
             c.progressScript = FakeCloud::Script({{10, 3}});
             c.errorIds = {5};
         },
         5, 0, true},
        {"failure without an id",
         [](FakeCloud& c) {
             c.progressScript = FakeCloud::Script({{10, 3}});
         },
         262, 0, true},
        {"error seven four times",
         [](FakeCloud& c) {
             c.progressScript = FakeCloud::Script({{10, 3}});
             c.errorIds = {7};
         },
         7, 0, true},
        {"mesh never arrives", [](FakeCloud& c) { c.meshNeverArrives = true; }, 261, 0, true},
    };
    for (const Case& c : cases) {
        auto cloud = std::make_shared<FakeCloud>();
        ExpectMeshAt(*cloud);
        c.script(*cloud);
        const JobRun run = RunJob(cloud, PhotoJob());
        EXPECT_EQ(run.result, c.result) << c.name;
        EXPECT_TRUE(run.failed) << c.name;
        EXPECT_EQ(run.errorCode, c.result) << c.name;
        EXPECT_FALSE(run.progressText.isEmpty()) << c.name;
        // The 15 s pauses are those between tries at making the scene. Ten of them mean eleven
        // tries, and they tell this failure from the missing mesh, which also ends with 261.
        EXPECT_EQ(std::count(run.pauses.begin(), run.pauses.end(), 15000), c.pausesOf15s) << c.name;
        if (c.sceneCleanedUp) {
            EXPECT_TRUE(cloud->scenes.isEmpty()) << c.name;
            // The scene must have been cancelled on the service as well as gone from its list.
            EXPECT_FALSE(cloud->canceledScenes.isEmpty()) << c.name;
        }
    }
}

TEST(PhotoToMeshTaskTest, ErrorSevenMakesTheSceneAgainThreeTimesAtMost)
{
    auto cloud = std::make_shared<FakeCloud>();
    ExpectMeshAt(*cloud);
    cloud->progressScript = FakeCloud::Script({{10, 3}});
    cloud->errorIds = {7};
    const JobRun run = RunJob(cloud, PhotoJob());
    EXPECT_EQ(run.result, 7);
    // The first scene and three made again. Each failed one is removed, so none is left at the
    // end.
    EXPECT_EQ(cloud->scenesCreated, 4);
    EXPECT_TRUE(cloud->scenes.isEmpty());

    // Recovered at the second restart.
    auto recovering = std::make_shared<FakeCloud>();
    ExpectMeshAt(*recovering);
    recovering->progressScript = FakeCloud::Script({{10, 3}});
    recovering->errorIds = {7, 7};
    // The callback holds this counter by reference, which works because RunJob returns only after
    // its wait for the job.
    int polls = 0;
    recovering->onPoll = [&] {
        // Each failing scene is polled once, so the third poll belongs to the third scene: two
        // errors, then done. That gives three scenes made, with the last one left on the service.
        if (++polls == 3)
            recovering->progressScript = FakeCloud::Script({{100, 2}});
    };
    const JobRun recovered = RunJob(recovering, PhotoJob());
    EXPECT_EQ(recovered.result, 0);
    EXPECT_EQ(recovering->scenesCreated, 3);
    EXPECT_EQ(recovering->scenes.size(), 1);
}

TEST(PhotoToMeshTaskTest, AnUnknownStateIsPolledAgainNeverTakenAsTheEnd)
{
    auto cloud = std::make_shared<FakeCloud>();
    ExpectMeshAt(*cloud);
    cloud->progressScript = FakeCloud::Script({{0, 0}, {0, 0}, {100, 2}});
    const JobRun run = RunJob(cloud, PhotoJob());
    EXPECT_EQ(run.result, 0);
    // Two unknown answers and the final one make three polls, all on the same scene, so an unknown
    // state does not cause a new scene either.
    EXPECT_EQ(cloud->scenes.first().polls, 3);
}

TEST(PhotoToMeshTaskTest, ACancelEndsTheJobAndRemovesItsScene)
{
    auto cloud = std::make_shared<FakeCloud>();
    ExpectMeshAt(*cloud);
    // The service keeps answering that it is processing, so only the cancel can end this job.
    cloud->progressScript = FakeCloud::Script({{10, 5}});
    // Atomic because the polls are counted by the running job while the test waits on the value.
    std::atomic<int> polls{0};
    cloud->onPoll = [&] { ++polls; };
    const JobRun run = RunJob(cloud, PhotoJob(), {}, {}, [&](PhotoToMeshTask& task) {
        // Two polls prove that the scene exists and its progress is being followed, so the cancel
        // has something to remove.
        ASSERT_TRUE(WaitFor([&] { return polls.load() >= 2; }));
        task.GetFuture().cancel();
    });
    // A cancelled future keeps no result; the task's code tells.
    EXPECT_EQ(run.errorCode, int(ITask::ETaskErrorCode_Canceled));
    EXPECT_TRUE(run.failed);
    EXPECT_TRUE(cloud->scenes.isEmpty());
    EXPECT_EQ(cloud->canceledScenes, QStringList({"scene-1"}));
}

TEST(PhotoToMeshTaskTest, AJobWhoseMeshIsKnownIsRestoredWithoutAsking)
{
    auto cloud = std::make_shared<FakeCloud>();
    cloud->frozen = true;
    auto scene = PhotoJob();
    // This id, set before the run, is all the job needs to end with 0; making a scene would mean
    // that it started over.
    scene->GetCreationParams()->meshFileId = "known";
    const JobRun run = RunJob(cloud, scene);
    EXPECT_EQ(run.result, 0);
    EXPECT_FALSE(run.failed);
    EXPECT_EQ(cloud->scenesCreated, 0);
}

// The program ends right after the job kept its n-th step; a job made again
// from the scene cache at the next start ends as an uninterrupted one, with no
// photo added twice to a scene the service holds and no second placeholder.
TEST(PhotoToMeshTaskTest, AJobMadeAgainFromTheCacheAtEachStepEndsTheSame)
{
    // The loop has no fixed end: each round lets one more record be kept, until a run finishes
    // before its limit is reached. With four records, rounds 1 to 4 are cut short and round 5
    // leaves the loop.
    for (int keptSteps = 1;; ++keptSteps) {
        // A new directory for each round, so the cache read after the restart holds only this
        // round's job.
        QTemporaryDir dir;
        auto cloud = std::make_shared<FakeCloud>();
        ExpectMeshAt(*cloud);
        SceneCache cache(dir.path());
        auto scene = PhotoJob();

        // A journal that stops the program after keptSteps records.
        struct EndingJournal : Kvl::Services::SceneCacheJournal {
            using SceneCacheJournal::SceneCacheJournal;
            bool Record(const QString& id, const MeshCreationTask::CreationParameters& p, int status,
                        int progress) override
            {
                // Once the end has come nothing more reaches the cache, just as an ended program
                // could not write.
                if (cloud->frozen)
                    return false;
                // The record is written before the service is frozen, so the n-th step is on disk
                // when the program ends.
                const bool kept = SceneCacheJournal::Record(id, p, status, progress);
                if (++records == keptSteps)
                    cloud->frozen = true;
                return kept;
            }
            // Set after construction, since the inherited constructors do not know these fields.
            // They must be filled in before the run, because Record reads through this pointer.
            FakeCloud* cloud = nullptr;
            int keptSteps = 0;
            int records = 0;
        };
        auto journal =
            std::make_shared<EndingJournal>(cache, scene->GetTaskIndependentId(), scene->GetUploadFiles(), QImage());
        journal->cloud = cloud.get();
        journal->keptSteps = keptSteps;
        // The stop function sees the frozen service at the next pause and ends the job there.
        const JobRun first = RunJob(cloud, scene, journal, [&] { return cloud->frozen; });
        if (!cloud->frozen) {
            // Every step was kept without the end coming: all cases were tried.
            EXPECT_EQ(first.result, 0);
            EXPECT_GE(keptSteps, 4);
            break;
        }
        // Ended at the last step, the job itself is done; before, it is not.
        EXPECT_EQ(first.result == 0, keptSteps == 4) << "step " << keptSteps;
        // The same service goes on with its scenes and counters, so the checks below add up both
        // runs.
        cloud->frozen = false;

        // Lets work still on the global pool finish before the directory is read again.
        QThreadPool::globalInstance()->waitForDone();
        // A second cache over the same directory plays the next start: it knows only what was
        // written there.
        SceneCache restarted(dir.path());
        QList<SceneCacheItem> items;
        ASSERT_TRUE(restarted.LoadItems(items)) << restarted.LastError().toStdString();
        ASSERT_EQ(items.size(), 1) << "step " << keptSteps;
        // The job is built from the loaded item alone, not from the scene object of the first run,
        // so anything it needs must have been kept.
        const JobRun second = RunJob(cloud, items.first().sceneData);
        EXPECT_EQ(second.result, 0) << "step " << keptSteps;
        EXPECT_EQ(items.first().sceneData->GetCreationParams()->meshFileId, "mesh-file") << "step " << keptSteps;
        EXPECT_EQ(cloud->hiddenUploads, 1) << "step " << keptSteps;
        ASSERT_EQ(cloud->scenes.size(), 1) << "step " << keptSteps;
        // A value of 2 would mean that the second run added the photos again to a scene already
        // holding them.
        EXPECT_EQ(cloud->scenes.first().photoAdds, 1) << "step " << keptSteps;
    }
}
