/*
 * Turns a scene's selected photos into a mesh through the cloud service. The task is a thin front:
 * PhotoMeshJob supplies the photo-specific steps, and the CloudMeshJob base calls on them while
 * the job runs. Scene data is exchanged under a read-write lock, while the job state, limits and
 * pause function are plain assignments and belong before Run.
 */
#include "PhotoToMeshTask.h"

#include "CloudMeshJob.h"
#include "IUploadFileList.h"

#include <app_service/cloud/LidoraWebApiWrapper.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QReadLocker>
#include <QWriteLocker>

#include <utility>

namespace Kvl::Services {

namespace {

// The photo job: the selected photos that are in the cloud, given to a
// photo scene whose output location is the placeholder.
class PhotoMeshJob : public CloudMeshJob {
public:
    using CloudMeshJob::CloudMeshJob;

    bool GatherInputs(Kvl::Data::ISceneData& scene) override
    {
        // Starts from an empty list, so gathering again does not double the photos.
        photos.clear();
        // A scene that is no upload list gives an empty list here and so ends as a job without
        // inputs.
        const auto* uploads = dynamic_cast<const Kvl::Data::IUploadFileList*>(&scene);
        const QList<Kvl::Data::UploadFile> files = uploads ? uploads->GetUploadFiles() : QList<Kvl::Data::UploadFile>();
        for (const Kvl::Data::UploadFile& file : files) {
            if (!file.selected)
                continue;
            // A photo without a cloud id is logged and left out, and the job goes on with the
            // rest: of three selected photos with one missing, two are sent. The scan job gives up
            // in this case.
            if (file.fileId.isEmpty()) {
                LogMeshJobFailure(QStringLiteral("the photo %1 is not in the cloud").arg(file.filePath));
                continue;
            }
            // The order in the pair matters: cloud reference first, then the bare file name
            // without its folder.
            photos.append({MeshCreationTask::CloudFileReference(file.fileId), QFileInfo(file.filePath).fileName()});
        }
        return !photos.isEmpty();
    }
    QString NoInputsText() const override
    {
        return QCoreApplication::translate("Kvl::Services::CloudMeshJob", "The photos are not in the cloud.");
    }
    // CreateScene below reads placeholderFileId, so the placeholder has to exist by then.
    bool UsesPlaceholder() const override { return true; }
    QString CreateScene() override
    {
        return service->CreatePhotoScene(parameters,
                                         MeshCreationTask::CloudFileReference(parameters.placeholderFileId));
    }
    bool AddInputs(const QString& createdSceneId) override { return service->AddFilesToScene(createdSceneId, photos); }
    QString StartProcessing(const QString& createdSceneId) override
    {
        return service->ProcessPhotoScene(createdSceneId);
    }

private:
    QList<QPair<QString, QString>> photos;
};

} // namespace

PhotoToMeshTask::PhotoToMeshTask(std::shared_ptr<IPhotoSceneService> service, std::shared_ptr<ICloudFileStore> store,
                                 std::shared_ptr<IMeshJobJournal> journal)
    : d(std::make_unique<PhotoMeshJob>(*this, std::move(service), std::move(store), std::move(journal)))
{}

// Members are destroyed after this body, so the job held by d still exists during the wait.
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
    // The lock covers the copying of the pointer. The caller then has its own share, so a later
    // SetSceneData cannot destroy the scene under it.
    QReadLocker locker(&d->sceneDataLock);
    return d->sceneData;
}

void PhotoToMeshTask::SetSceneData(std::shared_ptr<Kvl::Data::ISceneData> sceneData)
{
    QWriteLocker locker(&d->sceneDataLock);
    // The former scene may lose its last owner here, with the write lock held, so its destructor
    // must not call back into these two methods.
    d->sceneData = std::move(sceneData);
}

int PhotoToMeshTask::GetWorkerQueueDepth()
{
    // Asks through a client of its own, not the task's service, and answers -1 when the query
    // fails.
    int depth = -1;
    LidoraWebApiWrapper client;
    return client.QueryWorkerQueueDepth(depth) ? depth : -1;
}

void PhotoToMeshTask::SetJobState(std::shared_ptr<MeshJobState> state)
{
    // Null is ignored and the present state stays.
    if (state)
        d->jobState = std::move(state);
}

std::shared_ptr<const MeshJobState> PhotoToMeshTask::JobState() const
{
    return d->jobState;
}

void PhotoToMeshTask::SetLimits(const Limits& limits)
{
    d->limits = limits;
}

void PhotoToMeshTask::SetPauseFunction(PauseFunction pause)
{
    // An empty function is ignored, so a pause function already set is not lost.
    if (pause)
        d->pause = std::move(pause);
}

QFuture<QVariant> PhotoToMeshTask::Run()
{
    // The range is set before the start, so that watchers know the scale before the body reports
    // progress.
    d->job.setProgressRange(0, 100);
    return d->job.Start();
}

QThread* PhotoToMeshTask::GetThread() const
{
    return thread();
}

} // namespace Kvl::Services
