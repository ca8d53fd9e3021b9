// A mesh job's written state, as a table of event sequences: each sequence
// is a road a job takes, with the state after every event.
#include <app_service/service/jobs/MeshJobState.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using Kvl::Services::MeshJobState;
using EState = MeshJobState::EState;

namespace {

// One thing that can happen to a job. The name goes into failure messages, and apply calls a
// single event method on the state and passes its bool back, which the table test reads as whether
// the state changed.
struct SEvent {
    const char* name;
    std::function<bool(MeshJobState&)> apply;
};

const SEvent kUploadStarted{"upload started", [](MeshJobState& s) { return s.OnUploadStarted(); }};
// The bool tells whether a mesh job follows the upload. With true the state stays eUploading until
// processing starts, so this event is expected to report no change.
const SEvent kUploadEndedMeshFollows{"upload ended, mesh follows",
                                     [](MeshJobState& s) { return s.OnUploadEnded(true); }};
// With false nothing follows the upload, so the same call moves eUploading straight to eDone.
const SEvent kUploadEndedAlone{"upload ended, no model", [](MeshJobState& s) { return s.OnUploadEnded(false); }};
const SEvent kProcessingStarted{"processing started", [](MeshJobState& s) { return s.OnProcessingStarted(); }};
const SEvent kProcessed{"processed", [](MeshJobState& s) { return s.OnProcessed(); }};
// The roads expect this event to lead to eDone from eBuilding, eProcessing and eAwaitingMesh
// alike, because a restored job can learn of its mesh without passing the states between.
const SEvent kMeshArrived{"mesh arrived", [](MeshJobState& s) { return s.OnMeshArrived(); }};
const SEvent kDownloadStarted{"download started", [](MeshJobState& s) { return s.OnDownloadStarted(); }};
const SEvent kDownloadEnded{"download ended", [](MeshJobState& s) { return s.OnDownloadEnded(); }};
// The result depends on where the job stands: from eDownloading it returns to eDone, since the
// mesh is still in the cloud, while from eProcessing it gives eFailed. A job in eDone or
// eCancelled stays there.
const SEvent kFailed{"failed", [](MeshJobState& s) { return s.OnFailed(); }};
const SEvent kCancelled{"cancelled", [](MeshJobState& s) { return s.OnCancelled(); }};

// An event and the state expected after it. For an event the job must ignore, after repeats the
// state of the step before.
struct SStep {
    SEvent event;
    EState after;
};

struct SRoad {
    const char* name;
    std::vector<SStep> steps;
};

TEST(MeshJobStateTest, EachRoadOfEventsEndsInItsState)
{
    // To cover a new transition, add a road here. Its first step applies to a job in eBuilding,
    // and every later step starts from the state the previous one left.
    const SRoad roads[] = {
        {"a new cloud job to its download",
         {{kUploadStarted, EState::eUploading},
          {kUploadEndedMeshFollows, EState::eUploading},
          {kProcessingStarted, EState::eProcessing},
          {kProcessed, EState::eAwaitingMesh},
          {kMeshArrived, EState::eDone},
          {kDownloadStarted, EState::eDownloading},
          {kDownloadEnded, EState::eDone}}},
        {"photos all in the cloud already",
         {{kProcessingStarted, EState::eProcessing},
          {kProcessed, EState::eAwaitingMesh},
          {kMeshArrived, EState::eDone}}},
        {"an upload without a model", {{kUploadStarted, EState::eUploading}, {kUploadEndedAlone, EState::eDone}}},
        {"a job restored after its mesh was found", {{kMeshArrived, EState::eDone}}},
        {"a restored job whose mesh was known when it started",
         {{kProcessingStarted, EState::eProcessing}, {kMeshArrived, EState::eDone}}},
        {"the upload fails", {{kUploadStarted, EState::eUploading}, {kFailed, EState::eFailed}}},
        {"refused before it began", {{kFailed, EState::eFailed}}},
        {"the service's error while processing",
         {{kProcessingStarted, EState::eProcessing}, {kFailed, EState::eFailed}}},
        {"the mesh never arrives",
         {{kProcessingStarted, EState::eProcessing}, {kProcessed, EState::eAwaitingMesh}, {kFailed, EState::eFailed}}},
        {"cancelled while uploading", {{kUploadStarted, EState::eUploading}, {kCancelled, EState::eCancelled}}},
        {"cancelled while the mesh is awaited",
         {{kProcessingStarted, EState::eProcessing},
          {kProcessed, EState::eAwaitingMesh},
          {kCancelled, EState::eCancelled}}},
        {"a failed download leaves the mesh in the cloud",
         {{kMeshArrived, EState::eDone}, {kDownloadStarted, EState::eDownloading}, {kFailed, EState::eDone}}},
        {"a cancelled download leaves the mesh in the cloud",
         {{kMeshArrived, EState::eDone},
          {kDownloadStarted, EState::eDownloading},
          {kCancelled, EState::eDone},
          {kDownloadStarted, EState::eDownloading}}},
        {"late reports do not move a failed job",
         {{kProcessingStarted, EState::eProcessing},
          {kFailed, EState::eFailed},
          {kProcessed, EState::eFailed},
          {kMeshArrived, EState::eFailed},
          {kCancelled, EState::eFailed},
          {kDownloadStarted, EState::eFailed}}},
        {"late reports do not move a cancelled job",
         {{kCancelled, EState::eCancelled},
          {kUploadStarted, EState::eCancelled},
          {kProcessingStarted, EState::eCancelled},
          {kFailed, EState::eCancelled}}},
        {"a job never goes back",
         {{kProcessingStarted, EState::eProcessing},
          {kUploadStarted, EState::eProcessing},
          {kProcessed, EState::eAwaitingMesh},
          {kProcessingStarted, EState::eAwaitingMesh},
          {kMeshArrived, EState::eDone},
          {kProcessed, EState::eDone},
          {kFailed, EState::eDone},
          {kCancelled, EState::eDone},
          {kDownloadEnded, EState::eDone}}},
        {"a download is asked only of a finished job",
         {{kDownloadStarted, EState::eBuilding},
          {kUploadStarted, EState::eUploading},
          {kDownloadStarted, EState::eUploading}}},
    };
    for (const SRoad& road : roads) {
        // A fresh state for each road, so that no road depends on the order of the table.
        MeshJobState state;
        EXPECT_EQ(state.State(), EState::eBuilding) << road.name;
        for (const SStep& step : road.steps) {
            // Read before the event is applied, because apply changes the state in place and both
            // the message and the check of the return value need the old one.
            const EState before = state.State();
            const bool changed = step.event.apply(state);
            const std::string where =
                std::string(road.name) + ": " + step.event.name + " in " + MeshJobState::Name(before).toStdString();
            // A mismatch does not stop the road. Later steps go on from the actual state, so one
            // wrong transition can show up as several failures; read the first one first.
            EXPECT_EQ(state.State(), step.after)
                << where << " gave " << MeshJobState::Name(state.State()).toStdString();
            // The return value must agree with the table: failed in eDownloading gives eDone and
            // true, while download ended in eDone leaves eDone and gives false.
            EXPECT_EQ(changed, before != step.after) << where;
        }
    }
}

TEST(MeshJobStateTest, OnlyAFailedOrCancelledJobHasEnded)
{
    MeshJobState state;
    EXPECT_FALSE(state.IsEnded());
    // A mesh arriving takes a new job directly to eDone, which shows that done and ended are
    // different things.
    state.OnMeshArrived();
    EXPECT_FALSE(state.IsEnded()) << "a done job can still be downloaded";
    MeshJobState failed;
    failed.OnFailed();
    EXPECT_TRUE(failed.IsEnded());
    MeshJobState cancelled;
    cancelled.OnCancelled();
    EXPECT_TRUE(cancelled.IsEnded());
    // A copy carries the state with it, so a cancelled job's copy is cancelled too.
    const MeshJobState copy = cancelled;
    EXPECT_EQ(copy.State(), EState::eCancelled);
}

} // namespace
