/*
 * Serves a fixed list of file paths as photo objects made on demand, and records by index which of
 * them were marked. Lookups by index end in the lookup by path, so a cached photo is shared by
 * every caller. Marks and photos have a lock each, and the two are never held together.
 */
#include "RawPhotoSceneData.h"

#include "RawPhotoData.h"

#include <QCoreApplication>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QReadLocker>
#include <QReadWriteLock>
#include <QWriteLocker>

namespace Kvl::Data {

class RawPhotoSceneDataPrivate {
public:
    QString id;
    QStringList files;
    mutable QReadWriteLock markedLock; // guards marked
    QList<int> marked;
    QMutex photosMutex; // guards photos
    QMap<QString, std::shared_ptr<RawPhotoData>> photos;
};

RawPhotoSceneData::RawPhotoSceneData(const QStringList& files) : d(std::make_unique<RawPhotoSceneDataPrivate>())
{
    d->files = files;
}

RawPhotoSceneData::~RawPhotoSceneData() = default;

QString RawPhotoSceneData::GetId() const
{
    return d->id;
}

void RawPhotoSceneData::SetId(const QString& id)
{
    d->id = id;
}

QString RawPhotoSceneData::GetName() const
{
    return d->files.isEmpty() ? QString() : d->files.first();
}

void RawPhotoSceneData::UpdateImagesDistance(const QMatrix4x4&) {}

uint RawPhotoSceneData::GetPhotoCount() const
{
    return static_cast<uint>(d->files.size());
}

IRawPhotoSceneData::PhotoPtr RawPhotoSceneData::GetPhotoByPath(const QString& path)
{
    QMutexLocker lock(&d->photosMutex);
    const auto cached = d->photos.constFind(path);
    if (cached != d->photos.constEnd())
        return cached.value();
    auto photo = std::make_shared<RawPhotoData>(path, this);
    QCoreApplication* application = QCoreApplication::instance();
    // Without an application there is no thread to settle the photo on, so it is returned uncached
    // and the next call makes a new one.
    if (application == nullptr)
        return photo;
    // An object can only be pushed away by the thread it lives in. That holds here, as the calling
    // thread has just created it.
    if (photo->thread() != application->thread())
        photo->moveToThread(application->thread());
    d->photos.insert(path, photo);
    return photo;
}

IRawPhotoSceneData::PhotoPtr RawPhotoSceneData::GetPhoto(int index)
{
    if (index < 0 || index >= d->files.size())
        return {};
    return GetPhotoByPath(d->files.at(index));
}

QList<IRawPhotoSceneData::PhotoPtr> RawPhotoSceneData::GetPhotos()
{
    QList<PhotoPtr> photos;
    for (int index = 0; index < d->files.size(); ++index)
        photos.append(GetPhoto(index));
    return photos;
}

bool RawPhotoSceneData::MarkPhoto(const QString& path, const QString& key)
{
    const int index = d->files.indexOf(path);
    if (index < 0)
        return false;
    {
        QWriteLocker lock(&d->markedLock);
        // Each index is kept once, in the order of marking.
        if (!d->marked.contains(index))
            d->marked.append(index);
    }
    // An empty key leaves the photo's present key alone. The marked lock is already released here,
    // since GetPhoto takes the photo mutex.
    if (!key.isEmpty())
        GetPhoto(index)->SetThumbnailKey(key);
    return true;
}

QList<int> RawPhotoSceneData::GetMarkedIndices() const
{
    QReadLocker lock(&d->markedLock);
    return d->marked;
}

void RawPhotoSceneData::GetUnmarkedPhotos(QList<PhotoPtr>& photos, QList<int>& indices)
{
    // The photo list holds all photos, marked ones too; only the indices are filtered. With three
    // files and index 1 marked, photos has three entries and indices is 0, 2.
    photos = GetPhotos();
    // A copy, so marks made during the loop do not change the outcome.
    const QList<int> marked = GetMarkedIndices();
    indices.clear();
    for (int index = 0; index < d->files.size(); ++index) {
        if (!marked.contains(index))
            indices.append(index);
    }
}

} // namespace Kvl::Data
