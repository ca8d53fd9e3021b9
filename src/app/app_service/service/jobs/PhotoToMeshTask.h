#pragma once

#include "MeshCreationTask.h"
#include "kvl_app_service_export.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace Kvl::Services {

class ICloudFileStore;
class IMeshJobJournal;
class IPhotoSceneService;
class CloudMeshJob;

// The cloud photo-to-mesh job: from photos already in the user's storage to
// the mesh file in the mesh folder. Steps: the mesh folder and a hidden
// placeholder whose reference is the output location; the photo scene made,
// given the photos and started (retried); progress polled; the mesh file
// waited for. Every step the cloud confirmed is kept in the journal before
// the job goes on, so that a job made again from what the journal kept
// resumes there: a placeholder is found again instead of uploaded twice, a
// scene whose processing was not confirmed is deleted and made again, a scene
// in processing is polled, a found mesh ends the job at once.
//
// The single int result is 0, an ETaskErrorCode or the service's error id of
// a failed scene; a failed job is always marked failed with a code other
// than 0. Every wait is bounded (Limits) and ends at a cancel or when the
// application quits; a job interrupted by the quit keeps its scene on the
// service to be resumed, a cancelled or failed one has it cancelled and
// deleted there.
class KVL_APP_SERVICE_EXPORT PhotoToMeshTask : public MeshCreationTask {
    Q_OBJECT

public:
    PhotoToMeshTask(std::shared_ptr<IPhotoSceneService> service, std::shared_ptr<ICloudFileStore> store,
                    std::shared_ptr<IMeshJobJournal> journal = {});
    ~PhotoToMeshTask() override;

    QFuture<QVariant> GetFuture() const override;
    const std::shared_ptr<Kvl::Data::ISceneData> GetSceneData() const override;
    // A new job's scene offers its photos' upload record (IUploadFileList);
    // a job in processing needs only its scene id.
    void SetSceneData(std::shared_ptr<Kvl::Data::ISceneData> sceneData) override;
    void SetJobState(std::shared_ptr<MeshJobState> state) override;
    std::shared_ptr<const MeshJobState> JobState() const override;
    // The names of the job's states in the order the job entered them.
    QStringList StepsPassed() const;

    // The number of jobs waiting in the photo-to-mesh service's queue, asked
    // on the calling thread, which waits for the answer; -1 when it cannot be had.
    static int GetWorkerQueueDepth();

    void SetLimits(const Limits& limits);
    // For tests: a clock that does not wait. The default waits in slices,
    // ending at a cancel or the application's quit.
    void SetPauseFunction(PauseFunction pause);

protected:
    QFuture<QVariant> Run() override;
    virtual QThread* GetThread() const;

private:
    std::unique_ptr<CloudMeshJob> d;
};

} // namespace Kvl::Services
