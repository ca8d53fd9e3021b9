/*
 * Holds one photo's path, thumbnail key, flags and size-reduced image behind a single mutex.
 * GetImage loads the image on first use and stores the reduced copy, while SetImage puts one in
 * directly. The size getters only report what is stored and never start a load. Loading and
 * scaling run outside the mutex, so readers on other threads are not held up by them.
 */
#include "RawPhotoData.h"

#include <QDir>
#include <QMutex>
#include <QMutexLocker>
#include <QPixmap>
#include <QPixmapCache>

namespace Kvl::Data {

namespace {

QImage Reduced(const QImage& image)
{
    // The longer side becomes 1024 and the other follows the aspect ratio: 4000x3000 gives
    // 1024x768, 3000x4000 gives 768x1024. A square image takes the second branch with the same
    // result.
    if (image.height() < image.width())
        return image.scaledToWidth(RawPhotoData::kReducedSize, Qt::FastTransformation);
    return image.scaledToHeight(RawPhotoData::kReducedSize, Qt::FastTransformation);
}

QImage LoadImage(const QString& key, const QString& path)
{
    QPixmap pixmap;
    if (!key.isEmpty() && QPixmapCache::find(key, &pixmap))
        return pixmap.toImage();
    if (!path.isEmpty())
        return QImage(path);
    return QImage();
}

} // namespace

class RawPhotoDataPrivate {
public:
    mutable QMutex mutex; // guards everything below
    QImage image;
    QString filePath;
    QString thumbnailKey;
    const RawPhotoSceneData* scene = nullptr;
    bool listed = false;
    bool keyed = false;
};

RawPhotoData::RawPhotoData(const QString& filePath, const RawPhotoSceneData* scene)
    : d(std::make_unique<RawPhotoDataPrivate>())
{
    d->filePath = QDir::toNativeSeparators(QDir::cleanPath(filePath));
    d->scene = scene;
}

RawPhotoData::~RawPhotoData() = default;

QString RawPhotoData::GetFilePath() const
{
    QMutexLocker lock(&d->mutex);
    return d->filePath;
}

void RawPhotoData::SetThumbnailKey(const QString& key)
{
    QMutexLocker lock(&d->mutex);
    d->thumbnailKey = key;
}

QString RawPhotoData::GetThumbnailKey() const
{
    QMutexLocker lock(&d->mutex);
    return d->thumbnailKey;
}

int RawPhotoData::GetWidth() const
{
    QMutexLocker lock(&d->mutex);
    // 0 while no image is stored, because a null QImage has no size.
    return d->image.width();
}

int RawPhotoData::GetHeight() const
{
    QMutexLocker lock(&d->mutex);
    return d->image.height();
}

QImage RawPhotoData::GetImage()
{
    QString key;
    QString path;
    {
        QMutexLocker lock(&d->mutex);
        if (!d->image.isNull())
            return d->image;
        key = d->thumbnailKey;
        path = d->filePath;
    }
    // Loading and scaling take long; the lock is not held meanwhile.
    const QImage loaded = LoadImage(key, path);
    if (loaded.isNull())
        return QImage();
    const QImage reduced = Reduced(loaded);
    QMutexLocker lock(&d->mutex);
    // Another call may have stored an image while the lock was free. The stored one wins, so all
    // callers get the same image.
    if (d->image.isNull())
        d->image = reduced;
    return d->image;
}

void RawPhotoData::SetImage(const QImage& image)
{
    const QImage reduced = image.isNull() ? QImage() : Reduced(image);
    QMutexLocker lock(&d->mutex);
    d->image = reduced;
}

bool RawPhotoData::IsListed() const
{
    QMutexLocker lock(&d->mutex);
    return d->listed;
}

void RawPhotoData::SetListed(bool listed)
{
    QMutexLocker lock(&d->mutex);
    d->listed = listed;
}

bool RawPhotoData::IsKeyed() const
{
    QMutexLocker lock(&d->mutex);
    return d->keyed;
}

void RawPhotoData::SetKeyed(bool keyed)
{
    QMutexLocker lock(&d->mutex);
    d->keyed = keyed;
}

const RawPhotoSceneData* RawPhotoData::GetScene() const
{
    // Read without the lock because the pointer is set in the constructor and never changes.
    return d->scene;
}

} // namespace Kvl::Data
