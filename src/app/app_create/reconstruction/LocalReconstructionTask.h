#pragma once

#include "LocalReconstructProject.h"
#include "kvl_app_create_export.h"

#include <app_service/service/jobs/IMeshResult.h>
#include <app_service/service/jobs/MeshCreationTask.h>
#include <app_service/service/tasks/ITask.h>
#include <app_service/service/tasks/TaskJob.h>

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace Kvl::AppCreate {

class LocalReconstruct;

// The engine's record of the run a model's order stands for: its name,
// quality (Ultra as 9, any other as 7), crop, smart texture and local part.
KVL_APP_CREATE_EXPORT LocalReconstructProject
LocalProjectOf(const Kvl::Services::MeshCreationTask::CreationParameters& order);

// A model made on this workstation, as a task of the task manager: the
// engine's whole run on the pool, its percent as the task's progress. Cancel,
// while the run works, stops the engine's programs (every engine run of the
// process stops on one flag, so no other run may work beside it) and the run
// ends without a model and without a reason; a failure keeps its reason. The
// task belongs to no scene. Its model is the job's mesh, said with the photos
// the stitching left out. Built on the GUI thread, where its owners let it go.
class KVL_APP_CREATE_EXPORT LocalReconstructionTask : public Kvl::Services::ITask, public Kvl::Services::IMeshResult {
    Q_OBJECT

public:
    explicit LocalReconstructionTask(const LocalReconstructProject& project);
    explicit LocalReconstructionTask(const Kvl::Services::MeshCreationTask::CreationParameters& order);
    ~LocalReconstructionTask() override;

    QFuture<QVariant> GetFuture() const override;
    const std::shared_ptr<Kvl::Data::ISceneData> GetSceneData() const override;

    void Cancel();
    // Once the future has finished: the finished package's path, empty after
    // a failure or a cancel, and the failure's reason, empty after a cancel.
    QString Package() const;
    QString FailureReason() const;
    // Once the future has finished: the photos the stitching placed, those it
    // could not, and its groups (empty lists before).
    QStringList StitchedPhotos() const;
    QStringList UnstitchedPhotos() const;
    QList<QStringList> StitchGroups() const;

    // The package, and "Model is successfully generated!" with its path and
    // the photos left out of it.
    QString MeshPath() const override;
    QString MeshNoteTitle() const override;
    QString MeshNoteText() const override;

protected:
    QFuture<QVariant> Run() override;

private:
    void Work(Kvl::Services::TaskJob& job);

    std::unique_ptr<LocalReconstruct> m_run;
    mutable Kvl::Services::TaskJob m_job;
};

} // namespace Kvl::AppCreate
