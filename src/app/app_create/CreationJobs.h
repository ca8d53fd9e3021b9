#pragma once

#include <kvl_app_create_export.h>

#include <QSharedPointer>
#include <QString>

#include <memory>

namespace Kvl::Data {
class ISceneData;
}
namespace Kvl::Services {
class ITaskManager;
class MeshCreationTask;
class SceneCacheJournal;
class UploadTask;
} // namespace Kvl::Services

namespace Kvl::AppCreate {

// Where a cloud creation gets its tasks for a job's scene and the task
// manager that runs them. Each answer is null with the reason in `error`
// when the program cannot offer it, so that a submission stops before it
// changed anything.
class KVL_APP_CREATE_EXPORT ICreationJobs {
public:
    virtual ~ICreationJobs();
    virtual QSharedPointer<Kvl::Services::UploadTask> NewUploadTask(std::shared_ptr<Kvl::Data::ISceneData> scene,
                                                                    QString& error) = 0;
    virtual QSharedPointer<Kvl::Services::MeshCreationTask>
    NewPhotoToMeshTask(std::shared_ptr<Kvl::Data::ISceneData> scene, QString& error) = 0;
    virtual Kvl::Services::ITaskManager* TaskManager(QString& error) = 0;
};

// The program's own: the application service's task manager, the signed-in
// session's storage and the photo-to-mesh web service, with the scene cache
// as the job's journal, so that an interrupted job is taken up at the next
// start.
class KVL_APP_CREATE_EXPORT ProgramCreationJobs : public ICreationJobs {
public:
    ProgramCreationJobs();
    ~ProgramCreationJobs() override;

    QSharedPointer<Kvl::Services::UploadTask> NewUploadTask(std::shared_ptr<Kvl::Data::ISceneData> scene,
                                                            QString& error) override;
    QSharedPointer<Kvl::Services::MeshCreationTask> NewPhotoToMeshTask(std::shared_ptr<Kvl::Data::ISceneData> scene,
                                                                       QString& error) override;
    Kvl::Services::ITaskManager* TaskManager(QString& error) override;

private:
    // One journal for both tasks of a job.
    std::shared_ptr<Kvl::Services::SceneCacheJournal> Journal(const std::shared_ptr<Kvl::Data::ISceneData>& scene,
                                                              QString& error);

    std::shared_ptr<Kvl::Services::SceneCacheJournal> m_journal;
    QString m_journalJob;
};

// The jobs new creation pages use; null restores the program's own.
KVL_APP_CREATE_EXPORT void SetCreationJobs(std::shared_ptr<ICreationJobs> jobs);
KVL_APP_CREATE_EXPORT std::shared_ptr<ICreationJobs> GetCreationJobs();

} // namespace Kvl::AppCreate
