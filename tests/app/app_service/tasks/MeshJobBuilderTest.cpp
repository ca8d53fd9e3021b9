// Every mesh job is built in one place: which tasks a scene's job gets, in
// which order, over which services, and that the tasks of one job share one
// journal.
#include "FakeCloud.h"

#include <app_service/service/cloud/ICloudFileSink.h>
#include <app_service/service/cloud/ICloudFileSource.h>
#include <app_service/service/jobs/MeshDownloadTask.h>
#include <app_service/service/jobs/MeshJobBuilder.h>
#include <app_service/service/jobs/MeshJobState.h>
#include <app_service/service/jobs/PhotoToMeshTask.h>
#include <app_service/service/jobs/ScanToMeshTask.h>
#include <app_service/service/jobs/SceneCache.h>
#include <app_service/service/jobs/SceneCacheJournal.h>
#include <app_service/service/scenedata/CachedPhotoSceneData.h>
#include <app_service/service/scenedata/CachedSceneData.h>
#include <app_service/service/tasks/DownloadTask.h>
#include <app_service/service/tasks/IUploadFileList.h>
#include <app_service/service/tasks/SequentialTaskGroup.h>
#include <app_service/service/tasks/TaskManager.h>
#include <app_service/service/tasks/UploadTask.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QIODevice>
#include <QTemporaryDir>
#include <QUuid>

#include <functional>
#include <memory>
#include <string>

using Kvl::Data::UploadFile;
using Kvl::Services::MeshCreationTask;
using Kvl::Services::MeshJobBuilder;
using Kvl::Services::MeshJobServices;

namespace {

// A storage that is never reached: building a job talks to no service.
class Unreached : public Kvl::Services::ICloudFileSink, public Kvl::Services::ICloudFileSource {
public:
    // Both sign-in answers are no, so a task that is run on this storage after all ends as failed.
    bool IsLoggedIn() override { return false; }
    bool SilentLogin() override { return false; }
    bool FindOrCreateFolder(const QString&, bool, QString&) override { return false; }
    bool FindFile(const QString&, const QString&, QString&, qint64&) override { return false; }
    bool Upload(const QString&, const QString&, const QUuid&, const ICloudFileSink::Progress&, QString&) override
    {
        return false;
    }
    void CancelUpload(const QUuid&) override {}
    void RestoreUpload(const QUuid&) override {}
    bool GetFileSize(const QString&, qint64&) override { return false; }
    bool Download(const QString&, QIODevice&, const QUuid&, const ICloudFileSource::Progress&) override
    {
        return false;
    }
};

// A scene that also lists scan files. It is the list interface, not a photo scene, that sets it
// apart, and the tests expect a scan task for it and no upload.
class ScanFiles : public Kvl::Services::CachedSceneData, public Kvl::Data::IScanFileList {
public:
    QList<UploadFile> GetScanFiles() const override { return {{"/s/front.ply", "scan-1", true, true}}; }
    UploadFile GetProjectFile() const override { return {"/s/room.qvp", "project-1", true, true}; }
};

// Attaches the parameters to the scene it is given and returns that same scene, so it can wrap a
// new scene in place or be called for its effect alone.
std::shared_ptr<Kvl::Data::ISceneData> WithParameters(std::shared_ptr<Kvl::Data::ISceneData> scene)
{
    auto parameters = QSharedPointer<MeshCreationTask::CreationParameters>::create();
    parameters->name = "kettle";
    parameters->folderId = "folder-1";
    scene->AttachCreationParams(parameters);
    return scene;
}

// A photo scene with an independent id of its own, so each call stands for a new job. The flag
// gives a cloud id to the first photo only; the second has none in either case.
std::shared_ptr<Kvl::Data::ISceneData> PhotoScene(bool sent)
{
    auto scene = std::make_shared<Kvl::Services::CachedPhotoSceneData>();
    scene->SetTaskIndependentId(QUuid::createUuid().toString());
    scene->AddUploadFile("/p/1.jpg", sent ? "id-1" : "", false, true);
    scene->AddUploadFile("/p/2.jpg", "", false, true);
    return WithParameters(scene);
}

class MeshJobBuilderTest : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running without a folder.
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    // Makes the set of services a builder works with. The lambdas refer to the fixture, so a
    // builder must not outlive it, and each call hands out the same sink and cloud objects.
    MeshJobServices Services()
    {
        MeshJobServices services;
        services.uploadStorage = [this]() { return std::shared_ptr<Kvl::Services::ICloudFileSink>(sink); };
        services.meshStorage = [this]() { return std::shared_ptr<Kvl::Services::ICloudFileStore>(cloud); };
        services.downloadStorage = [this]() { return std::shared_ptr<Kvl::Services::ICloudFileSource>(sink); };
        // The same object as the mesh storage, so a mesh made by a scene would be found in the
        // store.
        services.photoScenes = [this]() { return std::shared_ptr<Kvl::Services::IPhotoSceneService>(cloud); };
        // Counts its calls, which is how the tests tell whether two tasks share a journal or got
        // one each.
        services.journal = [this](const std::shared_ptr<Kvl::Data::ISceneData>& scene) {
            ++journals;
            return std::make_shared<Kvl::Services::SceneCacheJournal>(cache, scene->GetTaskIndependentId(),
                                                                      QList<UploadFile>(), QImage());
        };
        // A plain pointer: the fixture keeps the manager.
        services.taskManager = &manager;
        return services;
    }

    // Must stay above the cache, whose path is taken from it. Members are built in this order and
    // destroyed in reverse, so the folder also outlasts the cache.
    QTemporaryDir folder;
    Kvl::Services::SceneCache cache{folder.filePath("cache")};
    std::shared_ptr<Unreached> sink = std::make_shared<Unreached>();
    std::shared_ptr<Kvl::Tests::FakeCloud> cloud = std::make_shared<Kvl::Tests::FakeCloud>();
    Kvl::Services::TaskManager manager;
    int journals = 0;
};

// The tasks of a restored job, named by kind, in the order they run.
QStringList Kinds(const QSharedPointer<Kvl::Services::SequentialTaskGroup>& group)
{
    QStringList kinds;
    for (const QSharedPointer<Kvl::Services::ITask>& task : group->Tasks()) {
        // The first cast that succeeds names the task. One of no known kind is listed as "other",
        // so it fails the comparison instead of going unseen.
        if (qSharedPointerDynamicCast<Kvl::Services::UploadTask>(task))
            kinds << "upload";
        else if (qSharedPointerDynamicCast<Kvl::Services::ScanToMeshTask>(task))
            kinds << "scan";
        else if (qSharedPointerDynamicCast<Kvl::Services::PhotoToMeshTask>(task))
            kinds << "photo";
        else
            kinds << "other";
    }
    return kinds;
}

// One restored job. The scene is a function so that it is built fresh when its case runs; an empty
// list of kinds stands for a group without tasks, not for a missing group.
struct SRestoreCase {
    const char* name;
    std::function<std::shared_ptr<Kvl::Data::ISceneData>()> scene;
    bool withUpload;
    QStringList kinds;
};

TEST_F(MeshJobBuilderTest, ARestoredJobGetsTheTasksItsSceneStillNeeds)
{
    // The upload goes in front of the mesh task when it is asked for. If one of the tasks cannot
    // be built, the job gets none: a scan scene with an upload asked for ends with an empty group,
    // although its scan task alone could be built, as the case before shows.
    const SRestoreCase cases[] = {
        {"photos still to send", [] { return PhotoScene(false); }, true, {"upload", "photo"}},
        {"photos sent, the mesh job waits", [] { return PhotoScene(true); }, false, {"photo"}},
        {"a scan job", [] { return WithParameters(std::make_shared<ScanFiles>()); }, false, {"scan"}},
        {"a scan job has no photos to send", [] { return WithParameters(std::make_shared<ScanFiles>()); }, true, {}},
        {"no creation parameters", [] { return std::make_shared<Kvl::Services::CachedPhotoSceneData>(); }, true, {}},
    };
    for (const SRestoreCase& item : cases) {
        MeshJobBuilder builder(Services());
        const auto scene = item.scene();
        const auto group = builder.NewRestoredJob(scene, item.withUpload);
        // A group is returned even when it is empty, so callers have to look at its tasks to see
        // whether there is work.
        ASSERT_TRUE(group) << item.name;
        EXPECT_EQ(Kinds(group), item.kinds) << item.name;
        // Compares pointers: the tasks must hold the very scene they were built for, not a copy.
        for (const QSharedPointer<Kvl::Services::ITask>& task : group->Tasks())
            EXPECT_EQ(task->GetSceneData(), scene) << item.name;
    }
}

TEST_F(MeshJobBuilderTest, TheTasksOfOneJobShareOneJournalAndEachJobHasItsOwn)
{
    MeshJobBuilder builder(Services());
    const auto first = PhotoScene(false);
    QString error;
    // The returned task is not kept, yet the upload built next finds the same journal, so sharing
    // does not depend on the caller holding the first task.
    ASSERT_TRUE(builder.NewMeshTask(first, error)) << error.toStdString();
    ASSERT_TRUE(builder.NewUploadTask(first, error)) << error.toStdString();
    EXPECT_EQ(journals, 1);
    // Another scene with an id of its own, so the count goes from 1 to 2.
    ASSERT_TRUE(builder.NewMeshTask(PhotoScene(false), error));
    EXPECT_EQ(journals, 2);
    // A scene without an id of its own is a job of its own too.
    auto unnamed = std::make_shared<Kvl::Services::CachedPhotoSceneData>();
    WithParameters(unnamed);
    // Neither this scene nor the next has its independent id set. They must not be taken for one
    // job because of that, so each adds a journal: 2 + 1 + 1 = 4.
    ASSERT_TRUE(builder.NewMeshTask(unnamed, error));
    auto another = std::make_shared<Kvl::Services::CachedPhotoSceneData>();
    WithParameters(another);
    ASSERT_TRUE(builder.NewMeshTask(another, error));
    EXPECT_EQ(journals, 4);
}

// The job's written state is one for its upload and its mesh task, and
// starts at building; a job of its own starts its own.
TEST_F(MeshJobBuilderTest, TheTasksOfOneJobMoveThroughOneWrittenState)
{
    MeshJobBuilder builder(Services());
    const auto scene = PhotoScene(false);
    QString error;
    const auto mesh = builder.NewMeshTask(scene, error);
    const auto upload = builder.NewUploadTask(scene, error);
    ASSERT_TRUE(mesh && upload);
    ASSERT_TRUE(mesh->JobState());
    // Compares pointers, so both tasks must hold the same state object; equal values would not be
    // enough.
    EXPECT_EQ(mesh->JobState(), upload->JobState());
    EXPECT_EQ(mesh->JobState()->State(), Kvl::Services::MeshJobState::EState::eBuilding);
    const auto other = builder.NewRestoredJob(PhotoScene(false), true);
    // An ASSERT, because the positions 0 and 1 are read next. The upload stands first, since the
    // mesh task needs the photos it sends.
    ASSERT_EQ(other->Count(), 2);
    const auto otherUpload = qSharedPointerDynamicCast<Kvl::Services::UploadTask>(other->Tasks().at(0));
    const auto otherMesh = qSharedPointerDynamicCast<MeshCreationTask>(other->Tasks().at(1));
    ASSERT_TRUE(otherUpload && otherMesh);
    EXPECT_EQ(otherUpload->JobState(), otherMesh->JobState());
    // Both jobs are at the same step, so only the object tells their states apart.
    EXPECT_NE(otherMesh->JobState(), mesh->JobState());
}

TEST_F(MeshJobBuilderTest, AJobThatCannotBeBuiltSaysWhyAndBuildsNothing)
{
    // Its own copy of the services without a manager, moved into the builder below and not used
    // afterwards.
    MeshJobServices without = Services();
    without.taskManager = nullptr;
    MeshJobBuilder builder(std::move(without));
    QString error;
    // Each refusal overwrites the error text, so the text is checked straight after its call. This
    // scene has no parameters, which is what the first message names.
    EXPECT_FALSE(builder.NewMeshTask(std::make_shared<Kvl::Services::CachedPhotoSceneData>(), error));
    EXPECT_EQ(error, QStringLiteral("The project carries no creation parameters."));
    // This scene does carry parameters, so it gets past that check and is refused for its lack of
    // photos.
    EXPECT_FALSE(builder.NewUploadTask(WithParameters(std::make_shared<ScanFiles>()), error));
    EXPECT_EQ(error, QStringLiteral("The project holds no photos to upload."));
    // The missing manager did not keep the builder from being made; it is reported when the
    // manager is asked for.
    EXPECT_EQ(builder.TaskManager(error), nullptr);
    EXPECT_EQ(error, QStringLiteral("The task manager is not available."));
    // The refusals come before a journal is asked for, so a job that cannot be built leaves
    // nothing behind.
    EXPECT_EQ(journals, 0);
}

TEST_F(MeshJobBuilderTest, ARestoredUploadTakesEveryPhotoOfItsSceneIntoTheJobsFolder)
{
    MeshJobBuilder builder(Services());
    // The first photo of this scene already has a cloud id and the second has none; both must
    // still appear in the upload, in the order of the scene.
    const auto upload = builder.NewRestoredUpload(PhotoScene(true));
    ASSERT_TRUE(upload);
    EXPECT_EQ(upload->GetSourceUrls(), QStringList({"/p/1.jpg", "/p/2.jpg"}));
    EXPECT_EQ(upload->GetSceneData()->GetCreationParams()->name, QStringLiteral("kettle"));
}

TEST_F(MeshJobBuilderTest, ADownloadRunsOnTheJobsManager)
{
    MeshJobBuilder builder(Services());
    // Takes a file id and a path but no scene, so it is not tied to a job.
    const auto download = builder.NewDownload("mesh-1", folder.filePath("mesh.qvm"));
    ASSERT_TRUE(download);
    QString error;
    EXPECT_EQ(builder.TaskManager(error), &manager);
}

// A mesh download belongs to the job built here for its scene, or for a scene
// of the same cloud id (as a sync brings it anew), and carries that job's
// written state; a project built elsewhere gets none.
TEST_F(MeshJobBuilderTest, AMeshDownloadCarriesTheWrittenStateOfTheJobBuiltForItsScene)
{
    MeshJobBuilder builder(Services());
    // PhotoScene returns the base type; the cast is valid because it creates exactly this class.
    // It is needed for SetId, which sets the cloud id, a different one from the independent id
    // that PhotoScene gives.
    const auto scene = std::static_pointer_cast<Kvl::Services::CachedPhotoSceneData>(PhotoScene(true));
    scene->SetId("scene-1");
    QString error;
    const auto mesh = builder.NewMeshTask(scene, error);
    ASSERT_TRUE(mesh) << error.toStdString();
    // Built after the first job so that the table also shows that an earlier job is still found
    // once a newer one exists.
    const auto later = builder.NewMeshTask(PhotoScene(false), error);
    ASSERT_TRUE(later) << error.toStdString();
    // A separate object with the same cloud id and nothing else in common with the first scene, so
    // only that id can lead to the job.
    auto again = std::make_shared<Kvl::Services::CachedPhotoSceneData>();
    again->SetId("scene-1");
    auto stranger = std::make_shared<Kvl::Services::CachedPhotoSceneData>();
    stranger->SetId("scene-2");
    Kvl::Services::MeshDownloadTask::Target target;
    target.fileId = "mesh-1";
    target.downloadPath = folder.filePath("mesh.download");
    target.file = folder.filePath("mesh.qvm");
    // The state column holds the expected object itself, with null where no job matches. The later
    // job's scene has no cloud id set and has to be found by the scene alone.
    const struct {
        const char* what;
        std::shared_ptr<Kvl::Data::ISceneData> scene;
        std::shared_ptr<const Kvl::Services::MeshJobState> state;
    } cases[] = {
        {"the job's own scene", scene, mesh->JobState()},
        {"its scene brought anew", again, mesh->JobState()},
        {"the later job's scene", later->GetSceneData(), later->JobState()},
        {"a project built elsewhere", stranger, nullptr},
        {"no project", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        const auto download = builder.NewMeshDownload(c.scene, target);
        // A download is built in every case, even without a project; only the written state is
        // left out when there is no job.
        ASSERT_TRUE(download) << c.what;
        EXPECT_EQ(download->JobState(), c.state) << c.what;
        EXPECT_EQ(download->GetTarget().file, target.file) << c.what;
        // The task has not run yet, so nothing is placed and there is no mesh path to give.
        EXPECT_EQ(download->Placement(), Kvl::Services::MeshDownloadTask::EPlacement::eNotArrived) << c.what;
        EXPECT_TRUE(download->MeshPath().isEmpty()) << c.what;
    }
    // Without this the table would also pass if both jobs shared one state.
    EXPECT_NE(mesh->JobState(), later->JobState());
}

// A download moves only a job it finds done: the end of one started for a job
// still being built leaves the job where it stood.
TEST_F(MeshJobBuilderTest, ADownloadOfAJobNotDoneLeavesItsWrittenState)
{
    MeshJobBuilder builder(Services());
    const auto scene = PhotoScene(false);
    QString error;
    const auto mesh = builder.NewMeshTask(scene, error);
    ASSERT_TRUE(mesh) << error.toStdString();
    Kvl::Services::MeshDownloadTask::Target target;
    target.fileId = "mesh-1";
    target.downloadPath = folder.filePath("mesh.download");
    target.file = folder.filePath("mesh.qvm");
    const auto download = builder.NewMeshDownload(scene, target);
    ASSERT_TRUE(download);
    // The final check means something only if the download holds the state of this very job, so
    // the test stops here if it does not.
    ASSERT_EQ(download->JobState(), mesh->JobState());
    manager.RunTask(download);
    // This wait blocks without handling events, so calls queued to this thread by the end of the
    // task are delivered only by processEvents below. A check of the state before that could miss
    // a late change.
    download->GetFuture().waitForFinished();
    QCoreApplication::processEvents();
    EXPECT_TRUE(download->Failed()) << "the storage here is never signed in";
    // The run has ended as failed, and still the state is the one the job had when it was built.
    EXPECT_EQ(mesh->JobState()->State(), Kvl::Services::MeshJobState::EState::eBuilding);
}

} // namespace
