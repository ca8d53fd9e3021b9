#pragma once

#include "MeshCreationTask.h"
#include "MeshDownloadTask.h"
#include "kvl_app_service_export.h"

#include <QSharedPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace Kvl::Data {
class ISceneData;
}

namespace Kvl::Services {

class DownloadTask;
class ICloudFileSink;
class ICloudFileSource;
class ICloudFileStore;
class IPhotoSceneService;
class ITaskManager;
class MeshJobState;
class SceneCacheJournal;
class SequentialTaskGroup;
class UploadTask;

// What every mesh job works with, made in this one place: the cloud storage
// the tasks upload to, look in and download from, the photo-scene service, the
// journal that keeps a job's steps for a restart, the task manager that runs
// it, and how a task waits between answers. Program() is the real program's;
// a test gives its own (a development server's storage, a manager of its own).
struct KVL_APP_SERVICE_EXPORT MeshJobServices {
    std::function<std::shared_ptr<ICloudFileSink>()> uploadStorage;
    std::function<std::shared_ptr<ICloudFileStore>()> meshStorage;
    std::function<std::shared_ptr<ICloudFileSource>()> downloadStorage;
    std::function<std::shared_ptr<IPhotoSceneService>()> photoScenes;
    // Null, or the journal of a job's scene; asked once per job.
    std::function<std::shared_ptr<SceneCacheJournal>(const std::shared_ptr<Kvl::Data::ISceneData>& scene)> journal;
    // Null: the tasks keep their own waits.
    std::function<bool(int pauseMs)> pause;
    ITaskManager* taskManager = nullptr;

    // The signed-in session's storage, the cloud's photo-scene service, the
    // scene cache as journal and the application's task manager.
    static MeshJobServices Program();
};

// The one place where a mesh job's tasks are made: a new cloud job (its
// upload and its mesh task, sharing one journal and one written state, the
// mesh task built first), a job restored after a
// restart or taken up from the service, and the download of a finished mesh.
// The creation pages and the dashboard build through it, so that a job is the
// same whichever road started it. Answers are null with the reason in `error`
// when the job cannot be built, before anything was changed. Used on the GUI
// thread.
class KVL_APP_SERVICE_EXPORT MeshJobBuilder {
public:
    explicit MeshJobBuilder(MeshJobServices services = MeshJobServices::Program());
    virtual ~MeshJobBuilder();

    MeshJobBuilder(const MeshJobBuilder&) = delete;
    MeshJobBuilder& operator=(const MeshJobBuilder&) = delete;

    // The upload of a new job's photos; its caller names what it sends.
    QSharedPointer<UploadTask> NewUploadTask(std::shared_ptr<Kvl::Data::ISceneData> scene, QString& error);
    // The mesh task of a job's scene: a scan-to-mesh task for a scan scene (one
    // of scans, or offering its scans), a photo-to-mesh task otherwise; the
    // scene must carry creation parameters.
    QSharedPointer<MeshCreationTask> NewMeshTask(std::shared_ptr<Kvl::Data::ISceneData> scene, QString& error);
    // An interrupted job as its scene kept it: the photos still to send
    // (when withUpload) and then its mesh task, as one group; empty when the
    // scene has no job to run.
    QSharedPointer<SequentialTaskGroup> NewRestoredJob(std::shared_ptr<Kvl::Data::ISceneData> scene, bool withUpload);
    // The upload of an interrupted job: every photo of the scene, those not
    // yet in the cloud pending, into the job's folder.
    QSharedPointer<UploadTask> NewRestoredUpload(std::shared_ptr<Kvl::Data::ISceneData> scene);
    // The download of a cloud file to a local path.
    QSharedPointer<DownloadTask> NewDownload(const QString& fileId, const QString& localPath);
    // The download of the scene's finished mesh into its target; when the
    // scene's job was built here (that very scene, or one of the same cloud
    // id), the download moves the job's written state.
    QSharedPointer<MeshDownloadTask> NewMeshDownload(const std::shared_ptr<Kvl::Data::ISceneData>& scene,
                                                     const MeshDownloadTask::Target& target);
    // A client of the photo-scene service of the jobs (to delete a job's
    // scene there); null when there is none. Callable from any thread.
    std::shared_ptr<IPhotoSceneService> NewPhotoSceneService() const;
    // The manager the jobs run on; null with the reason when there is none.
    ITaskManager* TaskManager(QString& error) const;

private:
    // What all tasks of one job's scene share: its journal and its written state.
    struct SJob {
        std::weak_ptr<Kvl::Data::ISceneData> scene;
        std::shared_ptr<SceneCacheJournal> journal;
        std::shared_ptr<MeshJobState> state;
        bool hasMeshTask = false;
    };
    // A job built here, remembered while its scene lives.
    struct SKnownJob {
        std::weak_ptr<Kvl::Data::ISceneData> scene;
        std::shared_ptr<MeshJobState> state;
    };
    SJob& JobOf(const std::shared_ptr<Kvl::Data::ISceneData>& scene);
    // The written state of the scene's job, if it was built here; else null.
    std::shared_ptr<MeshJobState> KnownStateOf(const std::shared_ptr<Kvl::Data::ISceneData>& scene);
    // An upload of the scene's job, with its journal, written state and pause; no files yet.
    QSharedPointer<UploadTask> NewJobUpload(const std::shared_ptr<Kvl::Data::ISceneData>& scene);

    MeshJobServices m_services;
    SJob m_job;
    std::vector<SKnownJob> m_known;
};

} // namespace Kvl::Services
