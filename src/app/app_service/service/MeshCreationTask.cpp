/*
 * Supplies what the mesh jobs share: the creation parameters with their defaults, the naming of
 * cloud references and files, and fixed estimates of time and polygon count per quality.
 */
#include "MeshCreationTask.h"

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
    // The creation time is the moment of the reset, in UTC. A copy keeps the time of its source.
    creationDateTime = QDateTime::currentDateTimeUtc();
    meshIsZipped = false;
    pendingSceneId.clear();
}

MeshCreationTask::MeshCreationTask() = default;

MeshCreationTask::MeshCreationTask(ITaskPrivate& d) : ITask(d) {}

QString MeshCreationTask::CloudFileReference(const QString& fileId)
{
    return QStringLiteral("n2://%1").arg(fileId, 0, QLatin1Char(' '));
}

MeshCreationTask::~MeshCreationTask() = default;

const QString MeshCreationTask::GetMeshFilename(const QString& name)
{
    return Utilities::File::SetFileExt(name, Resource::String::FILE_EXTENSION_QVM);
}

QString MeshCreationTask::GetPlaceholderFilename(const QString& taskIndependentId)
{
    // Drops the braces of a textual UUID: {1f-2c} becomes 1f-2c. The same task id gives the same
    // name each time.
    QString stem = taskIndependentId;
    stem.remove(QLatin1Char('{')).remove(QLatin1Char('}'));
    return QStringLiteral(".kelvra-output-%1").arg(stem);
}

qint64 MeshCreationTask::GetEstimatedTimeInSec(CreationParameters::EMeshQuality quality)
{
    // Seconds: about 17.5 minutes for Standard, 54 for Best and 8.5 for Draft, which shares the
    // default with unknown values.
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
