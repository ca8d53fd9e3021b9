/*
 * Loads photo pictures on pool threads and reports them through signals. Each Load remembers the
 * generation counter's value at its call and compares it around every fetch; Stop raises the
 * counter, which outdates all loads begun before it but none begun later. The futures are kept so
 * that the destructor can wait for jobs that still use the loader.
 */
#include "CloudThumbnailLoader.h"

#include <app_service/service/cloud/CloudPlatformSession.h>
#include <app_service/service/cloud/CloudService.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QtConcurrent>

#include <atomic>

namespace Kvl::AppCreate {

struct CloudThumbnailLoader::SShared {
    // Raised by Stop: the loads end at their next photo and say nothing more.
    std::atomic<quint64> generation{0};
};

CloudThumbnailLoader::CloudThumbnailLoader(QObject* parent)
    : QObject(parent), m_shared(std::make_shared<SShared>()), m_fetcher(&CloudThumbnailLoader::FetchFromDrive)
{
    // The signals are emitted on pool threads, and a queued delivery can only copy argument types
    // that are registered.
    qRegisterMetaType<Kvl::Services::SCloudFile>();
    qRegisterMetaType<QList<Kvl::Services::SCloudFile>>();
}

CloudThumbnailLoader::~CloudThumbnailLoader()
{
    // The jobs capture `this`, so they must have ended before the object goes; stopping first
    // limits the wait to the fetch in progress.
    Stop();
    for (QFuture<void>& load : m_loads)
        load.waitForFinished();
}

QImage CloudThumbnailLoader::FetchFromDrive(const SCloudFile& photo)
{
    Kvl::Services::CloudPlatformSession& session = Kvl::Services::CloudService::GetInstance().CloudSession();
    if (!photo.url.isValid())
        return session.Thumbnail(photo.id, Kvl::Services::CloudPlatformSession::eThumbnailLarge);
    for (int attempt = 0; attempt < kDownloadTries; ++attempt) {
        const QByteArray bytes = session.Download(photo.url);
        // Only an empty answer is tried again; bytes that do not decode give a null image at once.
        if (!bytes.isEmpty())
            return QImage::fromData(bytes);
    }
    return QImage();
}

void CloudThumbnailLoader::SetFetcher(Fetcher fetcher)
{
    m_fetcher = fetcher ? std::move(fetcher) : Fetcher(&CloudThumbnailLoader::FetchFromDrive);
}

void CloudThumbnailLoader::Load(const SCloudFile& folder, const QList<SCloudFile>& photos)
{
    // No LoadFinished follows for an empty list.
    if (photos.isEmpty())
        return;
    // Finished loads leave the list so that it does not grow with every folder.
    m_loads.erase(
        std::remove_if(m_loads.begin(), m_loads.end(), [](const QFuture<void>& load) { return load.isFinished(); }),
        m_loads.end());
    const std::shared_ptr<SShared> shared = m_shared;
    // Read here and not in the job, so that a Stop before the pool starts the job still drops it.
    // The fetcher is copied too: a later SetFetcher affects only later loads.
    const quint64 generation = shared->generation;
    m_loads.append(QtConcurrent::run([this, shared, generation, folder, photos, fetch = m_fetcher] {
        QList<SCloudFile> failed;
        for (const SCloudFile& photo : photos) {
            if (shared->generation != generation || QCoreApplication::closingDown())
                return;
            // A photo without an id is passed over and is not counted among the failed.
            if (photo.id.isEmpty())
                continue;
            const QImage image = fetch(photo);
            // A stop while the picture came: the page no longer wants it.
            if (shared->generation != generation)
                return;
            if (image.isNull())
                failed.append(photo);
            else
                emit ThumbnailLoaded(folder, photo, image);
        }
        if (shared->generation == generation)
            emit LoadFinished(folder, photos, failed);
    }));
}

void CloudThumbnailLoader::Stop()
{
    // Returns without waiting: a load begun at generation 3 sees 4 at its next check and ends.
    ++m_shared->generation;
}

bool CloudThumbnailLoader::IsLoading() const
{
    for (const QFuture<void>& load : m_loads)
        if (!load.isFinished())
            return true;
    return false;
}

bool CloudThumbnailLoader::WaitForFinished(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (IsLoading()) {
        // On a timeout the loads go on running; they are not stopped.
        if (deadline.hasExpired())
            return false;
        QThread::msleep(5);
    }
    // The last signals are queued to this thread.
    QCoreApplication::processEvents();
    return true;
}

} // namespace Kvl::AppCreate
