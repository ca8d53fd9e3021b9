/*
 * Runs a cloud job as a chain of states, each doing its whole step inside onEntry and then
 * emitting the signal that picks the next state. What passes between the states sits in the shared
 * CloudMeshJob; a step that ends with Finished or error first leaves its result in outcome, so
 * that the result is still there once the machine has ended. The states hold a reference to the
 * job, so the job must outlive the machine.
 */
#include "CloudMeshJobStates.h"

#include "CloudMeshJob.h"

#include <QCoreApplication>
#include <QFinalState>
#include <QStateMachine>

// The transitions.
//
//  state                   signal                   next state
//  InitialState            ResetStates              InitialState
//                          CreateScene              ProcessSceneState (a new job)
//                          QueryProgress            GetProgressState (a job processing on the service)
//  ProcessSceneState       Finished                 GetProgressState
//  GetProgressState        Finished                 WaitForMeshCopiedState
//                          RestartCreationProcess   ProcessSceneState (error 7: the scene made again)
//  WaitForMeshCopiedState  Finished                 the end (the mesh is found)
//  any state               error                    the machine stops (failed or stopped; the job's step says)
namespace Kvl::Services::PhotoToMeshStates {

void ProcessSceneState::onEntry(QEvent*)
{
    if (m_job.jobState)
        m_job.jobState->OnProcessingStarted();
    // GetProgressState can send the job back here, so this may run more than once per job.
    // ProcessScene is skipped unless Prepare ends in Done, and Prepare's own step then becomes the
    // outcome.
    CloudMeshJob::Step step = m_job.Prepare(m_job.haveInputs);
    if (step == CloudMeshJob::Step::Done)
        step = m_job.ProcessScene();
    m_job.outcome = step;
    if (step == CloudMeshJob::Step::Done)
        emit Finished();
    else
        emit error();
}

void GetProgressState::onEntry(QEvent*)
{
    if (m_job.jobState)
        m_job.jobState->OnProcessingStarted();
    bool restart = false;
    CloudMeshJob::Step step = m_job.PollProgress(restart);
    // The restart flag counts only together with Done. PrepareRestart may still refuse: its step
    // then replaces the poll's and leads to error below.
    if (step == CloudMeshJob::Step::Done && restart) {
        step = m_job.PrepareRestart();
        if (step == CloudMeshJob::Step::Done) {
            // This path leaves outcome alone, as ProcessSceneState writes it when its own step
            // ends. The return keeps Finished from being emitted too, which would ask for a second
            // transition out of this state.
            emit RestartCreationProcess();
            return;
        }
    }
    m_job.outcome = step;
    if (step == CloudMeshJob::Step::Done)
        emit Finished();
    else
        emit error();
}

void WaitForMeshCopiedState::onEntry(QEvent*)
{
    if (m_job.jobState)
        m_job.jobState->OnProcessed();
    m_job.outcome = m_job.WaitForMesh();
    if (m_job.outcome == CloudMeshJob::Step::Done)
        emit Finished();
    else
        emit error();
}

InitialState* BuildStateMachine(CloudMeshJob& job, QStateMachine& machine)
{
    auto* initial = new InitialState(job);
    auto* process = new ProcessSceneState(job);
    auto* progress = new GetProgressState(job);
    auto* waitForMesh = new WaitForMeshCopiedState(job);
    auto* end = new QFinalState();
    // addState makes the machine the parent of each state, so the machine deletes them. The casts
    // give the list one element type.
    for (QAbstractState* state : {static_cast<QAbstractState*>(initial), static_cast<QAbstractState*>(process),
                                  static_cast<QAbstractState*>(progress), static_cast<QAbstractState*>(waitForMesh),
                                  static_cast<QAbstractState*>(end)})
        machine.addState(state);
    // A failure stops the machine directly instead of taking a transition. The final state has no
    // error signal and is left out.
    for (BaseState* state : {static_cast<BaseState*>(initial), static_cast<BaseState*>(process),
                             static_cast<BaseState*>(progress), static_cast<BaseState*>(waitForMesh)})
        QObject::connect(state, &BaseState::error, &machine, &QStateMachine::stop);
    initial->addTransition(initial, &InitialState::ResetStates, initial);
    initial->addTransition(initial, &InitialState::CreateScene, process);
    initial->addTransition(initial, &InitialState::QueryProgress, progress);
    process->addTransition(process, &BaseState::Finished, progress);
    progress->addTransition(progress, &BaseState::Finished, waitForMesh);
    progress->addTransition(progress, &GetProgressState::RestartCreationProcess, process);
    // Entering the final state makes Qt emit finished on the machine, whereas stop makes it emit
    // stopped.
    waitForMesh->addTransition(waitForMesh, &BaseState::Finished, end);
    machine.setInitialState(initial);
    return initial;
}

} // namespace Kvl::Services::PhotoToMeshStates
