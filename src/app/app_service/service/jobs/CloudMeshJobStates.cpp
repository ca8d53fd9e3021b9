#include "CloudMeshJobStates.h"

#include <QFinalState>
#include <QStateMachine>

#include <initializer_list>

// The transitions of the photo job.
//
//  state                   signal                   next state
//  InitialState            ResetStates              InitialState
//                          CreateScene              ProcessSceneState (a new job)
//                          QueryProgress            GetProgressState (a job processing on the service)
//  ProcessSceneState       Finished                 GetProgressState
//                          Retry                    ProcessSceneState (after the pause; bounded tries)
//  GetProgressState        Finished                 WaitForMeshCopiedState
//                          RestartCreationProcess   ProcessSceneState (error 7: the scene made again)
//  WaitForMeshCopiedState  Finished                 the end (the mesh is found)
//  any state               error                    the machine stops (failed or stopped; the job's step says)
//
// The transitions of the scan job. A failed request makes the scene again,
// never repeats an add to a scene that may hold its files already: the
// unfinished scene is deleted before the next is made.
//
//  state                   signal                   next state
//  InitialState            ResetStates              InitialState
//                          CreateScene              CreateSceneState (a new job)
//                          QueryProgress            GetProgressState (a job processing on the service)
//  CreateSceneState        Finished                 AddScansToSceneState
//  AddScansToSceneState    Finished                 AddProjectToSceneState
//  AddProjectToSceneState  Finished                 ProcessSceneState
//  ProcessSceneState       Finished                 GetProgressState
//  each of these four      Retry                    CreateSceneState (after the pause; bounded tries)
//  GetProgressState        Finished                 WaitForMeshCopiedState
//                          RestartCreationProcess   CreateSceneState (error 7: the scene made again)
//  WaitForMeshCopiedState  Finished                 the end (the mesh is found)
//  any state               error                    the machine stops (failed or stopped; the job's step says)
namespace Kvl::Services {

namespace MeshJobStates {

BaseState::BaseState(CloudMeshJob& job, const char* name) : m_job(job)
{
    setObjectName(QString::fromLatin1(name));
}

void BaseState::onEntry(QEvent*)
{
    m_job.RecordStep(objectName());
    RunStep();
}

void BaseState::End(CloudMeshJob::Step step)
{
    m_job.outcome = step;
    if (step == CloudMeshJob::Step::Done)
        emit Finished();
    else
        emit error();
}

void RequestState::RunStep()
{
    if (m_job.jobState)
        m_job.jobState->OnProcessingStarted();
    if (m_opensRoad) {
        const CloudMeshJob::Step opened = m_job.OpenSceneRoad();
        if (opened != CloudMeshJob::Step::Done) {
            End(opened);
            return;
        }
    }
    if (m_job.ShouldStop()) {
        End(CloudMeshJob::Step::Stopped);
        return;
    }
    if (m_job.BeginRequest() && Attempt()) {
        End(CloudMeshJob::Step::Done);
        return;
    }
    const CloudMeshJob::Step next = m_job.AfterFailedRequest();
    if (next == CloudMeshJob::Step::Done)
        emit Retry();
    else
        End(next);
}

void GetProgressState::RunStep()
{
    if (m_job.jobState)
        m_job.jobState->OnProcessingStarted();
    bool restart = false;
    CloudMeshJob::Step step = m_job.PollProgress(restart);
    if (step == CloudMeshJob::Step::Done && restart) {
        step = m_job.PrepareRestart();
        if (step == CloudMeshJob::Step::Done) {
            emit RestartCreationProcess();
            return;
        }
    }
    End(step);
}

void WaitForMeshCopiedState::RunStep()
{
    if (m_job.jobState)
        m_job.jobState->OnProcessed();
    End(m_job.WaitForMesh());
}

namespace {

// Adds the states to `machine` with the end after the last; each state's
// error stops the machine.
void AddStates(QStateMachine& machine, std::initializer_list<BaseState*> states, WaitForMeshCopiedState* last)
{
    for (BaseState* state : states) {
        machine.addState(state);
        QObject::connect(state, &BaseState::error, &machine, &QStateMachine::stop);
    }
    auto* end = new QFinalState();
    machine.addState(end);
    last->addTransition(last, &BaseState::Finished, end);
    machine.setInitialState(*states.begin());
}

} // namespace

} // namespace MeshJobStates

namespace PhotoToMeshStates {

bool ProcessSceneState::Attempt()
{
    return m_job.MakeScene() && m_photoJob.AddPhotos() && m_job.StartSceneProcessing();
}

InitialState* BuildStateMachine(PhotoMeshJob& job, QStateMachine& machine)
{
    auto* initial = new InitialState(job);
    auto* process = new ProcessSceneState(job);
    auto* progress = new GetProgressState(job);
    auto* waitForMesh = new WaitForMeshCopiedState(job);
    MeshJobStates::AddStates(machine, {initial, process, progress, waitForMesh}, waitForMesh);
    initial->addTransition(initial, &InitialState::ResetStates, initial);
    initial->addTransition(initial, &InitialState::CreateScene, process);
    initial->addTransition(initial, &InitialState::QueryProgress, progress);
    process->addTransition(process, &ProcessSceneState::Finished, progress);
    process->addTransition(process, &ProcessSceneState::Retry, process);
    progress->addTransition(progress, &GetProgressState::Finished, waitForMesh);
    progress->addTransition(progress, &GetProgressState::RestartCreationProcess, process);
    return initial;
}

} // namespace PhotoToMeshStates

namespace ScanToMeshStates {

bool CreateSceneState::Attempt()
{
    return m_job.MakeScene();
}

bool AddScansToSceneState::Attempt()
{
    return m_scanJob.AddScans();
}

bool AddProjectToSceneState::Attempt()
{
    return m_scanJob.AddProject();
}

bool ProcessSceneState::Attempt()
{
    return m_job.StartSceneProcessing();
}

InitialState* BuildStateMachine(ScanMeshJob& job, QStateMachine& machine)
{
    auto* initial = new InitialState(job);
    auto* create = new CreateSceneState(job);
    auto* addScans = new AddScansToSceneState(job);
    auto* addProject = new AddProjectToSceneState(job);
    auto* process = new ProcessSceneState(job);
    auto* progress = new GetProgressState(job);
    auto* waitForMesh = new WaitForMeshCopiedState(job);
    MeshJobStates::AddStates(machine, {initial, create, addScans, addProject, process, progress, waitForMesh},
                             waitForMesh);
    initial->addTransition(initial, &InitialState::ResetStates, initial);
    initial->addTransition(initial, &InitialState::CreateScene, create);
    initial->addTransition(initial, &InitialState::QueryProgress, progress);
    create->addTransition(create, &CreateSceneState::Finished, addScans);
    addScans->addTransition(addScans, &AddScansToSceneState::Finished, addProject);
    addProject->addTransition(addProject, &AddProjectToSceneState::Finished, process);
    process->addTransition(process, &ProcessSceneState::Finished, progress);
    for (MeshJobStates::RequestState* request :
         std::initializer_list<MeshJobStates::RequestState*>{create, addScans, addProject, process})
        request->addTransition(request, &MeshJobStates::RequestState::Retry, create);
    progress->addTransition(progress, &GetProgressState::Finished, waitForMesh);
    progress->addTransition(progress, &GetProgressState::RestartCreationProcess, create);
    return initial;
}

} // namespace ScanToMeshStates

} // namespace Kvl::Services
