#pragma once

// Private to the cloud mesh tasks: the steps of a job on the service as the
// states of one Qt state machine, run on the job's worker thread. Each state
// runs its step on entry and ends it with its own signal (QState's finished
// is Qt's own to emit): Finished to the next step, error to stop the
// machine, RestartCreationProcess back to making the scene. Entering a step
// moves the job's written state: making the scene and polling it is
// processing, looking for the mesh file is awaiting the mesh.

#include <QState>

class QStateMachine;

namespace Kvl::Services {

class CloudMeshJob;

namespace PhotoToMeshStates {

class BaseState : public QState {
    Q_OBJECT

public:
    explicit BaseState(CloudMeshJob& job) : m_job(job) {}

signals:
    void Finished();
    void error();

protected:
    CloudMeshJob& m_job;
};

// Waits for the job's body to choose the first step.
class InitialState : public BaseState {
    Q_OBJECT

public:
    using BaseState::BaseState;

signals:
    void ResetStates();
    void CreateScene();
    void QueryProgress();
};

// Makes the scene on the service (after the mesh's place in the folder),
// gives it the job's inputs and starts its processing, with retries.
class ProcessSceneState : public BaseState {
    Q_OBJECT

public:
    using BaseState::BaseState;

protected:
    void onEntry(QEvent* event) override;
};

// Polls the scene's progress until the service is done; its error id 7
// makes the scene again, a bounded number of times.
class GetProgressState : public BaseState {
    Q_OBJECT

public:
    using BaseState::BaseState;

signals:
    void RestartCreationProcess();

protected:
    void onEntry(QEvent* event) override;
};

// Looks for the finished mesh in the mesh folder.
class WaitForMeshCopiedState : public BaseState {
    Q_OBJECT

public:
    using BaseState::BaseState;

protected:
    void onEntry(QEvent* event) override;
};

// The four states on `machine` (their parent) with the transitions between
// them; the initial state, whose CreateScene or QueryProgress starts the job.
InitialState* BuildStateMachine(CloudMeshJob& job, QStateMachine& machine);

} // namespace PhotoToMeshStates
} // namespace Kvl::Services
