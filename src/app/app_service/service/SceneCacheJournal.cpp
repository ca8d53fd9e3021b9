/*
 * Turns a job's current state into a scene cache entry. The constructor takes the inputs that stay
 * the same for the whole job, and each Record call combines them with the scene id, parameters,
 * status and progress of that moment. Every call builds a new scene object, so an entry stored
 * earlier is not changed by a later step.
 */
#include "SceneCacheJournal.h"

#include "CachedPhotoSceneData.h"
#include "SceneCache.h"

#include <QCoreApplication>
#include <QThread>

#include <utility>

namespace Kvl::Services {

IMeshJobJournal::~IMeshJobJournal() = default;

SceneCacheJournal::SceneCacheJournal(SceneCache& cache, const QString& taskIndependentId,
                                     QList<Kvl::Data::UploadFile> uploadFiles, QImage preview)
    : cache(cache), taskIndependentId(taskIndependentId), uploadFiles(std::move(uploadFiles)),
      preview(std::move(preview))
{}

SceneCacheJournal::~SceneCacheJournal() = default;

bool SceneCacheJournal::Record(const QString& sceneId, const MeshCreationTask::CreationParameters& parameters,
                               int status, int progress)
{
    auto snapshot = std::make_shared<CachedPhotoSceneData>();
    // The cache may keep the snapshot; it must not belong to a pool thread.
    if (QCoreApplication::instance())
        snapshot->moveToThread(QCoreApplication::instance()->thread());
    // The id given at construction goes into every snapshot, while the scene id comes from the
    // call.
    snapshot->SetTaskIndependentId(taskIndependentId);
    snapshot->SetId(sceneId);
    for (const Kvl::Data::UploadFile& file : qAsConst(uploadFiles))
        snapshot->AddUploadFile(file.filePath, file.fileId, file.existing, file.selected);
    snapshot->AttachCreationParams(Kvl::Data::ISceneData::CreationParametersPtr::create(parameters));
    SceneCacheItem item;
    item.sceneData = snapshot;
    item.status = status;
    item.progress = progress;
    // QImage shares its pixels between plain copies; copy() gives the item its own.
    item.preview = preview.copy();
    return cache.AddItem(item);
}

} // namespace Kvl::Services
