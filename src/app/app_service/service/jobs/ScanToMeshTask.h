#pragma once

#include "MeshCreationTask.h"
#include "kvl_app_service_export.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace Kvl::Services {

class CloudMeshJob;
class ICloudFileStore;
class IMeshJobJournal;
class IPhotoSceneService;

// The cloud scan-to-mesh job: scans and their scan project, already in the
// user's storage, made into a mesh in the mesh folder of the job's
// parameters. Its states are its own: a scan scene made, given the scans,
// then the project, and started, each a request of its own; a failed request
// makes the scene again after the pause (the unfinished one deleted first, so
// nothing is added twice to a scene the service keeps), with the photo job's
// bound on the tries. Progress polling, the restart after error 7, the wait
// for the mesh file and resumption are the photo job's (PhotoToMeshTask). The
// inputs are gathered on every run, so a job resumed in processing can still
// make its scene again. Every scan and the project must be in the cloud.
class KVL_APP_SERVICE_EXPORT ScanToMeshTask : public MeshCreationTask {
    Q_OBJECT

public:
    static constexpr int SCAN_MESH_POLL_PAUSE_MS = 30000;
    static constexpr int SCAN_MAXIMUM_MESH_POLLS = 120;

    ScanToMeshTask(std::shared_ptr<IPhotoSceneService> service, std::shared_ptr<ICloudFileStore> store,
                   std::shared_ptr<IMeshJobJournal> journal = {});
    ~ScanToMeshTask() override;

    QFuture<QVariant> GetFuture() const override;
    const std::shared_ptr<Kvl::Data::ISceneData> GetSceneData() const override;
    // A new job's scene offers its scans (IScanFileList); a job in
    // processing needs only its scene id.
    void SetSceneData(std::shared_ptr<Kvl::Data::ISceneData> sceneData) override;
    void SetJobState(std::shared_ptr<MeshJobState> state) override;
    std::shared_ptr<const MeshJobState> JobState() const override;
    // The names of the job's states in the order the job entered them.
    QStringList StepsPassed() const;

    void SetLimits(const Limits& limits);
    void SetPauseFunction(PauseFunction pause);

protected:
    QFuture<QVariant> Run() override;
    virtual QThread* GetThread() const;

private:
    std::unique_ptr<CloudMeshJob> d;
};

} // namespace Kvl::Services
