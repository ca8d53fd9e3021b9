/*
 * Runs a local reconstruction as a task. An order is turned into a project, the engine object
 * built from it does its work inside the job, and its percent is passed on as the task's progress.
 * Run clears the process-wide cancel flag before the job starts, and Cancel sets it. The getters
 * for results look at the job's future first and answer with empty values until it has finished,
 * so they do not read the engine's lists while the worker may still fill them.
 */
#include "LocalReconstructionTask.h"

#include "LocalReconstruct.h"
#include "StitchResults.h"

#include <app_create/photos/PhotoPreview.h>
#include <common_res/String.h>

namespace Kvl::AppCreate {

LocalReconstructProject LocalProjectOf(const Kvl::Services::MeshCreationTask::CreationParameters& order)
{
    LocalReconstructProject project;
    project.name = order.name;
    for (const QString& photo : order.local.photos)
        project.images.append(QFileInfo(photo));
    project.quality = order.quality == Kvl::Services::MeshCreationTask::CreationParameters::EMeshQuality_Best ? 9 : 7;
    project.outputDir = QDir(order.local.projectFolder);
    project.smartCrop = order.smartCrop;
    project.smartTexture = order.smartTexture;
    project.generateTextures = order.local.generateTextures;
    project.surface = order.local.surface;
    project.resolution = order.local.resolution;
    return project;
}

// m_run is declared before m_job, so the engine object exists before the job that uses it and is
// destroyed after it.
LocalReconstructionTask::LocalReconstructionTask(const LocalReconstructProject& project)
    : m_run(std::make_unique<LocalReconstruct>(project)), m_job([this](Kvl::Services::TaskJob& job) { Work(job); })
{
    // The engine reports from the pool; the task's setters take any thread.
    connect(
        m_run.get(), &LocalReconstruct::ProgressUpdated, this, [this](int percent) { SetProgressValue(percent); },
        Qt::DirectConnection);
}

LocalReconstructionTask::LocalReconstructionTask(const Kvl::Services::MeshCreationTask::CreationParameters& order)
    : LocalReconstructionTask(LocalProjectOf(order))
{}

LocalReconstructionTask::~LocalReconstructionTask()
{
    // The run must not lose its object under its worker.
    Cancel();
    // Cancel only raises flags. Work uses both this object and m_run, so the members may go only
    // after the worker has left it.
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
    // Within this class only Run clears the flag again.
    LocalReconstruct::sCancel = true;
    m_job.cancel();
}

QFuture<QVariant> LocalReconstructionTask::Run()
{
    // Cleared before the start, as a flag left by an earlier cancel would still apply to this run.
    LocalReconstruct::sCancel = false;
    return m_job.Start();
}

void LocalReconstructionTask::Work(Kvl::Services::TaskJob& job)
{
    // False covers a failure and a cancel alike; the empty reason tells the cancel, which is not
    // marked as failed. Neither reports a result, so Package stays empty.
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
    // A finished future may hold no result, so the count is checked before result() is called.
    // Testing isFinished first also keeps result() from blocking the caller.
    return future.isFinished() && future.resultCount() > 0 ? future.result().toString() : QString();
}

QString LocalReconstructionTask::FailureReason() const
{
    return m_job.Future().isFinished() ? m_run->FailureReason() : QString();
}

QStringList LocalReconstructionTask::StitchedPhotos() const
{
    return m_job.Future().isFinished() ? m_run->StitchedPhotos() : QStringList();
}

QStringList LocalReconstructionTask::UnstitchedPhotos() const
{
    return m_job.Future().isFinished() ? m_run->UnstitchedPhotos() : QStringList();
}

QList<QStringList> LocalReconstructionTask::StitchGroups() const
{
    return m_job.Future().isFinished() ? m_run->StitchGroups() : QList<QStringList>();
}

QString LocalReconstructionTask::MeshPath() const
{
    return Package();
}

QString LocalReconstructionTask::MeshNoteTitle() const
{
    return Package().isEmpty() ? QString() : QString(Kvl::Resource::String::REPROJECT_SUCCEEDED_TEXT);
}

// The photos the stitching could not place are not in the model: said with
// the model, which the user may want to make again without them.
QString LocalReconstructionTask::MeshNoteText() const
{
    const QString package = Package();
    if (package.isEmpty())
        return QString();
    QString text = QDir::toNativeSeparators(package);
    // Filled from the getters just to reuse the preview's wording for left-out photos.
    StitchVerdict verdict;
    verdict.stitched = StitchedPhotos();
    verdict.unstitched = UnstitchedPhotos();
    verdict.groups = StitchGroups();
    const QString leftOut = PhotoPreview::LeftOutText(verdict);
    if (!leftOut.isEmpty())
        text += QStringLiteral("\n\n") + leftOut;
    return text;
}

} // namespace Kvl::AppCreate
