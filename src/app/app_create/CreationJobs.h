#pragma once

#include <kvl_app_create_export.h>

#include <QSharedPointer>
#include <QString>

#include <memory>

namespace Kvl::Services {
class ITaskManager;
class MeshCreationTask;
class UploadTask;
} // namespace Kvl::Services

namespace Kvl::AppCreate {

// Where a cloud creation gets its tasks and the task manager that runs them.
// Each answer is null with the reason in `error` when the program cannot
// offer it, so that a submission stops before it changed anything.
class KVL_APP_CREATE_EXPORT ICreationJobs {
public:
    virtual ~ICreationJobs();
    virtual QSharedPointer<Kvl::Services::UploadTask> NewUploadTask(QString& error) = 0;
    virtual QSharedPointer<Kvl::Services::MeshCreationTask> NewPhotoToMeshTask(QString& error) = 0;
    virtual Kvl::Services::ITaskManager* TaskManager(QString& error) = 0;
};

// The program's own: the application service's task manager and its cloud
// adapters. Null answers, with the reason, while the program has none.
class KVL_APP_CREATE_EXPORT ProgramCreationJobs : public ICreationJobs {
public:
    QSharedPointer<Kvl::Services::UploadTask> NewUploadTask(QString& error) override;
    QSharedPointer<Kvl::Services::MeshCreationTask> NewPhotoToMeshTask(QString& error) override;
    Kvl::Services::ITaskManager* TaskManager(QString& error) override;
};

// The jobs new creation pages use; null restores the program's own.
KVL_APP_CREATE_EXPORT void SetCreationJobs(std::shared_ptr<ICreationJobs> jobs);
KVL_APP_CREATE_EXPORT std::shared_ptr<ICreationJobs> GetCreationJobs();

} // namespace Kvl::AppCreate
