#include "CreationJobs.h"

#include <app_service/service/MeshCreationTask.h>
#include <app_service/service/UploadTask.h>

#include <QCoreApplication>

#include <utility>

namespace Kvl::AppCreate {

namespace {

std::shared_ptr<ICreationJobs>& InjectedJobs()
{
    static std::shared_ptr<ICreationJobs> jobs;
    return jobs;
}

QString NoCloudService()
{
    return QCoreApplication::translate("Kvl::AppCreate::CreationJobs",
                                       "This program has no connection to the cloud creation service.");
}

} // namespace

ICreationJobs::~ICreationJobs() = default;

QSharedPointer<Kvl::Services::UploadTask> ProgramCreationJobs::NewUploadTask(QString& error)
{
    error = NoCloudService();
    return {};
}

QSharedPointer<Kvl::Services::MeshCreationTask> ProgramCreationJobs::NewPhotoToMeshTask(QString& error)
{
    error = NoCloudService();
    return {};
}

Kvl::Services::ITaskManager* ProgramCreationJobs::TaskManager(QString& error)
{
    error = NoCloudService();
    return nullptr;
}

void SetCreationJobs(std::shared_ptr<ICreationJobs> jobs)
{
    InjectedJobs() = std::move(jobs);
}

std::shared_ptr<ICreationJobs> GetCreationJobs()
{
    if (InjectedJobs())
        return InjectedJobs();
    return std::make_shared<ProgramCreationJobs>();
}

} // namespace Kvl::AppCreate
