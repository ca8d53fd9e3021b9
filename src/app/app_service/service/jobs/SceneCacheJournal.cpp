/*
 * Turns a cloud job's progress into scene cache entries. Record for job steps and RecordUploaded
 * for single photos both take the mutex, update the state held here and end in WriteLocked, which
 * builds a fresh scene from that state for the cache. A later Record keeps the file ids gathered
 * by RecordUploaded, but replaces the creation parameters whole, folder id included. The cache is
 * held by reference and has to outlive the journal.
 */
#include "SceneCacheJournal.h"

#include "SceneCache.h"

#include <app_service/service/scenedata/CachedPhotoSceneData.h>

#include <QCoreApplication>
#include <QThread>

#include <utility>

namespace Kvl::Services {

IMeshJobJournal::~IMeshJobJournal() = default;

SceneCacheJournal::SceneCacheJournal(SceneCache& cache, const QString& taskIndependentId,
                                     QList<Kvl::Data::UploadFile> uploadFiles, QImage preview,
                                     const MeshCreationTask::CreationParameters& parameters)
    : cache(cache), taskIndependentId(taskIndependentId), uploadFiles(std::move(uploadFiles)),
      preview(std::move(preview)), parameters(parameters)
{}

SceneCacheJournal::~SceneCacheJournal() = default;

bool SceneCacheJournal::Record(const QString& id, const MeshCreationTask::CreationParameters& confirmed, int status,
                               int progress)
{
    QMutexLocker locker(&mutex);
    sceneId = id;
    parameters = confirmed;
    return WriteLocked(status, progress);
}

bool SceneCacheJournal::RecordUploaded(const QString& localPath, const QString& fileId, const QString& folderId)
{
    QMutexLocker locker(&mutex);
    int done = 0;
    for (Kvl::Data::UploadFile& file : uploadFiles) {
        if (file.filePath == localPath)
            file.fileId = fileId;
        if (!file.fileId.isEmpty() || file.existing)
            ++done;
    }
    parameters.folderId = folderId;
    // Whole percent, rounded down: with three files, one uploaded and one already existing, 2 *
    // 100 / 3 gives 66. An empty list would divide by zero, so it reports 0.
    const int progress = uploadFiles.isEmpty() ? 0 : done * 100 / uploadFiles.size();
    return WriteLocked(SceneCache::EStatus_Uploading, progress);
}

// The caller must hold the mutex; it stays locked through AddItem, so entries reach the cache in
// the order the state changed.
bool SceneCacheJournal::WriteLocked(int status, int progress)
{
    auto snapshot = std::make_shared<CachedPhotoSceneData>();
    // The cache may keep the snapshot; it must not belong to a pool thread.
    if (QCoreApplication::instance())
        snapshot->moveToThread(QCoreApplication::instance()->thread());
    snapshot->SetTaskIndependentId(taskIndependentId);
    snapshot->SetId(sceneId);
    for (const Kvl::Data::UploadFile& file : qAsConst(uploadFiles))
        snapshot->AddUploadFile(file.filePath, file.fileId, file.existing, file.selected);
    snapshot->AttachCreationParams(Kvl::Data::ISceneData::CreationParametersPtr::create(parameters));
    SceneCacheItem item;
    item.sceneData = snapshot;
    item.status = status;
    item.progress = progress;
    // Deep copy, so the entry shares no pixel buffer with the journal.
    item.preview = preview.copy();
    return cache.AddItem(item);
}

} // namespace Kvl::Services
