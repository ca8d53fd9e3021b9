#pragma once

#include <kvl_app_create_export.h>

#include <QFuture>
#include <QImage>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

namespace Kvl::AppCreate {

// Decodes the thumbnails of local photos on the global thread pool and hands
// them to the thread that owns the loader, a few milliseconds' worth per turn
// of its event loop, so that the page never waits for a photo. Each photo is
// decoded straight to the thumbnail's size, at most one per worker at a time,
// so memory stays bounded whatever the photos' sizes; a photo too large or
// too damaged to show is refused with its reason before or instead of its
// decoding. A new Load adds to the photos being loaded; Cancel drops the ones
// not delivered yet.
class KVL_APP_CREATE_EXPORT PhotoThumbnailLoader : public QObject {
    Q_OBJECT

public:
    // Photos beyond these are refused unread.
    static constexpr qint64 MAX_PHOTO_BYTES = 256ll * 1024 * 1024;
    static constexpr qint64 MAX_PHOTO_PIXELS = 250ll * 1000 * 1000;
    static constexpr int APPLY_MS_PER_TURN = 4;

    struct SThumbnail {
        QString path;
        // Cut to the picture size; null when refused.
        QImage image;
        // Why the photo cannot be shown; empty when it can.
        QString reason;
    };

    explicit PhotoThumbnailLoader(QObject* parent = nullptr);
    // Cancels and waits for the workers.
    ~PhotoThumbnailLoader() override;

    // The size pictures are cut to (a cell's picture area).
    void SetPictureSize(const QSize& size);
    QSize PictureSize() const { return m_pictureSize; }
    void Load(const QStringList& paths);
    void Cancel();
    bool IsLoading() const;
    // Blocks until every photo asked for was delivered or dropped (tests).
    bool WaitForFinished(int timeoutMs);

    // One photo's thumbnail, on the calling thread.
    static SThumbnail Decode(const QString& path, const QSize& pictureSize);

signals:
    void ThumbnailLoaded(const QString& path, const QImage& image);
    void ThumbnailRefused(const QString& path, const QString& reason);
    // Every photo asked for has been delivered.
    void Finished();

private:
    struct SShared;
    void StartWorkers();
    void ScheduleApply();
    void ApplyArrived();

    QSize m_pictureSize;
    std::shared_ptr<SShared> m_shared;
    QList<QFuture<void>> m_workers;
    int m_pending = 0;
    bool m_applyScheduled = false;
};

} // namespace Kvl::AppCreate
