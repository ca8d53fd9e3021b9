// The scan job on the shared cloud job body: its own inputs and their checks.
#include "FakeCloud.h"
#include "FakeTask.h"

#include <app_service/service/jobs/ScanToMeshTask.h>
#include <app_service/service/scenedata/CachedSceneData.h>
#include <app_service/service/tasks/IUploadFileList.h>
#include <app_service/service/tasks/TaskManager.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using Kvl::Data::UploadFile;
using Kvl::Services::ITask;
using Kvl::Services::MeshCreationTask;
using Kvl::Services::ScanToMeshTask;
using Kvl::Services::TaskManager;
using Kvl::Tests::FakeCloud;
using Kvl::Tests::WaitFor;

namespace {

// The job is handed only the scene, so the scan list has to be the same object as the cached scene
// that holds the id and the creation parameters. Both inputs are public, so a case can spoil one
// of them just before the run.
class ScanJobScene : public Kvl::Services::CachedSceneData, public Kvl::Data::IScanFileList {
public:
    QList<UploadFile> GetScanFiles() const override { return scans; }
    UploadFile GetProjectFile() const override { return project; }
    QList<UploadFile> scans;
    UploadFile project;
};

// A job that is valid as it stands: both scans and the project already have file ids, so a test
// has to change only the input it is about.
std::shared_ptr<ScanJobScene> ScanJob()
{
    auto scene = std::make_shared<ScanJobScene>();
    scene->scans = {{"/s/a.scan", "scan-a", false, true}, {"/s/b.scan", "scan-b", false, true}};
    scene->project = {"/s/room.qvp", "project-1", false, true};
    auto parameters = QSharedPointer<MeshCreationTask::CreationParameters>::create();
    parameters->name = "room";
    parameters->meshFolderId = "meshes";
    scene->AttachCreationParams(parameters);
    return scene;
}

// Runs the job to its end and returns its first result as a number: 0 on success, an error code on
// failure, and -1 when the future holds no result. The pause function returns true at once, so an
// hour of polling passes without waiting. The pointer failed must not be null.
int RunScanJob(std::shared_ptr<FakeCloud> cloud, std::shared_ptr<Kvl::Data::ISceneData> scene, bool* failed)
{
    auto task = QSharedPointer<ScanToMeshTask>::create(cloud, cloud);
    task->SetSceneData(scene);
    task->SetPauseFunction([](int) { return true; });
    TaskManager manager;
    QFuture<QVariant> future = manager.RunTask(task);
    // The future can finish before the manager has let go of the task, so both are waited for.
    // EXPECT is used because ASSERT can't return from a function that has a result.
    EXPECT_TRUE(WaitFor([&] { return future.isFinished() && manager.GetRunningTaskCount() == 0; }, 20000));
    *failed = task->Failed();
    return future.resultCount() > 0 ? future.resultAt(0).toInt() : -1;
}

} // namespace

TEST(ScanToMeshTaskTest, TheScansThenTheProjectGoToOneScanScene)
{
    auto cloud = std::make_shared<FakeCloud>();
    cloud->meshFolder = "meshes";
    cloud->meshName = "room.qvm";
    auto scene = ScanJob();
    // Starts as the opposite of what is expected, so the check below also shows that the helper
    // wrote it.
    bool failed = true;
    EXPECT_EQ(RunScanJob(cloud, scene, &failed), 0);
    EXPECT_FALSE(failed);
    ASSERT_EQ(cloud->scenes.size(), 1);
    // The reference is made from the id of the first scan, so the order of the scans matters: with
    // the two swapped it would name scan-b.
    EXPECT_EQ(cloud->scenes.first().outputReference, "n2://scan-a");
    EXPECT_EQ(cloud->scanAdds, 2);
    EXPECT_EQ(cloud->projectAdds, 1);
    EXPECT_EQ(cloud->hiddenUploads, 0);
    // The job writes the id of the mesh it found into the creation parameters of the scene, where
    // later steps can read it.
    EXPECT_EQ(scene->GetCreationParams()->meshFileId, "mesh-file");
}

// The scan job looks for its mesh every 30 s, for an hour as the photo job does.
TEST(ScanToMeshTaskTest, TheMeshFolderIsLookedAtEveryThirtySecondsForAnHour)
{
    auto cloud = std::make_shared<FakeCloud>();
    cloud->meshFolder = "meshes";
    cloud->meshName = "room.qvm";
    // Two looks at the folder find nothing and the third finds the mesh, so exactly two polling
    // pauses are expected below.
    cloud->meshMissingPolls = 2;
    auto task = QSharedPointer<ScanToMeshTask>::create(cloud, cloud);
    auto scene = ScanJob();
    task->SetSceneData(scene);
    // Shared with the lambda by value, so the list lives as long as the task may still call its
    // pause function.
    auto pauses = std::make_shared<std::vector<int>>();
    task->SetPauseFunction([pauses](int ms) {
        pauses->push_back(ms);
        return true;
    });
    TaskManager manager;
    QFuture<QVariant> future = manager.RunTask(task);
    ASSERT_TRUE(WaitFor([&] { return future.isFinished() && manager.GetRunningTaskCount() == 0; }, 20000));
    EXPECT_FALSE(task->Failed());
    // Counts only pauses of the polling length; pauses of another length do not matter here.
    EXPECT_EQ(std::count(pauses->begin(), pauses->end(), ScanToMeshTask::SCAN_MESH_POLL_PAUSE_MS), 2);
    // Pause times number of polls is the longest wait: 30,000 ms times 120 polls is 3,600,000 ms,
    // one hour. One factor is widened first, so the product is not computed in int.
    EXPECT_EQ(qint64(ScanToMeshTask::SCAN_MESH_POLL_PAUSE_MS) * ScanToMeshTask::SCAN_MAXIMUM_MESH_POLLS,
              qint64(MeshCreationTask::Limits().meshPollPauseMs) * MeshCreationTask::Limits().maximumMeshPolls);

    auto never = std::make_shared<FakeCloud>();
    never->meshFolder = "meshes";
    never->meshName = "room.qvm";
    never->meshNeverArrives = true;
    bool failed = false;
    EXPECT_EQ(RunScanJob(never, ScanJob(), &failed), int(ITask::ETaskErrorCode_RetryLimitExceeded));
    EXPECT_TRUE(failed);
    // The job gives up after exactly the permitted number of looks, neither one earlier nor one
    // later.
    EXPECT_EQ(never->meshPolls, ScanToMeshTask::SCAN_MAXIMUM_MESH_POLLS);
}

TEST(ScanToMeshTaskTest, InputsThatAreNotInTheCloudEndTheJobBeforeAnyScene)
{
    struct Case {
        const char* name;
        std::function<void(ScanJobScene&)> change;
    };
    const Case cases[] = {
        {"a scan without id", [](ScanJobScene& s) { s.scans[1].fileId.clear(); }},
        {"no scans", [](ScanJobScene& s) { s.scans.clear(); }},
        {"project without id", [](ScanJobScene& s) { s.project.fileId.clear(); }},
    };
    for (const Case& c : cases) {
        // A new cloud and a new scene for each case keep the scene counter and the spoiled input
        // from reaching the next case.
        auto cloud = std::make_shared<FakeCloud>();
        auto scene = ScanJob();
        c.change(*scene);
        bool failed = false;
        EXPECT_EQ(RunScanJob(cloud, scene, &failed), int(ITask::ETaskErrorCode_ContentNotFound)) << c.name;
        EXPECT_TRUE(failed) << c.name;
        EXPECT_EQ(cloud->scenesCreated, 0) << c.name;
    }
}

TEST(ScanToMeshTaskTest, AJobResumedInProcessingCanStillMakeItsSceneAgain)
{
    auto cloud = std::make_shared<FakeCloud>();
    cloud->meshFolder = "meshes";
    cloud->meshName = "room.qvm";
    // The scene an earlier run started, which then fails with error 7.
    cloud->scenes["scene-old"].processing = true;
    cloud->progressScript = FakeCloud::Script({{10, 3}});
    cloud->errorIds = {7};
    int polls = 0;
    // From the second poll on the script reaches 100, so the scene made as a replacement can
    // finish. With the first script still in place it would run into the same failure.
    cloud->onPoll = [&] {
        if (++polls == 2)
            cloud->progressScript = FakeCloud::Script({{100, 2}});
    };
    auto scene = ScanJob();
    scene->SetId("scene-old");
    bool failed = true;
    EXPECT_EQ(RunScanJob(cloud, scene, &failed), 0);
    EXPECT_FALSE(failed);
    EXPECT_EQ(cloud->deletedScenes, QStringList({"scene-old"}));
    // Both adds belong to the replacement scene: the old one was already processing and gets no
    // files again, otherwise the count would be 4.
    EXPECT_EQ(cloud->scanAdds, 2);
    // The scene now carries the id of the replacement, so a later resume would not ask for the
    // deleted scene-old.
    EXPECT_EQ(scene->GetId(), "scene-1");
}
