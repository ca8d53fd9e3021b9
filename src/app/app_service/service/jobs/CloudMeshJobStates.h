#pragma once

// Private to the cloud mesh tasks: the steps of a job on the service as the
// states of one Qt state machine, run on the job's worker thread. Each state
// runs its step on entry and ends it with its own signal (QState's finished
// is Qt's own to emit): Finished to the next step, error to stop the
// machine, Retry to try the road to a processing scene again after a failed
// request, RestartCreationProcess back to making the scene after the
// service's error 7. Entering a step moves the job's written state: making
// the scene and polling it is processing, looking for the mesh file is
// awaiting the mesh. The photo and the scan job share the states that do the
// same; each has its own requests that make and start its scene.

#include "CloudMeshJob.h"

#include <QState>

class QStateMachine;

namespace Kvl::Services {

namespace MeshJobStates {

class BaseState : public QState {
    Q_OBJECT

public:
    // `name` is the state's object name, the one the job records on entry.
    BaseState(CloudMeshJob& job, const char* name);

signals:
    void Finished();
    void error();

protected:
    void onEntry(QEvent* event) final;
    virtual void RunStep() {}
    // Ends the step as it went: Finished when done, error otherwise.
    void End(CloudMeshJob::Step step);

    CloudMeshJob& m_job;
};

// Waits for the job's body to choose the first step.
class InitialState : public BaseState {
    Q_OBJECT

public:
    explicit InitialState(CloudMeshJob& job) : BaseState(job, "InitialState") {}

signals:
    void ResetStates();
    void CreateScene();
    void QueryProgress();
};

// One request of the road to a processing scene. A failed request waits for
// the pause and asks for the road again (Retry); the tries of one road are
// bounded. The state that makes the scene opens the road: the job's inputs
// and the mesh's place are checked before its first try.
class RequestState : public BaseState {
    Q_OBJECT

public:
    RequestState(CloudMeshJob& job, const char* name, bool opensRoad) : BaseState(job, name), m_opensRoad(opensRoad) {}

signals:
    void Retry();

protected:
    void RunStep() override;
    // The request; false when it failed (the job's code and log say why).
    virtual bool Attempt() = 0;

private:
    const bool m_opensRoad;
};

// Polls the scene's progress until the service is done; its error id 7
// makes the scene again, a bounded number of times.
class GetProgressState : public BaseState {
    Q_OBJECT

public:
    explicit GetProgressState(CloudMeshJob& job) : BaseState(job, "GetProgressState") {}

signals:
    void RestartCreationProcess();

protected:
    void RunStep() override;
};

// Looks for the finished mesh in the mesh folder, until it is there or no
// task runs for the scene any more.
class WaitForMeshCopiedState : public BaseState {
    Q_OBJECT

public:
    explicit WaitForMeshCopiedState(CloudMeshJob& job) : BaseState(job, "WaitForMeshCopiedState") {}

protected:
    void RunStep() override;
};

} // namespace MeshJobStates

namespace PhotoToMeshStates {

using MeshJobStates::GetProgressState;
using MeshJobStates::InitialState;
using MeshJobStates::WaitForMeshCopiedState;

// Makes the photo scene (after the mesh's place in the folder), gives it the
// photos and starts its processing, in one try.
class ProcessSceneState : public MeshJobStates::RequestState {
    Q_OBJECT

public:
    explicit ProcessSceneState(PhotoMeshJob& job) : RequestState(job, "ProcessSceneState", true), m_photoJob(job) {}

protected:
    bool Attempt() override;

private:
    PhotoMeshJob& m_photoJob;
};

// The four states on `machine` (their parent) with the transitions between
// them; the initial state, whose CreateScene or QueryProgress starts the job.
InitialState* BuildStateMachine(PhotoMeshJob& job, QStateMachine& machine);

} // namespace PhotoToMeshStates

namespace ScanToMeshStates {

using MeshJobStates::GetProgressState;
using MeshJobStates::InitialState;
using MeshJobStates::WaitForMeshCopiedState;

// Makes the scan scene whose output location is the first scan.
class CreateSceneState : public MeshJobStates::RequestState {
    Q_OBJECT

public:
    explicit CreateSceneState(ScanMeshJob& job) : RequestState(job, "CreateSceneState", true) {}

protected:
    bool Attempt() override;
};

// Gives the scene every scan.
class AddScansToSceneState : public MeshJobStates::RequestState {
    Q_OBJECT

public:
    explicit AddScansToSceneState(ScanMeshJob& job) : RequestState(job, "AddScansToSceneState", false), m_scanJob(job)
    {}

protected:
    bool Attempt() override;

private:
    ScanMeshJob& m_scanJob;
};

// Gives the scene the scan project.
class AddProjectToSceneState : public MeshJobStates::RequestState {
    Q_OBJECT

public:
    explicit AddProjectToSceneState(ScanMeshJob& job)
        : RequestState(job, "AddProjectToSceneState", false), m_scanJob(job)
    {}

protected:
    bool Attempt() override;

private:
    ScanMeshJob& m_scanJob;
};

// Starts the scene's processing.
class ProcessSceneState : public MeshJobStates::RequestState {
    Q_OBJECT

public:
    explicit ProcessSceneState(ScanMeshJob& job) : RequestState(job, "ProcessSceneState", false) {}

protected:
    bool Attempt() override;
};

// The seven states on `machine` (their parent) with the transitions between
// them; the initial state, whose CreateScene or QueryProgress starts the job.
InitialState* BuildStateMachine(ScanMeshJob& job, QStateMachine& machine);

} // namespace ScanToMeshStates

} // namespace Kvl::Services
