/*
 * Turns a scene's scans and their project file into a mesh through the cloud service. ScanMeshJob
 * supplies the scan-specific steps, and the CloudMeshJob base calls on them while the job runs;
 * GatherInputs has to succeed before CreateScene and AddInputs, which use the lists it fills. The
 * inputs are all or nothing. The task itself hands over settings, guards the scene pointer with a
 * lock, and waits for the body when destroyed.
 */
#include "ScanToMeshTask.h"

#include "CloudMeshJob.h"
#include "IUploadFileList.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QReadLocker>
#include <QWriteLocker>

#include <utility>

namespace Kvl::Services {

namespace {

using Entry = QPair<QString, QString>;

// Makes the pair the service calls take: cloud reference first, then the file name without its
// folder. The caller must have checked that the file id is not empty.
Entry EntryOf(const Kvl::Data::UploadFile& file)
{
    return {MeshCreationTask::CloudFileReference(file.fileId), QFileInfo(file.filePath).fileName()};
}

// The scan job: every scan and the scan project, given to a scan scene whose
// output location is the first scan.
class ScanMeshJob : public CloudMeshJob {
public:
    using CloudMeshJob::CloudMeshJob;

    bool GatherInputs(Kvl::Data::ISceneData& scene) override
    {
        // Starts from an empty list, so gathering again does not double the scans.
        scans.clear();
        const auto* list = dynamic_cast<const Kvl::Data::IScanFileList*>(&scene);
        if (!list)
            return false;
        for (const Kvl::Data::UploadFile& file : list->GetScanFiles()) {
            // A scan that is not in the cloud would be sent as an empty reference.
            if (file.fileId.isEmpty()) {
                LogMeshJobFailure(QStringLiteral("the scan %1 is not in the cloud").arg(file.filePath));
                // One missing scan ends the gathering. The scans taken so far are dropped, so that
                // no partial set stays behind: with the third of five missing, none is kept.
                scans.clear();
                return false;
            }
            scans.append(EntryOf(file));
        }
        const Kvl::Data::UploadFile projectFile = list->GetProjectFile();
        // The project file is as necessary as the scans, so a missing id fails the whole gathering
        // too.
        if (projectFile.fileId.isEmpty()) {
            LogMeshJobFailure(QStringLiteral("the scan project %1 is not in the cloud").arg(projectFile.filePath));
            scans.clear();
            return false;
        }
        project = EntryOf(projectFile);
        // A project without any scans is not enough, since CreateScene needs a first scan.
        return !scans.isEmpty();
    }
    QString NoInputsText() const override
    {
        return QCoreApplication::translate("Kvl::Services::CloudMeshJob", "The scans are not in the cloud.");
    }
    // The output location is the first scan, so no separate file has to stand in for the mesh.
    bool UsesPlaceholder() const override { return false; }
    // first() must not be called on an empty list. GatherInputs guards against that by returning
    // false when there are no scans.
    QString CreateScene() override { return service->CreateScanScene(parameters, scans.first().first); }
    bool AddInputs(const QString& createdSceneId) override
    {
        // The scans go first. If the service refuses them, the project is not sent and the step
        // fails.
        return service->AddScanFilesToScene(createdSceneId, IPhotoSceneService::EScanFileType_Scan, scans)
               && service->AddScanFilesToScene(createdSceneId, IPhotoSceneService::EScanFileType_Source, {project});
    }
    QString StartProcessing(const QString& createdSceneId) override
    {
        return service->ProcessScanScene(createdSceneId);
    }

private:
    QList<Entry> scans;
    Entry project;
};

} // namespace

ScanToMeshTask::ScanToMeshTask(std::shared_ptr<IPhotoSceneService> service, std::shared_ptr<ICloudFileStore> store,
                               std::shared_ptr<IMeshJobJournal> journal)
    : d(std::make_unique<ScanMeshJob>(*this, std::move(service), std::move(store), std::move(journal)))
{
    // A scan job's mesh is looked for every 30 s, for the same hour as a photo job's.
    d->limits.meshPollPauseMs = SCAN_MESH_POLL_PAUSE_MS;
    // Pause times count gives the total wait: an hour at 30 s takes 120 looks, so the two
    // constants have to change together.
    d->limits.maximumMeshPolls = SCAN_MAXIMUM_MESH_POLLS;
}

ScanToMeshTask::~ScanToMeshTask()
{
    // The body uses the task: it must have ended before anything goes.
    d->job.CancelAndWait(-1);
}

QFuture<QVariant> ScanToMeshTask::GetFuture() const
{
    return d->job.Future();
}

const std::shared_ptr<Kvl::Data::ISceneData> ScanToMeshTask::GetSceneData() const
{
    // The copy is made under the lock and gives the caller its own share, which outlasts a later
    // SetSceneData.
    QReadLocker locker(&d->sceneDataLock);
    return d->sceneData;
}

void ScanToMeshTask::SetSceneData(std::shared_ptr<Kvl::Data::ISceneData> sceneData)
{
    QWriteLocker locker(&d->sceneDataLock);
    // The former scene may be destroyed here with the write lock held, so its destructor must not
    // come back to this lock.
    d->sceneData = std::move(sceneData);
}

void ScanToMeshTask::SetJobState(std::shared_ptr<MeshJobState> state)
{
    // Null is ignored, so the present state stays in place.
    if (state)
        d->jobState = std::move(state);
}

std::shared_ptr<const MeshJobState> ScanToMeshTask::JobState() const
{
    return d->jobState;
}

void ScanToMeshTask::SetLimits(const Limits& limits)
{
    // Replaces all limits at once, including the two the constructor set for scans. A caller who
    // wants to keep those must put them in limits.
    d->limits = limits;
}

void ScanToMeshTask::SetPauseFunction(PauseFunction pause)
{
    if (pause)
        d->pause = std::move(pause);
}

QFuture<QVariant> ScanToMeshTask::Run()
{
    // The range comes before the start, so that progress from the body falls on a known scale.
    d->job.setProgressRange(0, 100);
    return d->job.Start();
}

QThread* ScanToMeshTask::GetThread() const
{
    return thread();
}

} // namespace Kvl::Services
