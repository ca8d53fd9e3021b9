#pragma once

#include <kvl_app_create_export.h>

#include <app_service/service/jobs/MeshJobBuilder.h>

#include <QSharedPointer>

namespace Kvl::AppCreate {

struct LocalReconstructProject;
class LocalReconstructionTask;

// The creation pages' mesh jobs: the services' builder for cloud jobs, and
// a model made on this workstation as a task of the same task manager.
class KVL_APP_CREATE_EXPORT CreationJobBuilder : public Kvl::Services::MeshJobBuilder {
public:
    explicit CreationJobBuilder(Kvl::Services::MeshJobServices services = Kvl::Services::MeshJobServices::Program());
    ~CreationJobBuilder() override;

    // The engine's run of the project, not yet started; the caller hands it
    // to TaskManager.
    QSharedPointer<LocalReconstructionTask> NewLocalReconstruction(const LocalReconstructProject& project);
};

} // namespace Kvl::AppCreate
