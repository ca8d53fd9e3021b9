#include "MeshCreationTask.h"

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
}

MeshCreationTask::MeshCreationTask() = default;

MeshCreationTask::MeshCreationTask(ITaskPrivate& d) : ITask(d) {}

QString MeshCreationTask::CloudFileReference(const QString& fileId)
{
    return QStringLiteral("n2://%1").arg(fileId, 0, QLatin1Char(' '));
}

MeshCreationTask::~MeshCreationTask() = default;

} // namespace Kvl::Services
