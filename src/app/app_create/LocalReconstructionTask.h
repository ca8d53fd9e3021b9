#pragma once

#include "LocalReconstructProject.h"
#include "kvl_app_create_export.h"

#include <app_service/service/ITask.h>
#include <app_service/service/TaskJob.h>

#include <QString>

#include <memory>

namespace Kvl::AppCreate {

class LocalReconstruct;

// A model made on this workstation, as a task of the task manager: the
// engine's whole run on the pool, its percent as the task's progress. Cancel,
// while the run works, stops the engine's programs (every engine run of the
// process stops on one flag, so no other run may work beside it) and the run
// ends without a model and without a reason; a failure keeps its reason. The task belongs to no
// scene. Built on the GUI thread, where its owners let it go.
class KVL_APP_CREATE_EXPORT LocalReconstructionTask : public Kvl::Services::ITask {
    Q_OBJECT

public:
    explicit LocalReconstructionTask(const LocalReconstructProject& project);
    ~LocalReconstructionTask() override;

    QFuture<QVariant> GetFuture() const override;
    const std::shared_ptr<Kvl::Data::ISceneData> GetSceneData() const override;

    void Cancel();
    // Once the future has finished: the finished package's path, empty after
    // a failure or a cancel, and the failure's reason, empty after a cancel.
    QString Package() const;
    QString FailureReason() const;

protected:
    QFuture<QVariant> Run() override;

private:
    void Work(Kvl::Services::TaskJob& job);

    std::unique_ptr<LocalReconstruct> m_run;
    mutable Kvl::Services::TaskJob m_job;
};

} // namespace Kvl::AppCreate
