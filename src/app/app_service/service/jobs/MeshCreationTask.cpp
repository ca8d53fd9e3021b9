#include "MeshCreationTask.h"

#include "MeshJobState.h"

#include <app_service/service/cloud/CloudPhotoSceneService.h>
#include <app_service/service/cloud/CloudPlatformSession.h>
#include <app_service/service/cloud/CloudService.h>
#include <common_res/String.h>
#include <common_util/File.h>

namespace Kvl::Services {

MeshCreationTask::CreationParameters::CreationParameters()
{
    Reset();
}

MeshCreationTask::CreationParameters::CreationParameters(const CreationParameters& other) = default;

MeshCreationTask::CreationParameters&
MeshCreationTask::CreationParameters::operator=(const CreationParameters& other) = default;

MeshCreationTask::CreationParameters::~CreationParameters() = default;

void MeshCreationTask::CreationParameters::Reset()
{
    quality = EMeshQuality_Draft;
    smartCrop = false;
    smartTexture = false;
    meshInSubfolder = false;
    name.clear();
    localFolder.clear();
    folderId.clear();
    meshFileId.clear();
    placeholderFileId.clear();
    meshFolderId.clear();
    meshFileSize = 0;
    creationDateTime = QDateTime::currentDateTimeUtc();
    meshIsZipped = false;
    pendingSceneId.clear();
    staleMeshFileId.clear();
    local = LocalPart();
}

MeshCreationTask::MeshCreationTask() = default;

MeshCreationTask::MeshCreationTask(ITaskPrivate& d) : ITask(d) {}

QString MeshCreationTask::CloudFileReference(const QString& fileId)
{
    return QStringLiteral("n2://%1").arg(fileId, 0, QLatin1Char(' '));
}

void MeshCreationTask::SetJobState(std::shared_ptr<MeshJobState>) {}

std::shared_ptr<const MeshJobState> MeshCreationTask::JobState() const
{
    return nullptr;
}

MeshCreationTask::~MeshCreationTask() = default;

const QString MeshCreationTask::GetMeshFilename(const QString& name)
{
    return Utilities::File::SetFileExt(name, Resource::String::FILE_EXTENSION_QVM);
}

QString MeshCreationTask::GetPlaceholderFilename(const QString& taskIndependentId)
{
    QString stem = taskIndependentId;
    stem.remove(QLatin1Char('{')).remove(QLatin1Char('}'));
    return QStringLiteral(".kelvra-output-%1").arg(stem);
}

namespace {

bool SignedIn()
{
    return CloudService::GetInstance().CloudSession().IsLoggedIn();
}

LidoraWebApiWrapper::EProgressStatus ServiceStatus(MeshCreationTask::ETaskStatus status)
{
    switch (status) {
    case MeshCreationTask::ETaskStatus_Failed: return LidoraWebApiWrapper::EProgressStatus_Error;
    case MeshCreationTask::ETaskStatus_Processing: return LidoraWebApiWrapper::EProgressStatus_Processing;
    default: return LidoraWebApiWrapper::EProgressStatus_Done;
    }
}

} // namespace

bool MeshCreationTask::GetTasksByStatus(ETaskStatus status, QStringList& ids)
{
    if (!SignedIn())
        return false;
    ids.clear();
    return CloudPhotoSceneService().QuerySceneIds(ServiceStatus(status), ids);
}

bool MeshCreationTask::GetTaskStatus(const QString& sceneId, ETaskStatus& status)
{
    if (!SignedIn())
        return false;
    double progress = 0;
    LidoraWebApiWrapper::EProgressStatus serviceStatus = LidoraWebApiWrapper::EProgressStatus_Unknown;
    if (!CloudPhotoSceneService().QueryProgress(sceneId, progress, serviceStatus))
        return false;
    switch (serviceStatus) {
    case LidoraWebApiWrapper::EProgressStatus_Done:
    case LidoraWebApiWrapper::EProgressStatus_Created: status = ETaskStatus_Done; break;
    // A state the client does not know is one the service is still working in.
    case LidoraWebApiWrapper::EProgressStatus_Unknown:
    case LidoraWebApiWrapper::EProgressStatus_Processing: status = ETaskStatus_Processing; break;
    default: status = ETaskStatus_Failed; break;
    }
    return true;
}

bool MeshCreationTask::GetTaskCreationParameters(const QString& sceneId, CreationParameters& parameters)
{
    if (!SignedIn() || sceneId.isEmpty())
        return false;
    LidoraWebApiWrapper::SceneProperties properties;
    if (!CloudPhotoSceneService().QueryProperties(sceneId, properties))
        return false;
    parameters.name = properties.name;
    parameters.quality = CreationParameters::EMeshQuality(qBound<qint32>(
        CreationParameters::EMeshQuality_Draft, properties.quality, CreationParameters::EMeshQuality_Best));
    parameters.creationDateTime = properties.creationDate;
    return true;
}

bool MeshCreationTask::DeleteTaskFromServer(const QString& sceneId)
{
    return CloudPhotoSceneService().DeletePhotoScene(sceneId);
}

qint64 MeshCreationTask::GetEstimatedTimeInSec(CreationParameters::EMeshQuality quality)
{
    switch (quality) {
    case CreationParameters::EMeshQuality_Standard: return 1052;
    case CreationParameters::EMeshQuality_Best: return 3254;
    default: return 511;
    }
}

qint64 MeshCreationTask::GetEstimatedPolygonCount(CreationParameters::EMeshQuality quality)
{
    switch (quality) {
    case CreationParameters::EMeshQuality_Standard: return 5000000;
    case CreationParameters::EMeshQuality_Best: return 10000000;
    default: return 1000000;
    }
}

} // namespace Kvl::Services
