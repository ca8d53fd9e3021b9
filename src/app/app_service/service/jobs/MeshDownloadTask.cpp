#include "MeshDownloadTask.h"

#include <common_util/Compress.h>

#include <QDir>
#include <QFile>
#include <QMutexLocker>
#include <QSaveFile>

#include <utility>

namespace Kvl::Services {

namespace {

// The target is replaced only once the whole source is written beside it: a
// failed copy leaves the file that was there as it was.
bool ReplaceWithCopy(const QString& source, const QString& target)
{
    QFile in(source);
    QSaveFile out(target);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return false;
    for (QByteArray chunk = in.read(1 << 20); !chunk.isEmpty(); chunk = in.read(1 << 20)) {
        if (out.write(chunk) != chunk.size()) {
            out.cancelWriting();
            return false;
        }
    }
    if (in.error() != QFileDevice::NoError) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

} // namespace

MeshDownloadTask::MeshDownloadTask(std::shared_ptr<ICloudFileSource> source, Target target)
    : DownloadTask(std::move(source)), m_target(std::move(target))
{
    SaveAs({{m_target.fileId, m_target.downloadPath}});
}

MeshDownloadTask::~MeshDownloadTask() = default;

const MeshDownloadTask::Target& MeshDownloadTask::GetTarget() const
{
    return m_target;
}

MeshDownloadTask::EPlacement MeshDownloadTask::Placement() const
{
    return m_placement.load();
}

QString MeshDownloadTask::MeshPath() const
{
    if (Placement() != EPlacement::ePlaced || Failed() || GetFuture().isCanceled())
        return QString();
    QMutexLocker locker(&m_meshLock);
    return m_mesh;
}

bool MeshDownloadTask::OnFilesArrived()
{
    QString mesh;
    const EPlacement placement = Place(mesh);
    {
        QMutexLocker locker(&m_meshLock);
        m_mesh = placement == EPlacement::ePlaced ? mesh : QString();
    }
    m_placement = placement;
    return placement == EPlacement::ePlaced;
}

MeshDownloadTask::EPlacement MeshDownloadTask::Place(QString& mesh) const
{
    if (!m_target.zipped) {
        if (!ReplaceWithCopy(m_target.downloadPath, m_target.file))
            return EPlacement::eSaveFailed;
        mesh = m_target.file;
        return EPlacement::ePlaced;
    }
    if (!Kvl::Utilities::Compress::UnzipFile(m_target.downloadPath, m_target.folder))
        return EPlacement::eUnpackFailed;
    const QDir folder(m_target.folder);
    const QStringList meshes = folder.entryList({QStringLiteral("*.qvm")}, QDir::Files, QDir::Name);
    if (meshes.isEmpty())
        return EPlacement::eNoMesh;
    mesh = folder.absoluteFilePath(meshes.first());
    return EPlacement::ePlaced;
}

} // namespace Kvl::Services
