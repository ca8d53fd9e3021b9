#include "LocalReconstructionTask.h"

#include "LocalReconstruct.h"

namespace Kvl::AppCreate {

LocalReconstructionTask::LocalReconstructionTask(const LocalReconstructProject& project)
    : m_run(std::make_unique<LocalReconstruct>(project)), m_job([this](Kvl::Services::TaskJob& job) { Work(job); })
{
    // The engine reports from the pool; the task's setters take any thread.
    connect(
        m_run.get(), &LocalReconstruct::ProgressUpdated, this, [this](int percent) { SetProgressValue(percent); },
        Qt::DirectConnection);
}

LocalReconstructionTask::~LocalReconstructionTask()
{
    // The run must not lose its object under its worker.
    Cancel();
    m_job.CancelAndWait(-1);
}

QFuture<QVariant> LocalReconstructionTask::GetFuture() const
{
    return m_job.Future();
}

const std::shared_ptr<Kvl::Data::ISceneData> LocalReconstructionTask::GetSceneData() const
{
    return nullptr;
}

void LocalReconstructionTask::Cancel()
{
    // The flag stops every engine run of the process: it is set only while
    // this one works.
    const QFuture<QVariant> future = m_job.Future();
    if (!future.isStarted() || future.isFinished())
        return;
    LocalReconstruct::sCancel = true;
    m_job.cancel();
}

QFuture<QVariant> LocalReconstructionTask::Run()
{
    LocalReconstruct::sCancel = false;
    return m_job.Start();
}

void LocalReconstructionTask::Work(Kvl::Services::TaskJob& job)
{
    if (!m_run->Reconstruct(false)) {
        if (!m_run->FailureReason().isEmpty())
            SetFailed();
        return;
    }
    job.reportResult(QVariant(m_run->getProject().resultPath));
}

QString LocalReconstructionTask::Package() const
{
    const QFuture<QVariant> future = m_job.Future();
    return future.isFinished() && future.resultCount() > 0 ? future.result().toString() : QString();
}

QString LocalReconstructionTask::FailureReason() const
{
    return m_job.Future().isFinished() ? m_run->FailureReason() : QString();
}

} // namespace Kvl::AppCreate
