// The steps the photo and the scan job share, as sequences of the service's
// answers: each sequence ends both kinds of job the same way, with the same
// code, the same retries and the same scenes left on the service.
#include "FakeCloud.h"
#include "FakeTask.h"

#include <app_service/service/jobs/MeshJobState.h>
#include <app_service/service/jobs/PhotoToMeshTask.h>
#include <app_service/service/jobs/ScanToMeshTask.h>
#include <app_service/service/scenedata/CachedPhotoSceneData.h>
#include <app_service/service/scenedata/CachedSceneData.h>
#include <app_service/service/tasks/IUploadFileList.h>
#include <app_service/service/tasks/TaskManager.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using Kvl::Data::UploadFile;
using Kvl::Services::MeshCreationTask;
using Kvl::Services::MeshJobState;
using EState = MeshJobState::EState;
using Kvl::Tests::FakeCloud;
using Kvl::Tests::WaitFor;

namespace {

enum class EKind { Photo, Scan };

class ScanScene : public Kvl::Services::CachedSceneData, public Kvl::Data::IScanFileList {
public:
    QList<UploadFile> GetScanFiles() const override { return {{"/s/front.ply", "scan-1", true, true}}; }
    UploadFile GetProjectFile() const override { return {"/s/room.qvp", "project-1", true, true}; }
};

// The job of that kind, and where the fake service puts its mesh.
std::shared_ptr<Kvl::Data::ISceneData> Job(EKind kind, FakeCloud& cloud)
{
    auto parameters = QSharedPointer<MeshCreationTask::CreationParameters>::create();
    parameters->name = "room";
    parameters->folderId = "inputs";
    cloud.meshName = "room.qvm";
    if (kind == EKind::Scan) {
        auto scene = std::make_shared<ScanScene>();
        parameters->meshFolderId = "inputs";
        cloud.meshFolder = "inputs";
        scene->AttachCreationParams(parameters);
        return scene;
    }
    auto scene = std::make_shared<Kvl::Services::CachedPhotoSceneData>();
    scene->SetTaskIndependentId("{0a0b0c0d-0000-4000-8000-000000000002}");
    scene->AddUploadFile("/p/1.jpg", "id-1", false, true);
    scene->AddUploadFile("/p/2.jpg", "id-2", false, true);
    scene->AddUploadFile("/p/3.jpg", "id-3", false, true);
    cloud.meshFolder = "inputs";
    scene->AttachCreationParams(parameters);
    return scene;
}

struct SEnd {
    int result = -1;
    bool failed = false;
    int sceneRetries = 0; // pauses of the scene's retries
    int scenesMade = 0;
    int scenesLeft = 0; // on the service once the job ended
    bool meshKnown = false;
    // The job's written state at each of its waits (each once, in order),
    // then where it ended.
    std::vector<EState> road;
};

// What a run gave besides its end.
struct SRun : SEnd {
    // The job's states in the order it entered them.
    std::string steps;
    int scenesDeleted = 0;
};

SRun RunJob(EKind kind, const std::function<void(FakeCloud&)>& script,
            const std::function<void(Kvl::Data::ISceneData&)>& onScene = {})
{
    auto cloud = std::make_shared<FakeCloud>();
    const std::shared_ptr<Kvl::Data::ISceneData> scene = Job(kind, *cloud);
    script(*cloud);
    if (onScene)
        onScene(*scene);
    QSharedPointer<MeshCreationTask> task;
    if (kind == EKind::Photo)
        task = QSharedPointer<Kvl::Services::PhotoToMeshTask>::create(cloud, cloud);
    else
        task = QSharedPointer<Kvl::Services::ScanToMeshTask>::create(cloud, cloud);
    task->SetSceneData(scene);
    MeshCreationTask::Limits limits;
    limits.maximumProgressPolls = 50;
    limits.maximumMeshPolls = 20;
    auto pauses = std::make_shared<std::vector<int>>();
    auto state = std::make_shared<MeshJobState>();
    task->SetJobState(state);
    auto road = std::make_shared<std::vector<EState>>();
    const auto pause = [pauses, state, road](int ms) {
        pauses->push_back(ms);
        if (road->empty() || road->back() != state->State())
            road->push_back(state->State());
        return true;
    };
    if (auto* photo = dynamic_cast<Kvl::Services::PhotoToMeshTask*>(task.data())) {
        photo->SetLimits(limits);
        photo->SetPauseFunction(pause);
    } else if (auto* scan = dynamic_cast<Kvl::Services::ScanToMeshTask*>(task.data())) {
        scan->SetLimits(limits);
        scan->SetPauseFunction(pause);
    }
    Kvl::Services::TaskManager manager;
    QFuture<QVariant> future = manager.RunTask(task);
    EXPECT_TRUE(WaitFor([&] { return future.isFinished() && manager.GetRunningTaskCount() == 0; }, 20000));
    QCoreApplication::processEvents();
    SRun end;
    end.result = future.resultCount() > 0 ? future.resultAt(0).toInt() : -1;
    end.failed = task->Failed();
    end.sceneRetries = int(std::count(pauses->begin(), pauses->end(), limits.sceneRetryPauseMs));
    end.scenesMade = cloud->scenesCreated;
    end.scenesLeft = cloud->scenes.size();
    end.meshKnown = !scene->GetCreationParams()->meshFileId.isEmpty();
    end.road = *road;
    end.steps = (kind == EKind::Photo ? qSharedPointerDynamicCast<Kvl::Services::PhotoToMeshTask>(task)->StepsPassed()
                                      : qSharedPointerDynamicCast<Kvl::Services::ScanToMeshTask>(task)->StepsPassed())
                    .join(", ")
                    .toStdString();
    end.scenesDeleted = cloud->deletedScenes.size();
    if (end.road.empty() || end.road.back() != state->State())
        end.road.push_back(state->State());
    EXPECT_EQ(task->JobState().get(), state.get());
    return end;
}

std::string Names(const std::vector<EState>& road)
{
    std::string names;
    for (const EState state : road)
        names += (names.empty() ? "" : ", ") + MeshJobState::Name(state).toStdString();
    return names;
}

using Answers = std::vector<std::pair<double, int>>;
constexpr int kQueued = 4;
constexpr int kProcessing = 5;
constexpr int kDone = 2;
constexpr int kError = 3;
constexpr int kCanceled = 1;
constexpr int kUnknown = 0;

// The states a job passes, written as the same road for both kinds of job:
// I the initial state; f a try of making the scene that the service refused;
// a a try refused at adding the inputs (the scan's scans); p one refused at
// adding the scan project; s one refused at starting the processing; M the
// scene made, given its inputs and started; P the progress polled; W the
// mesh waited for. The photo job makes its scene in one state, the scan job
// in four; a refused try makes the scene again.
std::string Steps(EKind kind, const std::string& road)
{
    const bool photo = kind == EKind::Photo;
    const std::string make = photo ? "ProcessSceneState" : "CreateSceneState";
    const std::string made = photo
                                 ? "ProcessSceneState"
                                 : "CreateSceneState, AddScansToSceneState, AddProjectToSceneState, ProcessSceneState";
    std::string steps;
    for (const char letter : road) {
        std::string step;
        switch (letter) {
        case 'I': step = "InitialState"; break;
        case 'f': step = make; break;
        case 'a': step = photo ? "ProcessSceneState" : "CreateSceneState, AddScansToSceneState"; break;
        case 'p':
            step = photo ? "ProcessSceneState" : "CreateSceneState, AddScansToSceneState, AddProjectToSceneState";
            break;
        case 's': step = made; break;
        case 'M': step = made; break;
        case 'P': step = "GetProgressState"; break;
        case 'W': step = "WaitForMeshCopiedState"; break;
        default: step = std::string("?") + letter; break;
        }
        steps += (steps.empty() ? "" : ", ") + step;
    }
    return steps;
}

struct SSequence {
    const char* name;
    std::function<void(FakeCloud&)> script;
    SEnd end;
    // The states passed, as Steps reads them.
    const char* steps;
};

TEST(MeshJobStepsTest, EachSequenceOfAnswersEndsPhotoAndScanJobsAlike)
{
    const auto progress = [](const Answers& answers) {
        return [answers](FakeCloud& cloud) { cloud.progressScript = FakeCloud::Script(answers); };
    };
    const SSequence sequences[] = {
        {"queued, processing, done",
         progress({{0, kQueued}, {42.7, kProcessing}, {100, kDone}}),
         {0, false, 0, 1, 1, true, {EState::eProcessing, EState::eAwaitingMesh, EState::eDone}},
         "IMPW"},
        {"the scene refused twice, then made",
         [](FakeCloud& cloud) { cloud.createFailures = 2; },
         {0, false, 2, 1, 1, true, {EState::eProcessing, EState::eAwaitingMesh, EState::eDone}},
         "IffMPW"},
        {"the scene refused at every try",
         [](FakeCloud& cloud) { cloud.createFailures = 1000; },
         {261, true, 10, 0, 0, false, {EState::eProcessing, EState::eFailed}},
         "Ifffffffffff"},
        {"unknown states polled again, then done",
         progress({{0, kUnknown}, {10, kUnknown}, {50, kProcessing}, {100, kDone}}),
         {0, false, 0, 1, 1, true, {EState::eProcessing, EState::eAwaitingMesh, EState::eDone}},
         "IMPW"},
        {"an explicit error with its id",
         [](FakeCloud& cloud) {
             cloud.progressScript = FakeCloud::Script({{10, kProcessing}, {20, kError}});
             cloud.errorIds = {5};
         },
         {5, true, 0, 1, 0, false, {EState::eProcessing, EState::eFailed}},
         "IMP"},
        {"an error without an id", progress({{10, kError}}), {262, true, 0, 1, 0, false, {EState::eFailed}}, "IMP"},
        {"cancelled on the service",
         progress({{30, kCanceled}}),
         {262, true, 0, 1, 0, false, {EState::eFailed}},
         "IMP"},
        {"error seven, the scene made again, then done",
         [](FakeCloud& cloud) {
             cloud.progressScript = FakeCloud::Script({{10, kError}});
             cloud.errorIds = {7, 7};
             auto polls = std::make_shared<int>(0);
             cloud.onPoll = [&cloud, polls] {
                 if (++*polls == 3)
                     cloud.progressScript = FakeCloud::Script({{100, kDone}});
             };
         },
         {0, false, 0, 3, 1, true, {EState::eAwaitingMesh, EState::eDone}},
         "IMPMPMPW"},
        {"error seven four times",
         [](FakeCloud& cloud) {
             cloud.progressScript = FakeCloud::Script({{10, kError}});
             cloud.errorIds = {7};
         },
         {7, true, 0, 4, 0, false, {EState::eFailed}},
         "IMPMPMPMP"},
        {"signed out before the job",
         [](FakeCloud& cloud) { cloud.loggedIn = false; },
         {259, true, 0, 0, 0, false, {EState::eFailed}},
         ""},
        {"the mesh never arrives",
         [](FakeCloud& cloud) { cloud.meshNeverArrives = true; },
         {261, true, 0, 1, 0, false, {EState::eProcessing, EState::eAwaitingMesh, EState::eFailed}},
         "IMPW"},
    };
    for (const SSequence& sequence : sequences) {
        for (const EKind kind : {EKind::Photo, EKind::Scan}) {
            const std::string name =
                std::string(sequence.name) + (kind == EKind::Photo ? " (photo job)" : " (scan job)");
            const SRun end = RunJob(kind, sequence.script);
            EXPECT_EQ(end.result, sequence.end.result) << name;
            EXPECT_EQ(end.failed, sequence.end.failed) << name;
            EXPECT_EQ(end.sceneRetries, sequence.end.sceneRetries) << name;
            EXPECT_EQ(end.scenesMade, sequence.end.scenesMade) << name;
            EXPECT_EQ(end.scenesLeft, sequence.end.scenesLeft) << name;
            EXPECT_EQ(end.meshKnown, sequence.end.meshKnown) << name;
            EXPECT_EQ(Names(end.road), Names(sequence.end.road)) << name;
            EXPECT_EQ(end.steps, Steps(kind, sequence.steps)) << name;
        }
    }
}

// A request the service refuses while the scene is made makes the scene
// again after the pause: the unfinished scene is deleted first, so no input
// is ever added twice to a scene the service keeps. The scan job makes its
// scene in four states; each refusal goes back to the first.
TEST(MeshJobStepsTest, ARefusedRequestMakesTheSceneAgain)
{
    const struct {
        const char* name;
        std::function<void(FakeCloud&)> script;
        bool photoToo; // the photo job has no scan project
        const char* steps;
    } cases[] = {
        {"the inputs refused once", [](FakeCloud& cloud) { cloud.addFailures = 1; }, true, "IaMPW"},
        {"the scan project refused once", [](FakeCloud& cloud) { cloud.projectAddFailures = 1; }, false, "IpMPW"},
        {"the processing refused once", [](FakeCloud& cloud) { cloud.processFailures = 1; }, true, "IsMPW"},
    };
    for (const auto& c : cases) {
        for (const EKind kind : {EKind::Photo, EKind::Scan}) {
            if (kind == EKind::Photo && !c.photoToo)
                continue;
            const std::string name = std::string(c.name) + (kind == EKind::Photo ? " (photo job)" : " (scan job)");
            const SRun end = RunJob(kind, c.script);
            EXPECT_EQ(end.result, 0) << name;
            EXPECT_FALSE(end.failed) << name;
            EXPECT_EQ(end.sceneRetries, 1) << name;
            EXPECT_EQ(end.scenesMade, 2) << name;
            EXPECT_EQ(end.scenesDeleted, 1) << name;
            EXPECT_EQ(end.scenesLeft, 1) << name;
            EXPECT_TRUE(end.meshKnown) << name;
            EXPECT_EQ(end.steps, Steps(kind, c.steps)) << name;
        }
    }
}

// A job the service processes already, taken up after a restart, starts
// at its progress: no scene is made, and it goes on to its mesh as a new one.
TEST(MeshJobStepsTest, AJobProcessingOnTheServiceIsFollowedFromItsProgress)
{
    for (const EKind kind : {EKind::Photo, EKind::Scan}) {
        const SRun end = RunJob(
            kind,
            [](FakeCloud& cloud) {
                cloud.scenes["scene-9"].photoAdds = 1;
                cloud.scenes["scene-9"].processing = true;
            },
            [](Kvl::Data::ISceneData& scene) {
                dynamic_cast<Kvl::Services::CachedSceneData&>(scene).SetId("scene-9");
                scene.GetCreationParams()->meshFolderId = "inputs";
            });
        const char* name = kind == EKind::Photo ? "photo job" : "scan job";
        EXPECT_EQ(end.result, 0) << name;
        EXPECT_EQ(end.scenesMade, 0) << name;
        EXPECT_TRUE(end.meshKnown) << name;
        EXPECT_EQ(Names(end.road), Names({EState::eProcessing, EState::eAwaitingMesh, EState::eDone})) << name;
        EXPECT_EQ(end.steps, Steps(kind, "IPW")) << name;
    }
}

} // namespace
