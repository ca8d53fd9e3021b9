/*
 * Builds the upload task and the photo-to-mesh task for a job's scene and decides which provider
 * of such tasks the pages get. Both task methods first go through Journal, which checks the scene
 * and hands both tasks of a job the same journal, and then add session storage from the cloud
 * service. A provider set with SetCreationJobs takes precedence; otherwise GetCreationJobs makes a
 * fresh ProgramCreationJobs on each call. The shared journal lives in that object, so both tasks
 * of a job have to be requested from the same one.
 */
#include "CreationJobs.h"

#include <app_service/service/ApplicationService.h>
#include <app_service/service/CloudPhotoSceneService.h>
#include <app_service/service/CloudService.h>
#include <app_service/service/CloudSessionStorage.h>
#include <app_service/service/ISceneData.h>
#include <app_service/service/ITaskManager.h>
#include <app_service/service/IUploadFileList.h>
#include <app_service/service/PhotoToMeshTask.h>
#include <app_service/service/SceneCacheJournal.h>
#include <app_service/service/UploadTask.h>

#include <QCoreApplication>
#include <QImage>

#include <utility>

namespace Kvl::AppCreate {

namespace {

// A function-local static is built at first use, so a provider can be set during start-up without
// depending on the order in which other statics are initialized.
std::shared_ptr<ICreationJobs>& InjectedJobs()
{
    static std::shared_ptr<ICreationJobs> jobs;
    return jobs;
}

QString Tr(const char* text)
{
    return QCoreApplication::translate("Kvl::AppCreate::CreationJobs", text);
}

} // namespace

ICreationJobs::~ICreationJobs() = default;

ProgramCreationJobs::ProgramCreationJobs() = default;

ProgramCreationJobs::~ProgramCreationJobs() = default;

// Returns null with `error` set when the scene is null, is no upload list or has no task id.
// Otherwise the journal is kept under the scene's id: asking twice for job A gives one object,
// asking for job B replaces it. Files and parameters are read when the journal is made, so changes
// to the same job afterwards do not reach it.
std::shared_ptr<Kvl::Services::SceneCacheJournal>
ProgramCreationJobs::Journal(const std::shared_ptr<Kvl::Data::ISceneData>& scene, QString& error)
{
    // A null scene gives a null cast, and the test below then stops before it dereferences the
    // scene.
    const auto* uploads = dynamic_cast<const Kvl::Data::IUploadFileList*>(scene.get());
    if (uploads == nullptr || scene->GetTaskIndependentId().isEmpty()) {
        error = Tr("The project holds no photos to upload.");
        return nullptr;
    }
    if (!m_journal || m_journalJob != scene->GetTaskIndependentId()) {
        const auto parameters = scene->GetCreationParams();
        m_journal = std::make_shared<Kvl::Services::SceneCacheJournal>(
            Kvl::Services::ApplicationService::GetInstance().GetSceneCache(), scene->GetTaskIndependentId(),
            uploads->GetUploadFiles(), QImage(),
            parameters ? *parameters : Kvl::Services::MeshCreationTask::CreationParameters());
        m_journalJob = scene->GetTaskIndependentId();
    }
    return m_journal;
}

QSharedPointer<Kvl::Services::UploadTask>
ProgramCreationJobs::NewUploadTask(std::shared_ptr<Kvl::Data::ISceneData> scene, QString& error)
{
    const std::shared_ptr<Kvl::Services::SceneCacheJournal> journal = Journal(scene, error);
    if (!journal)
        return {};
    auto storage =
        std::make_shared<Kvl::Services::CloudSessionStorage>(Kvl::Services::CloudService::GetInstance().CloudSession());
    return QSharedPointer<Kvl::Services::UploadTask>::create(std::move(storage), journal);
}

QSharedPointer<Kvl::Services::MeshCreationTask>
ProgramCreationJobs::NewPhotoToMeshTask(std::shared_ptr<Kvl::Data::ISceneData> scene, QString& error)
{
    const std::shared_ptr<Kvl::Services::SceneCacheJournal> journal = Journal(scene, error);
    if (!journal)
        return {};
    auto storage =
        std::make_shared<Kvl::Services::CloudSessionStorage>(Kvl::Services::CloudService::GetInstance().CloudSession());
    return QSharedPointer<Kvl::Services::PhotoToMeshTask>::create(
        std::make_shared<Kvl::Services::CloudPhotoSceneService>(), std::move(storage), journal);
}

// Leaves `error` untouched, since this answer is the address of a reference and cannot be null.
Kvl::Services::ITaskManager* ProgramCreationJobs::TaskManager(QString&)
{
    return &Kvl::Services::ApplicationService::GetInstance().GetTaskManager();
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
