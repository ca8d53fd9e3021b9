#pragma once

#include "IMeshJobJournal.h"
#include "kvl_app_service_export.h"

#include <app_service/service/cloud/ICloudFileSink.h>
#include <app_service/service/tasks/IUploadFileList.h>

#include <QImage>
#include <QList>
#include <QMutex>
#include <QString>

namespace Kvl::Services {

class SceneCache;

// Keeps a cloud job's confirmed steps (its uploaded photos, then the steps
// of its mesh job) as its entry in the scene cache. Made on the job's own
// thread from its scene; each record writes a snapshot of the job, never the
// live scene, so it may run on the worker threads.
class KVL_APP_SERVICE_EXPORT SceneCacheJournal : public IMeshJobJournal, public IUploadJournal {
public:
    SceneCacheJournal(SceneCache& cache, const QString& taskIndependentId, QList<Kvl::Data::UploadFile> uploadFiles,
                      QImage preview,
                      const MeshCreationTask::CreationParameters& parameters = MeshCreationTask::CreationParameters());
    ~SceneCacheJournal() override;

    bool Record(const QString& sceneId, const MeshCreationTask::CreationParameters& parameters, int status,
                int progress) override;
    bool RecordUploaded(const QString& localPath, const QString& fileId, const QString& folderId) override;

private:
    bool WriteLocked(int status, int progress);

    SceneCache& cache;
    QMutex mutex;
    QString taskIndependentId;
    QList<Kvl::Data::UploadFile> uploadFiles;
    QImage preview;
    MeshCreationTask::CreationParameters parameters;
    QString sceneId;
};

} // namespace Kvl::Services
