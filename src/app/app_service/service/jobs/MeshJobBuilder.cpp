#include "MeshJobBuilder.h"

#include "MeshJobState.h"
#include "PhotoToMeshTask.h"
#include "ScanToMeshTask.h"
#include "SceneCacheJournal.h"

#include <app_service/service/ApplicationService.h>
#include <app_service/service/cloud/CloudPhotoSceneService.h>
#include <app_service/service/cloud/CloudService.h>
#include <app_service/service/cloud/CloudSessionStorage.h>
#include <app_service/service/scenedata/IScanSceneData.h>
#include <app_service/service/scenedata/ISceneData.h>
#include <app_service/service/tasks/DownloadTask.h>
#include <app_service/service/tasks/ITaskManager.h>
#include <app_service/service/tasks/IUploadFileList.h>
#include <app_service/service/tasks/SequentialTaskGroup.h>
#include <app_service/service/tasks/UploadTask.h>

#include <QCoreApplication>
#include <QImage>
#include <QUrl>

#include <algorithm>
#include <utility>

namespace Kvl::Services {

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("Kvl::Services::MeshJobBuilder", text);
}

std::shared_ptr<CloudSessionStorage> SessionStorage()
{
    return std::make_shared<CloudSessionStorage>(CloudService::GetInstance().CloudSession());
}

QList<Kvl::Data::UploadFile> UploadFilesOf(const Kvl::Data::ISceneData& scene)
{
    const auto* uploads = dynamic_cast<const Kvl::Data::IUploadFileList*>(&scene);
    return uploads ? uploads->GetUploadFiles() : QList<Kvl::Data::UploadFile>();
}

} // namespace

MeshJobServices MeshJobServices::Program()
{
    MeshJobServices services;
    services.uploadStorage = [] { return SessionStorage(); };
    services.meshStorage = [] { return SessionStorage(); };
    services.downloadStorage = [] { return SessionStorage(); };
    services.photoScenes = [] { return std::make_shared<CloudPhotoSceneService>(); };
    services.journal = [](const std::shared_ptr<Kvl::Data::ISceneData>& scene) {
        const auto parameters = scene->GetCreationParams();
        return std::make_shared<SceneCacheJournal>(ApplicationService::GetInstance().GetSceneCache(),
                                                   scene->GetTaskIndependentId(), UploadFilesOf(*scene), QImage(),
                                                   parameters ? *parameters : MeshCreationTask::CreationParameters());
    };
    services.taskManager = &ApplicationService::GetInstance().GetTaskManager();
    return services;
}

MeshJobBuilder::MeshJobBuilder(MeshJobServices services) : m_services(std::move(services)) {}

MeshJobBuilder::~MeshJobBuilder() = default;

QSharedPointer<UploadTask> MeshJobBuilder::NewJobUpload(const std::shared_ptr<Kvl::Data::ISceneData>& scene)
{
    SJob& job = JobOf(scene);
    auto task = QSharedPointer<UploadTask>::create(m_services.uploadStorage(), job.journal);
    task->SetJobState(job.state, job.hasMeshTask);
    if (m_services.pause)
        task->SetPauseFunction(m_services.pause);
    return task;
}

MeshJobBuilder::SJob& MeshJobBuilder::JobOf(const std::shared_ptr<Kvl::Data::ISceneData>& scene)
{
    if (!m_job.state || m_job.scene.lock() != scene) {
        m_job = SJob();
        m_job.scene = scene;
        m_job.journal = m_services.journal ? m_services.journal(scene) : nullptr;
        m_job.state = std::make_shared<MeshJobState>();
        m_known.erase(std::remove_if(m_known.begin(), m_known.end(),
                                     [](const SKnownJob& known) { return known.scene.expired(); }),
                      m_known.end());
        m_known.push_back({scene, m_job.state});
    }
    return m_job;
}

std::shared_ptr<MeshJobState> MeshJobBuilder::KnownStateOf(const std::shared_ptr<Kvl::Data::ISceneData>& scene)
{
    if (!scene)
        return nullptr;
    // The sync brings a job's scene anew: the same cloud id is the same job.
    const QString id = scene->GetId();
    for (auto known = m_known.rbegin(); known != m_known.rend(); ++known) {
        const std::shared_ptr<Kvl::Data::ISceneData> built = known->scene.lock();
        if (built && (built == scene || (!id.isEmpty() && built->GetId() == id)))
            return known->state;
    }
    return nullptr;
}

QSharedPointer<UploadTask> MeshJobBuilder::NewUploadTask(std::shared_ptr<Kvl::Data::ISceneData> scene, QString& error)
{
    if (!scene || dynamic_cast<const Kvl::Data::IUploadFileList*>(scene.get()) == nullptr
        || scene->GetTaskIndependentId().isEmpty()) {
        error = Tr("The project holds no photos to upload.");
        return {};
    }
    if (!m_services.uploadStorage) {
        error = Tr("The cloud storage is not available.");
        return {};
    }
    return NewJobUpload(scene);
}

QSharedPointer<MeshCreationTask> MeshJobBuilder::NewMeshTask(std::shared_ptr<Kvl::Data::ISceneData> scene,
                                                             QString& error)
{
    if (!scene || !scene->GetCreationParams()) {
        error = Tr("The project carries no creation parameters.");
        return {};
    }
    if (!m_services.meshStorage || !m_services.photoScenes) {
        error = Tr("The cloud service is not available.");
        return {};
    }
    SJob& job = JobOf(scene);
    job.hasMeshTask = true;
    const std::shared_ptr<SceneCacheJournal> journal = job.journal;
    QSharedPointer<MeshCreationTask> task;
    if (dynamic_cast<Kvl::Data::IScanSceneData*>(scene.get()) != nullptr
        || dynamic_cast<Kvl::Data::IScanFileList*>(scene.get()) != nullptr) {
        auto scan = QSharedPointer<ScanToMeshTask>::create(m_services.photoScenes(), m_services.meshStorage(), journal);
        if (m_services.pause)
            scan->SetPauseFunction(m_services.pause);
        task = scan;
    } else {
        // A photo job needs its photos' cloud files when new, only its scene id once processing.
        auto photo =
            QSharedPointer<PhotoToMeshTask>::create(m_services.photoScenes(), m_services.meshStorage(), journal);
        if (m_services.pause)
            photo->SetPauseFunction(m_services.pause);
        task = photo;
    }
    task->SetSceneData(scene);
    task->SetJobState(job.state);
    return task;
}

QSharedPointer<UploadTask> MeshJobBuilder::NewRestoredUpload(std::shared_ptr<Kvl::Data::ISceneData> scene)
{
    if (!scene || !scene->GetCreationParams())
        return {};
    QStringList paths;
    QList<int> pending;
    for (const Kvl::Data::UploadFile& file : UploadFilesOf(*scene)) {
        if (file.fileId.isEmpty() && !file.existing)
            pending << paths.size();
        paths << file.filePath;
    }
    if (paths.isEmpty() || !m_services.uploadStorage)
        return {};
    const QSharedPointer<UploadTask> task = NewJobUpload(scene);
    task->AddSourceUrls(paths, pending);
    task->SetSourceSceneData(scene);
    task->SetDestinationFolderUrl(QUrl(scene->GetCreationParams()->name));
    task->SetRenameExistingDestinationFolder(false);
    return task;
}

QSharedPointer<SequentialTaskGroup> MeshJobBuilder::NewRestoredJob(std::shared_ptr<Kvl::Data::ISceneData> scene,
                                                                   bool withUpload)
{
    auto group = QSharedPointer<SequentialTaskGroup>::create();
    QString error;
    const QSharedPointer<MeshCreationTask> mesh = NewMeshTask(scene, error);
    if (!mesh)
        return group;
    if (withUpload) {
        const QSharedPointer<UploadTask> upload = NewRestoredUpload(scene);
        if (!upload)
            return group;
        group->AddTask(upload);
    }
    group->AddTask(mesh);
    return group;
}

QSharedPointer<DownloadTask> MeshJobBuilder::NewDownload(const QString& fileId, const QString& localPath)
{
    if (!m_services.downloadStorage)
        return {};
    auto task = QSharedPointer<DownloadTask>::create(m_services.downloadStorage());
    task->SaveAs({{fileId, localPath}});
    return task;
}

QSharedPointer<MeshDownloadTask> MeshJobBuilder::NewMeshDownload(const std::shared_ptr<Kvl::Data::ISceneData>& scene,
                                                                 const MeshDownloadTask::Target& target)
{
    if (!m_services.downloadStorage)
        return {};
    auto task = QSharedPointer<MeshDownloadTask>::create(m_services.downloadStorage(), target);
    task->SetJobState(KnownStateOf(scene));
    if (m_services.pause)
        task->SetPauseFunction(m_services.pause);
    return task;
}

std::shared_ptr<IPhotoSceneService> MeshJobBuilder::NewPhotoSceneService() const
{
    return m_services.photoScenes ? m_services.photoScenes() : nullptr;
}

ITaskManager* MeshJobBuilder::TaskManager(QString& error) const
{
    if (m_services.taskManager == nullptr)
        error = Tr("The task manager is not available.");
    return m_services.taskManager;
}

} // namespace Kvl::Services
