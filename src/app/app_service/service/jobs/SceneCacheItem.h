#pragma once

#include "kvl_app_service_export.h"

#include <QImage>
#include <QString>

#include <memory>

namespace Kvl::Data {
class ISceneData;
}

namespace Kvl::Services {

// One cloud mesh job as the scene cache and its callers exchange it. The
// getters read the job's cloud identifiers from the creation parameters
// attached to the scene; without a scene (or parameters) they are empty.
struct KVL_APP_SERVICE_EXPORT SceneCacheItem {
    QImage preview;
    std::shared_ptr<Kvl::Data::ISceneData> sceneData;
    int progress = 100; // percent complete
    int status = 0;     // the dashboard's task status

    QString GetId() const;
    // The creation parameters' name when there are parameters (even an empty
    // one), else the scene's own name.
    QString GetName() const;
    QString GetFolderId() const;
    QString GetMeshFileId() const;
    QString GetMeshFolderId() const;
    qint64 GetMeshFileSize() const;
    bool IsMeshZipped() const;
};

} // namespace Kvl::Services
