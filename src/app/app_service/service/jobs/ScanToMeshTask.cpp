/*
 * Supplies the scan-specific steps of a cloud mesh job and the task object that owns the job.
 * GatherInputs fills scans and project, which CreateScene, AddScans and AddProject read
 * afterwards, so it has to succeed first. The requests name their scene by
 * parameters.pendingSceneId, except for StartProcessing, which is given the id. The task forwards
 * its calls to the job in d and guards the scene data with the job's lock.
 */
#include "ScanToMeshTask.h"

#include "CloudMeshJob.h"
#include "CloudMeshJobStates.h"

#include <app_service/service/tasks/IUploadFileList.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QReadLocker>
#include <QWriteLocker>

#include <utility>

namespace Kvl::Services {

namespace {

using Entry = QPair<QString, QString>;

// The cloud reference comes first and the bare file name second; CreateScene relies on this order
// when it takes the first member.
Entry EntryOf(const Kvl::Data::UploadFile& file)
{
    return {MeshCreationTask::CloudFileReference(file.fileId), QFileInfo(file.filePath).fileName()};
}

} // namespace

// All or nothing: with three scans of which one has no file id, the list is emptied and the answer
// is false, so a model is not made from part of a scan set. The project is held to the same rule,
// and a list without scans fails even if its project is in the cloud.
bool ScanMeshJob::GatherInputs(Kvl::Data::ISceneData& scene)
{
    scans.clear();
    const auto* list = dynamic_cast<const Kvl::Data::IScanFileList*>(&scene);
    if (!list)
        return false;
    for (const Kvl::Data::UploadFile& file : list->GetScanFiles()) {
        // A scan that is not in the cloud would be sent as an empty reference.
        if (file.fileId.isEmpty()) {
            LogMeshJobFailure(QStringLiteral("the scan %1 is not in the cloud").arg(file.filePath));
            scans.clear();
            return false;
        }
        scans.append(EntryOf(file));
    }
    const Kvl::Data::UploadFile projectFile = list->GetProjectFile();
    if (projectFile.fileId.isEmpty()) {
        LogMeshJobFailure(QStringLiteral("the scan project %1 is not in the cloud").arg(projectFile.filePath));
        scans.clear();
        return false;
    }
    project = EntryOf(projectFile);
    return !scans.isEmpty();
}

QString ScanMeshJob::NoInputsText() const
{
    return QCoreApplication::translate("Kvl::Services::CloudMeshJob", "The scans are not in the cloud.");
}

MeshJobStates::InitialState* ScanMeshJob::BuildStates(QStateMachine& machine)
{
    return ScanToMeshStates::BuildStateMachine(*this, machine);
}

// Takes the first scan without a test, so it may run only after GatherInputs has answered true,
// which guarantees at least one scan.
QString ScanMeshJob::CreateScene()
{
    return service->CreateScanScene(parameters, scans.first().first);
}

bool ScanMeshJob::AddScans()
{
    const QString scene = parameters.pendingSceneId;
    return Answered(service->AddScanFilesToScene(scene, IPhotoSceneService::EScanFileType_Scan, scans),
                    QStringLiteral("the scans cannot be added to the scene %1").arg(scene));
}

// The project is sent as a list of one and with the type Source, which sets it apart from the
// scans that AddScans sends.
bool ScanMeshJob::AddProject()
{
    const QString scene = parameters.pendingSceneId;
    return Answered(service->AddScanFilesToScene(scene, IPhotoSceneService::EScanFileType_Source, {project}),
                    QStringLiteral("the scan project cannot be added to the scene %1").arg(scene));
}

QString ScanMeshJob::StartProcessing(const QString& createdSceneId)
{
    return service->ProcessScanScene(createdSceneId);
}

ScanToMeshTask::ScanToMeshTask(std::shared_ptr<IPhotoSceneService> service, std::shared_ptr<ICloudFileStore> store,
                               std::shared_ptr<IMeshJobJournal> journal)
    : d(std::make_unique<ScanMeshJob>(*this, std::move(service), std::move(store), std::move(journal)))
{
    // A scan job's mesh is looked for every 30 s, for the same hour as a photo job's.
    d->limits.meshPollPauseMs = SCAN_MESH_POLL_PAUSE_MS;
    // 120 looks with pauses of 30,000 ms come to 3,600 s, so a change to one constant changes the
    // hour.
    d->limits.maximumMeshPolls = SCAN_MAXIMUM_MESH_POLLS;
}

ScanToMeshTask::~ScanToMeshTask()
{
    // The body uses the task: it must have ended before anything goes.
    d->job.CancelAndWait(-1);
}

QFuture<QVariant> ScanToMeshTask::GetFuture() const
{
    return d->job.Future();
}

const std::shared_ptr<Kvl::Data::ISceneData> ScanToMeshTask::GetSceneData() const
{
    QReadLocker locker(&d->sceneDataLock);
    return d->sceneData;
}

void ScanToMeshTask::SetSceneData(std::shared_ptr<Kvl::Data::ISceneData> sceneData)
{
    QWriteLocker locker(&d->sceneDataLock);
    d->sceneData = std::move(sceneData);
}

// A null pointer is ignored, and the job keeps the state object it has.
void ScanToMeshTask::SetJobState(std::shared_ptr<MeshJobState> state)
{
    if (state)
        d->jobState = std::move(state);
}

std::shared_ptr<const MeshJobState> ScanToMeshTask::JobState() const
{
    return d->jobState;
}

QStringList ScanToMeshTask::StepsPassed() const
{
    return d->StepsPassed();
}

void ScanToMeshTask::SetLimits(const Limits& limits)
{
    d->limits = limits;
}

void ScanToMeshTask::SetPauseFunction(PauseFunction pause)
{
    if (pause)
        d->pause = std::move(pause);
}

QFuture<QVariant> ScanToMeshTask::Run()
{
    d->job.setProgressRange(0, 100);
    return d->job.Start();
}

QThread* ScanToMeshTask::GetThread() const
{
    return thread();
}

} // namespace Kvl::Services
