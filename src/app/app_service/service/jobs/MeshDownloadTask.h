#pragma once

#include "IMeshResult.h"
#include "kvl_app_service_export.h"

#include <app_service/service/tasks/DownloadTask.h>

#include <QMutex>
#include <QString>

#include <atomic>
#include <memory>

namespace Kvl::Services {

// Brings a finished cloud job's mesh onto this computer, as one task: the
// cloud file is downloaded to a private path, then unpacked into the chosen
// folder (a zipped result) or written over the chosen file, which is
// replaced only once the whole mesh is written beside it. Its MeshPath is
// then the mesh file, so the one end of the mesh jobs opens it when the task
// manager announces the task finished; Placement() tells its follower what
// went wrong otherwise, for the questions it asks after the end.
class KVL_APP_SERVICE_EXPORT MeshDownloadTask : public DownloadTask, public IMeshResult {
    Q_OBJECT

public:
    struct Target {
        QString fileId;
        // Where the cloud file is downloaded first; goes with the caller's attempt.
        QString downloadPath;
        bool zipped = false;
        // A zipped result's folder, made by the caller; its first mesh by name is the mesh.
        QString folder;
        // A plain result's file.
        QString file;
    };
    enum class EPlacement {
        eNotArrived,   // the download did not end well (or has not ended)
        eUnpackFailed, // the package could not be unpacked into the folder
        eSaveFailed,   // the chosen file could not be written
        eNoMesh,       // the package holds no mesh file
        ePlaced,       // MeshPath is the mesh file
    };

    MeshDownloadTask(std::shared_ptr<ICloudFileSource> source, Target target);
    ~MeshDownloadTask() override;

    const Target& GetTarget() const;
    EPlacement Placement() const;
    // Empty unless placed and not cancelled.
    QString MeshPath() const override;

protected:
    bool OnFilesArrived() override;
    // On the run's thread: puts the downloaded file in place, the mesh file in `mesh`.
    virtual EPlacement Place(QString& mesh) const;

private:
    const Target m_target;
    std::atomic<EPlacement> m_placement{EPlacement::eNotArrived};
    mutable QMutex m_meshLock;
    QString m_mesh;
};

} // namespace Kvl::Services
