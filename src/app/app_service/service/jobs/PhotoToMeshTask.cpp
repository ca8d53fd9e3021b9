/*
 * Supplies the photo-specific steps of a cloud mesh job and the task object that owns the job.
 * GatherInputs fills photos, which AddPhotos later sends, so it has to run first. CreateScene,
 * AddPhotos and StartProcessing are one service request each, and BuildStates takes the state
 * machine from PhotoToMeshStates. The task itself forwards its calls to the job in d and guards
 * the scene data with the job's lock.
 */
#include "PhotoToMeshTask.h"

#include "CloudMeshJob.h"
#include "CloudMeshJobStates.h"

#include <app_service/cloud/LidoraWebApiWrapper.h>
#include <app_service/service/tasks/IUploadFileList.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QReadLocker>
#include <QWriteLocker>

#include <utility>

namespace Kvl::Services {

// Only selected photos that have a file id are taken. One without an id is logged and left out,
// and the job goes on with the rest: of four photos, one deselected and one without an id, two are
// sent. A scene that offers no upload list gives an empty list and so false.
bool PhotoMeshJob::GatherInputs(Kvl::Data::ISceneData& scene)
{
    photos.clear();
    const auto* uploads = dynamic_cast<const Kvl::Data::IUploadFileList*>(&scene);
    const QList<Kvl::Data::UploadFile> files = uploads ? uploads->GetUploadFiles() : QList<Kvl::Data::UploadFile>();
    for (const Kvl::Data::UploadFile& file : files) {
        if (!file.selected)
            continue;
        if (file.fileId.isEmpty()) {
            LogMeshJobFailure(QStringLiteral("the photo %1 is not in the cloud").arg(file.filePath));
            continue;
        }
        photos.append({MeshCreationTask::CloudFileReference(file.fileId), QFileInfo(file.filePath).fileName()});
    }
    return !photos.isEmpty();
}

QString PhotoMeshJob::NoInputsText() const
{
    return QCoreApplication::translate("Kvl::Services::CloudMeshJob", "The photos are not in the cloud.");
}

MeshJobStates::InitialState* PhotoMeshJob::BuildStates(QStateMachine& machine)
{
    return PhotoToMeshStates::BuildStateMachine(*this, machine);
}

QString PhotoMeshJob::CreateScene()
{
    return service->CreatePhotoScene(parameters, MeshCreationTask::CloudFileReference(parameters.placeholderFileId));
}

// The scene is named by parameters.pendingSceneId, so the id has to be kept there before this
// request is made.
bool PhotoMeshJob::AddPhotos()
{
    return Answered(service->AddFilesToScene(parameters.pendingSceneId, photos),
                    QStringLiteral("the photos cannot be added to the scene %1").arg(parameters.pendingSceneId));
}

QString PhotoMeshJob::StartProcessing(const QString& createdSceneId)
{
    return service->ProcessPhotoScene(createdSceneId);
}

PhotoToMeshTask::PhotoToMeshTask(std::shared_ptr<IPhotoSceneService> service, std::shared_ptr<ICloudFileStore> store,
                                 std::shared_ptr<IMeshJobJournal> journal)
    : d(std::make_unique<PhotoMeshJob>(*this, std::move(service), std::move(store), std::move(journal)))
{}

PhotoToMeshTask::~PhotoToMeshTask()
{
    // The body uses the task: it must have ended before anything goes.
    d->job.CancelAndWait(-1);
}

QFuture<QVariant> PhotoToMeshTask::GetFuture() const
{
    return d->job.Future();
}

const std::shared_ptr<Kvl::Data::ISceneData> PhotoToMeshTask::GetSceneData() const
{
    QReadLocker locker(&d->sceneDataLock);
    return d->sceneData;
}

void PhotoToMeshTask::SetSceneData(std::shared_ptr<Kvl::Data::ISceneData> sceneData)
{
    QWriteLocker locker(&d->sceneDataLock);
    d->sceneData = std::move(sceneData);
}

// Asks through a client of its own, so no task or job is needed. A failed query gives -1, which
// keeps it apart from an empty queue.
int PhotoToMeshTask::GetWorkerQueueDepth()
{
    int depth = -1;
    LidoraWebApiWrapper client;
    return client.QueryWorkerQueueDepth(depth) ? depth : -1;
}

// A null pointer is ignored, and the job keeps the state object it has.
void PhotoToMeshTask::SetJobState(std::shared_ptr<MeshJobState> state)
{
    if (state)
        d->jobState = std::move(state);
}

std::shared_ptr<const MeshJobState> PhotoToMeshTask::JobState() const
{
    return d->jobState;
}

QStringList PhotoToMeshTask::StepsPassed() const
{
    return d->StepsPassed();
}

void PhotoToMeshTask::SetLimits(const Limits& limits)
{
    d->limits = limits;
}

void PhotoToMeshTask::SetPauseFunction(PauseFunction pause)
{
    if (pause)
        d->pause = std::move(pause);
}

QFuture<QVariant> PhotoToMeshTask::Run()
{
    d->job.setProgressRange(0, 100);
    return d->job.Start();
}

QThread* PhotoToMeshTask::GetThread() const
{
    return thread();
}

} // namespace Kvl::Services
