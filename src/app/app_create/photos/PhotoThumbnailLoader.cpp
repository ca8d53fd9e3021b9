/*
 * Decodes photos into thumbnails on pool threads and reports them by signals on the loader's own
 * thread. Load queues paths and starts workers; a worker takes one path at a time, runs Decode
 * outside the lock and leaves the result in a shared list, from which ApplyArrived emits it. The
 * mutex guards what both sides use, while m_pending, the count of photos not yet reported, is
 * touched by the loader's thread alone. Results travel through queued calls, so that thread must
 * keep its event loop turning.
 */
#include "PhotoThumbnailLoader.h"

#include "PhotoHeaders.h"

#include <app_dashboard/DashboardThumbnailBase.h>
#include <common_res/String.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QImageReader>
#include <QMutexLocker>
#include <QThread>
#include <QTimer>
#include <QtConcurrent>

#include <algorithm>

namespace Kvl::AppCreate {

namespace String = Kvl::Resource::String;

struct PhotoThumbnailLoader::SShared {
    QMutex mutex;
    QStringList queue;
    QList<SThumbnail> arrived;
    QSize pictureSize;
    // A cancel or the loader's end makes the photos being decoded stale.
    quint64 generation = 0;
    int runningWorkers = 0;
};

namespace {

constexpr int kMaximumWorkers = 4;

// Half the ideal thread count, kept within 1 to 4: one thread gives 0 and is raised to 1, 16 give
// 8 and are cut to 4.
int WantedWorkers()
{
    return qBound(1, QThread::idealThreadCount() / 2, kMaximumWorkers);
}

} // namespace

PhotoThumbnailLoader::PhotoThumbnailLoader(QObject* parent)
    : QObject(parent), m_pictureSize(Kvl::AppDashboard::DashboardThumbnailBase::PictureAreaSize(
                           Kvl::AppDashboard::DashboardThumbnailBase::DEFAULT_THUMBNAIL_SIZE)),
      m_shared(std::make_shared<SShared>())
{}

PhotoThumbnailLoader::~PhotoThumbnailLoader()
{
    // Emptying the queue first keeps the wait short: a worker ends after the photo it is decoding.
    // The wait is needed because workers use `this`.
    Cancel();
    for (QFuture<void>& worker : m_workers)
        worker.waitForFinished();
}

// Takes effect at the next Load, which also applies it to photos still queued from earlier calls.
void PhotoThumbnailLoader::SetPictureSize(const QSize& size)
{
    m_pictureSize = size;
}

void PhotoThumbnailLoader::Load(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    {
        QMutexLocker locker(&m_shared->mutex);
        m_shared->queue.append(paths);
        m_shared->pictureSize = m_pictureSize;
    }
    m_pending += paths.size();
    StartWorkers();
}

void PhotoThumbnailLoader::Cancel()
{
    QMutexLocker locker(&m_shared->mutex);
    m_shared->queue.clear();
    m_shared->arrived.clear();
    // Without this, a photo taken before the cancel would still arrive and be counted against the
    // m_pending of a later Load.
    ++m_shared->generation;
    m_pending = 0;
}

bool PhotoThumbnailLoader::IsLoading() const
{
    return m_pending > 0;
}

// Must run events rather than block, since m_pending falls only in ApplyArrived. On a timeout the
// loading goes on.
bool PhotoThumbnailLoader::WaitForFinished(int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (m_pending > 0) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

void PhotoThumbnailLoader::StartWorkers()
{
    // Running futures have to stay in the list, as the destructor waits on them.
    m_workers.erase(std::remove_if(m_workers.begin(), m_workers.end(),
                                   [](const QFuture<void>& worker) { return worker.isFinished(); }),
                    m_workers.end());
    const std::shared_ptr<SShared> shared = m_shared;
    QMutexLocker locker(&shared->mutex);
    // The held lock keeps new workers from taking paths, so the queue size is stable here: two
    // paths with none running start at most two workers.
    while (shared->runningWorkers < WantedWorkers() && shared->runningWorkers < shared->queue.size()) {
        ++shared->runningWorkers;
        m_workers.append(QtConcurrent::run([this, shared] {
            forever
            {
                QString path;
                QSize size;
                quint64 generation = 0;
                {
                    QMutexLocker take(&shared->mutex);
                    if (shared->queue.isEmpty()) {
                        // Counted down under the same lock that found the queue empty, so a Load
                        // that follows sees the lower count and starts a new worker.
                        --shared->runningWorkers;
                        return;
                    }
                    path = shared->queue.takeFirst();
                    size = shared->pictureSize;
                    generation = shared->generation;
                }
                SThumbnail thumbnail = Decode(path, size);
                QMutexLocker give(&shared->mutex);
                if (generation != shared->generation)
                    continue;
                shared->arrived.append(std::move(thumbnail));
                // The loader outlives its workers (its destructor waits), and
                // a call queued to it is dropped when it is gone.
                QMetaObject::invokeMethod(
                    this, [this] { ScheduleApply(); }, Qt::QueuedConnection);
            }
        }));
    }
}

void PhotoThumbnailLoader::ScheduleApply()
{
    if (m_applyScheduled)
        return;
    m_applyScheduled = true;
    QTimer::singleShot(0, this, [this] { ApplyArrived(); });
}

// A burst of arrivals is applied a few milliseconds at a time, so that the
// event loop keeps turning between them.
void PhotoThumbnailLoader::ApplyArrived()
{
    m_applyScheduled = false;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < APPLY_MS_PER_TURN) {
        SThumbnail thumbnail;
        {
            QMutexLocker locker(&m_shared->mutex);
            if (m_shared->arrived.isEmpty())
                return;
            // The lock is released before the signals, so a slot may call Load or Cancel without a
            // deadlock.
            thumbnail = m_shared->arrived.takeFirst();
        }
        m_pending = qMax(0, m_pending - 1);
        if (thumbnail.reason.isEmpty())
            emit ThumbnailLoaded(thumbnail.path, thumbnail.image);
        else
            emit ThumbnailRefused(thumbnail.path, thumbnail.reason);
        if (m_pending == 0)
            emit Finished();
    }
    ScheduleApply();
}

PhotoThumbnailLoader::SThumbnail PhotoThumbnailLoader::Decode(const QString& path, const QSize& pictureSize)
{
    SThumbnail thumbnail;
    thumbnail.path = path;
    const qint64 bytes = QFileInfo(path).size();
    if (bytes > MAX_PHOTO_BYTES) {
        thumbnail.reason =
            String::CREATE_PHOTO_FILE_TOO_LARGE_TEXT.arg(bytes / (1024 * 1024)).arg(MAX_PHOTO_BYTES / (1024 * 1024));
        return thumbnail;
    }
    const PhotoHeader header = ReadPhotoHeader(path);
    if (!header.IsUsable()) {
        thumbnail.reason = header.error;
        return thumbnail;
    }
    const QSize full = header.size;
    // Widened before multiplying: 50000 x 50000 is 2.5 billion, beyond a 32-bit int.
    if (qint64(full.width()) * full.height() > MAX_PHOTO_PIXELS) {
        thumbnail.reason = String::CREATE_PHOTO_TOO_LARGE_TEXT.arg(full.width())
                               .arg(full.height())
                               .arg(MAX_PHOTO_PIXELS / (1000 * 1000));
        return thumbnail;
    }
    QImageReader reader(path, "jpeg");
    reader.setAutoTransform(true);
    // Decoded at a reduced scale: a turned photo still covers the area.
    const int side = qMax(pictureSize.width(), pictureSize.height());
    // For a 160 x 120 area, a 4000 x 3000 photo is read at 213 x 160; turned to 160 x 213 it still
    // fills the area.
    const QSize cover = full.scaled(QSize(side, side), Qt::KeepAspectRatioByExpanding);
    // A photo no larger than the cover size is read as it is, never enlarged.
    if (side > 0 && cover.width() < full.width())
        reader.setScaledSize(cover);
    const QImage image = reader.read();
    if (image.isNull()) {
        thumbnail.reason = String::CREATE_PHOTO_UNDECODABLE_TEXT.arg(reader.errorString());
        return thumbnail;
    }
    thumbnail.image = pictureSize.isValid() && !pictureSize.isEmpty()
                          ? Kvl::AppDashboard::DashboardThumbnailBase::CutToArea(image, pictureSize)
                          : image;
    return thumbnail;
}

} // namespace Kvl::AppCreate
