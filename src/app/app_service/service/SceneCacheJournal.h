#pragma once

#include "IMeshJobJournal.h"
#include "IUploadFileList.h"
#include "kvl_app_service_export.h"

#include <QImage>
#include <QList>
#include <QString>

namespace Kvl::Services {

class SceneCache;

// Keeps a cloud job's confirmed steps as its entry in the scene cache. Made
// on the job's own thread from its scene; Record writes a snapshot of the
// job, never the live scene, so it may run on the worker thread.
class KVL_APP_SERVICE_EXPORT SceneCacheJournal : public IMeshJobJournal {
public:
    SceneCacheJournal(SceneCache& cache, const QString& taskIndependentId, QList<Kvl::Data::UploadFile> uploadFiles,
                      QImage preview);
    ~SceneCacheJournal() override;

    bool Record(const QString& sceneId, const MeshCreationTask::CreationParameters& parameters, int status,
                int progress) override;

private:
    SceneCache& cache;
    QString taskIndependentId;
    QList<Kvl::Data::UploadFile> uploadFiles;
    QImage preview;
};

} // namespace Kvl::Services
