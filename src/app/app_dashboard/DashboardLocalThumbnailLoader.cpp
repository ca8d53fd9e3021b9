/*
 * Turns recent-file entries into rows of the model and fills in their pictures as a preview loader
 * delivers them. Reload makes the rows and starts the reads; results then wait in a queue that
 * ApplyQueued empties in short turns of the event loop, counting down to Loaded. Prepend reads its
 * one file beside this, outside queue and count. The absolute path ties a result to its row.
 */
#include "DashboardLocalThumbnailLoader.h"

#include "DashboardListModel.h"
#include "DashboardPreviewLoader.h"
#include "DashboardThumbnail.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>

namespace Kvl::AppDashboard {

namespace {

DashboardThumbnail* NewThumbnail(const Kvl::Services::MRUFile& entry, const QSize& size)
{
    Kvl::Services::MRUFile absolute = entry;
    // The same absolute path goes to the reader and later to FindThumbnail; a relative one could
    // miss its row when the result comes back.
    absolute.path = QFileInfo(entry.path).absoluteFilePath();
    auto* thumbnail = new DashboardThumbnail(absolute, QPixmap(), size);
    thumbnail->SetFileState(DashboardThumbnail::EFileState_Loading);
    return thumbnail;
}

} // namespace

DashboardLocalThumbnailLoader::DashboardLocalThumbnailLoader(DashboardListModel* model, QObject* parent)
    : QObject(parent), m_model(model), m_loader(new DashboardPreviewLoader(this)),
      m_thumbnailSize(model != nullptr ? model->ThumbnailSize() : DashboardThumbnailBase::DEFAULT_THUMBNAIL_SIZE)
{
    m_loader->SetPictureSize(DashboardThumbnailBase::PictureAreaSize(m_thumbnailSize));
    connect(m_loader, &DashboardPreviewLoader::PreviewLoaded, this,
            [this](const DashboardPreviewLoader::SPreview& preview) {
                OnPreviewLoaded(preview.path, preview.image, preview.state);
            });
    connect(m_loader, &DashboardPreviewLoader::Finished, this, [this] {
        // With results still queued, ApplyQueued does the counting and sends Loaded itself; a
        // count of zero means the load has already ended.
        if (m_pending == 0 || !m_arrived.isEmpty() || m_applyScheduled)
            return;
        // A cancelled or failed read still ends the load.
        m_pending = 0;
        emit Loaded();
    });
}

DashboardLocalThumbnailLoader::~DashboardLocalThumbnailLoader() = default;

DashboardPreviewLoader& DashboardLocalThumbnailLoader::PreviewLoader() const
{
    return *m_loader;
}

void DashboardLocalThumbnailLoader::SetThumbnailSize(const QSize& size)
{
    m_thumbnailSize = size;
    m_loader->SetPictureSize(DashboardThumbnailBase::PictureAreaSize(size));
}

void DashboardLocalThumbnailLoader::Reload(const QList<Kvl::Services::MRUFile>& entries)
{
    if (!m_model)
        return;
    m_model->RemoveAll();
    QStringList paths;
    for (const Kvl::Services::MRUFile& entry : entries) {
        DashboardThumbnail* thumbnail = NewThumbnail(entry, m_thumbnailSize);
        paths << thumbnail->FilePath();
        QSharedPointer<DashboardThumbnailBase> added;
        (void)m_model->AddThumbnail(thumbnail, added);
    }
    // Results left from the previous list would count against the new one: three leftovers would
    // end a load of three files before any of its own pictures was applied.
    m_arrived.clear();
    m_pending = paths.size();
    m_loader->Load(paths);
    if (m_pending == 0)
        emit Loaded();
}

void DashboardLocalThumbnailLoader::Prepend(const Kvl::Services::MRUFile& entry)
{
    if (!m_model)
        return;
    const QString path = QFileInfo(entry.path).absoluteFilePath();
    // A path already listed keeps its thumbnail, and so its old picture, until the new read
    // arrives; only an unlisted one gets a new row.
    if (!m_model->MoveThumbnailToFront(path)) {
        QSharedPointer<DashboardThumbnailBase> added;
        (void)m_model->PrependThumbnail(NewThumbnail(entry, m_thumbnailSize), added);
    }
    // Its own reader, so that the list's load goes on.
    auto* reader = new DashboardPreviewLoader(this);
    reader->SetCacheFolder(m_loader->CacheFolder());
    reader->SetPictureSize(DashboardThumbnailBase::PictureAreaSize(m_thumbnailSize));
    connect(reader, &DashboardPreviewLoader::PreviewLoaded, this,
            [this](const DashboardPreviewLoader::SPreview& preview) {
                // Applied directly, without touching m_pending, so IsLoading and Loaded speak of
                // the list's load alone.
                ApplyPreview(preview.path, preview.image, preview.state);
            });
    // The reader is still emitting when Finished arrives, so it is deleted later, from the event
    // loop.
    connect(reader, &DashboardPreviewLoader::Finished, reader, &QObject::deleteLater);
    reader->Load(QStringList{path});
}

bool DashboardLocalThumbnailLoader::IsLoading() const
{
    return m_pending > 0;
}

void DashboardLocalThumbnailLoader::OnPreviewLoaded(const QString& path, const QImage& image, int state)
{
    m_arrived.append(SArrived{path, image, state});
    // One scheduled turn serves however many results arrive before it runs.
    if (m_applyScheduled)
        return;
    m_applyScheduled = true;
    QTimer::singleShot(0, this, &DashboardLocalThumbnailLoader::ApplyQueued);
}

void DashboardLocalThumbnailLoader::ApplyQueued()
{
    m_applyScheduled = false;
    QElapsedTimer turn;
    turn.start();
    // The time is checked before each picture, not during one: at 3 ms apiece, two are applied (at
    // 0 and 3 ms) and the check at 6 ms ends the turn.
    while (!m_arrived.isEmpty() && turn.elapsed() < APPLY_MS_PER_TURN) {
        // Taken out as a copy first, so a Loaded handler that calls Reload can clear the queue
        // without harming this step.
        const SArrived arrived = m_arrived.takeFirst();
        ApplyPreview(arrived.path, arrived.image, arrived.state);
        if (m_pending > 0 && --m_pending == 0)
            emit Loaded();
    }
    if (!m_arrived.isEmpty()) {
        m_applyScheduled = true;
        QTimer::singleShot(0, this, &DashboardLocalThumbnailLoader::ApplyQueued);
    }
}

void DashboardLocalThumbnailLoader::ApplyPreview(const QString& path, const QImage& image, int state)
{
    if (m_model) {
        QSharedPointer<DashboardThumbnailBase> listed;
        // The row may have left the list while its file was read; the result is then dropped.
        if (m_model->FindThumbnail(path, listed)) {
            auto* thumbnail = qobject_cast<DashboardThumbnail*>(listed.data());
            // A result without an image changes only the state and leaves the present picture. The
            // QPixmap is made here because pixmaps belong to the GUI thread.
            if (!image.isNull())
                thumbnail->SetPixmap(QPixmap::fromImage(image));
            thumbnail->SetFileState(static_cast<DashboardThumbnail::EFileState>(state));
            m_model->RefreshThumbnail(thumbnail);
        }
    }
}

} // namespace Kvl::AppDashboard
