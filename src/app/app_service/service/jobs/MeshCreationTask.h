#pragma once

#include "kvl_app_service_export.h"

#include <app_service/service/tasks/ITask.h>

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <memory>

namespace Kvl::Services {

class MeshJobState;

// Base of the tasks that have a mesh made in the cloud, and the vocabulary
// shared about one cloud mesh job: what the creation app orders, what the
// task fills in while it runs and what the scene cache keeps.
class KVL_APP_SERVICE_EXPORT MeshCreationTask : public ITask {
public:
    // The state of a job on the service, as the dashboard sorts jobs.
    enum ETaskStatus : qint32 { ETaskStatus_Done = 0, ETaskStatus_Failed = 1, ETaskStatus_Processing = 2 };

    // Describes one job. Created on the heap and shared (QSharedPointer)
    // between the scene it is attached to, the task, the scene cache and the
    // dashboard, so what the task writes is seen by all holders.
    struct KVL_APP_SERVICE_EXPORT CreationParameters {
        // The quality ordered; the service numbers them 7, 8 and 9.
        enum EMeshQuality : qint32 { EMeshQuality_Draft = 0, EMeshQuality_Standard = 1, EMeshQuality_Best = 2 };

        CreationParameters();
        CreationParameters(const CreationParameters& other);
        CreationParameters& operator=(const CreationParameters& other);
        virtual ~CreationParameters();

        // Every field back to its default; the creation time becomes now, in UTC.
        virtual void Reset();

        EMeshQuality quality = EMeshQuality_Draft;
        bool smartCrop = false;
        bool smartTexture = false;
        // The mesh goes into a sub-folder named after the job.
        bool meshInSubfolder = false;
        QString name;
        // Absolute folder of the local source photos.
        QString localFolder;
        // Cloud folder holding the job's photos.
        QString folderId;
        // Set once the finished mesh was found: the job is complete.
        QString meshFileId;
        // One-byte file whose reference tells the service where to put the output.
        QString placeholderFileId;
        QString meshFolderId;
        qint64 meshFileSize = 0;
        QDateTime creationDateTime;
        // The mesh was found as a zipped package.
        bool meshIsZipped = false;
        // A photo scene made on the service whose processing was not yet
        // confirmed; a resumed job deletes it before it makes a new one.
        QString pendingSceneId;
        // A file of the mesh's name that was in the mesh folder before the
        // job ran: an earlier job's mesh, never this job's result.
        QString staleMeshFileId;

        // What only a model made on this workstation needs besides the
        // name, quality and crop above.
        struct LocalPart {
            // The engine's smoothing and subdivision levels of the
            // refinement; by default those of a smooth, coarse model.
            int surface = 8;
            int resolution = 10;
            // False: the model carries vertex colours instead of textures.
            bool generateTextures = true;
            // Filled by the project when it hands the order over: the photos,
            // in the order the engine lists them, and the folder the run
            // writes to.
            QStringList photos;
            QString projectFolder;
        };
        LocalPart local;
    };

    // The bounds of a cloud mesh job's waits; every wait ends.
    struct Limits {
        int sceneRetries = 10;
        int sceneRetryPauseMs = 15000;
        int restartsOnErrorSeven = 3;
        int minimumPollPauseMs = 10000;
        int pollPauseFactor = 15;
        int failedPollPauseMs = 10000;
        // About a day of polling at the shortest pause.
        int maximumProgressPolls = 8640;
        int meshPollPauseMs = 10000;
        int maximumMeshPolls = 360;
    };
    // Waits pauseMs; false when the wait ended because the job should stop.
    using PauseFunction = std::function<bool(int pauseMs)>;

    // The service's error id after which a scene is made again.
    static constexpr quint32 ERROR_ID_RETRY_SCENE = 7;

    ~MeshCreationTask() override;

    // Gives the task the scene of the job; set before the task runs.
    virtual void SetSceneData(std::shared_ptr<Kvl::Data::ISceneData> sceneData) = 0;
    // Where the job stands; the tasks of one job share it. Set before the
    // task runs; a task not given one keeps its own. A task that does not
    // follow a job on the service has none.
    virtual void SetJobState(std::shared_ptr<MeshJobState> state);
    virtual std::shared_ptr<const MeshJobState> JobState() const;

    // How the cloud service is given a file of the user's storage: "n2://" and its id.
    static QString CloudFileReference(const QString& fileId);
    // The file name under which a job's finished mesh is looked for: the job
    // name with the mesh-package extension.
    static const QString GetMeshFilename(const QString& name);
    // The hidden placeholder of a job, named after its task-independent id,
    // never after its name.
    static QString GetPlaceholderFilename(const QString& taskIndependentId);
    // One call each to the photo-to-mesh service with a client of its own, on
    // the calling thread, which waits for the answer. False when signed out
    // (deleting asks the service regardless) or when the call failed; the
    // out-values are then left as they were.
    static bool GetTasksByStatus(ETaskStatus status, QStringList& ids);
    static bool GetTaskStatus(const QString& sceneId, ETaskStatus& status);
    static bool GetTaskCreationParameters(const QString& sceneId, CreationParameters& parameters);
    static bool DeleteTaskFromServer(const QString& sceneId);

    static qint64 GetEstimatedTimeInSec(CreationParameters::EMeshQuality quality);
    static qint64 GetEstimatedPolygonCount(CreationParameters::EMeshQuality quality);

protected:
    friend class CloudMeshJob;

    MeshCreationTask();
    explicit MeshCreationTask(ITaskPrivate& d);
    MeshCreationTask(const MeshCreationTask&) = delete;
    MeshCreationTask& operator=(const MeshCreationTask&) = delete;
};

} // namespace Kvl::Services
