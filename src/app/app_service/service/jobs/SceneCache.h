#pragma once

#include "SceneCacheItem.h"
#include "kvl_app_service_export.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace Kvl::Services {

class SceneCachePrivate;

// Keeps the user's cloud jobs across restarts: an XML index ("kelvra_cache")
// and one PNG preview per job ("Previews") in the data folder, and in memory
// the items read or stored since.
//
// The index is hostile input: it is refused above a size budget, its entries
// and attributes are bounded before they are kept, an entry that does not
// read is skipped with its reason while the others load, and an index that
// does not read at all is set aside (never silently replaced) before a new
// one is started. Every write goes to a temporary file that is synced and
// renamed over the index, so a crash leaves the old or the new index, whole.
// Each operation holds the cache's lock across its whole read-modify-write.
// The cache logs nothing; LastError says why the last operation failed.
class KVL_APP_SERVICE_EXPORT SceneCache {
public:
    // Status values the cache gives meaning to (the dashboard's numbers).
    enum EStatus : int { EStatus_Finished = 2, EStatus_Failed = 3, EStatus_Uploading = 4, EStatus_CloudProcessing = 6 };

    // Budgets of one index file.
    static constexpr qint64 MAX_INDEX_BYTES = 64 * 1024 * 1024;
    static constexpr int MAX_ELEMENTS = 500000;
    static constexpr int MAX_ATTRIBUTE_CHARS = 32768;
    static constexpr qint64 MAX_PREVIEW_BYTES = 32 * 1024 * 1024;
    static constexpr int MAX_PREVIEW_SIDE = 4096;

    // Names in the index and the data folder.
    static const QString INDEX_FILE_NAME;
    static const QString PREVIEW_FOLDER_NAME;
    static const QString PREVIEW_SUFFIX;
    static const QString DATE_TIME_FORMAT;

    // In the application's data location.
    SceneCache();
    // In dataFolder; an empty folder makes every file operation fail.
    explicit SceneCache(const QString& dataFolder);
    virtual ~SceneCache();
    SceneCache(const SceneCache&) = delete;
    SceneCache& operator=(const SceneCache&) = delete;

    // Every readable entry; true when the index was read. Kept in memory
    // only when the index has the current version.
    virtual bool LoadItems(QList<SceneCacheItem>& items);
    // Rewrites the entries of the items that have one; others are ignored.
    virtual bool UpdateItems(const QList<SceneCacheItem>& items);
    // The entry whose "Id" is id, parsed into item; true and item unchanged
    // when there is none.
    virtual bool ReadItem(SceneCacheItem& item, const QString& id);
    // Writes the item's entry (moved to the end when it existed).
    virtual bool AddItem(const SceneCacheItem& item);
    virtual bool RemoveItem(const SceneCacheItem& item);
    // Puts the preview into the pixmap cache under the cloud folder id (GUI thread).
    virtual bool CachePreview(const SceneCacheItem& item);
    // Deletes, on the thread pool, preview files no entry names.
    virtual bool PurgeUnusedPreviews();
    // The entries whose photos have not all reached the cloud.
    virtual bool LoadPendingUploadItems(QList<SceneCacheItem>& items);
    // Drops the entry's upload record once its mesh job runs.
    virtual bool RemoveUploadDetails(const SceneCacheItem& item);
    // Records the cloud file ids the scene holds for these photo paths.
    virtual bool SetUploadedFiles(const SceneCacheItem& item, const QStringList& filePaths);
    // From memory only.
    virtual bool GetItem(const QString& modelId, SceneCacheItem& item);
    // Forgets every item and starts an empty index.
    virtual void Clear();

    // Why the last failing operation failed, and what it set aside;
    // empty after one that succeeded.
    QString LastError() const;
    // Entries the last read skipped, each with its reason.
    QStringList SkippedEntries() const;
    QString IndexFilePath() const;
    QString PreviewFilePath(const QString& id) const;

private:
    std::unique_ptr<SceneCachePrivate> d;
};

} // namespace Kvl::Services
