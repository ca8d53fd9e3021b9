#pragma once

#include "DashboardThumbnail.h"
#include <kvl_app_dashboard_export.h>

#include <QFutureWatcher>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

namespace Mavix::IO {
struct ModelData;
}

namespace Kvl::AppDashboard {

// Reads the pictures of the local recent files on worker threads and hands
// them to the GUI thread one by one. A package shows its own thumbnail; one
// without (or with an unreadable one) gets a picture made from its mesh and
// textures once, kept in a per-user cache beside the package's size and date,
// so the user's file is never rewritten by merely looking at the list. A file
// that is gone reads as missing, a package that does not read as damaged.
class KVL_APP_DASHBOARD_EXPORT DashboardPreviewLoader : public QObject {
    Q_OBJECT

public:
    struct SPreview {
        QString path;
        QImage image;
        DashboardThumbnail::EFileState state = DashboardThumbnail::EFileState_Loading;
        // Why the file could not show itself; empty when it could.
        QString reason;
    };

    // Preview bytes above this are refused before they are decoded.
    static constexpr qint64 MAX_PREVIEW_BYTES = 16 * 1024 * 1024;
    static constexpr int MAX_PREVIEW_SIDE = 4096;
    // The side of the pictures made for packages without one.
    static constexpr int MADE_PREVIEW_WIDTH = 316;
    static constexpr int MADE_PREVIEW_HEIGHT = 200;
    // Faces drawn at most when a picture is made; larger meshes are sampled.
    static constexpr int MAX_RENDERED_FACES = 150000;

    explicit DashboardPreviewLoader(QObject* parent = nullptr);
    ~DashboardPreviewLoader() override;

    // The folder of made pictures; the per-user cache location by default.
    void SetCacheFolder(const QString& folder);
    QString CacheFolder() const;

    // Pictures arrive cut to this area (a cell's picture area); a null size
    // hands them on whole.
    void SetPictureSize(const QSize& size);

    // Starts reading the files' pictures; a load still running is cancelled
    // and its late results are dropped.
    void Load(const QStringList& paths);
    void Cancel();
    bool IsRunning() const;

    // The picture of one file, on the calling thread.
    static SPreview ReadPreview(const QString& path, const QString& cacheFolder);
    // A shaded view of the mesh from the front, in its vertex colours or the
    // colours of its textures; null for a mesh without faces.
    static QImage RenderModel(const Mavix::IO::ModelData& model, const QSize& size);
    // Files read and decoded on the GUI thread by a load since the process
    // started; loads never do, so this stays 0 (ReadPreview calls aside).
    static int GuiThreadReads();

signals:
    void PreviewLoaded(const Kvl::AppDashboard::DashboardPreviewLoader::SPreview& preview);
    void Finished();

private:
    void OnResultReady(int index);
    void OnFinished();

    QString m_cacheFolder;
    QSize m_pictureSize;
    std::unique_ptr<QFutureWatcher<SPreview>> m_watcher;
    std::shared_ptr<std::atomic<bool>> m_cancelled;
};

} // namespace Kvl::AppDashboard

Q_DECLARE_METATYPE(Kvl::AppDashboard::DashboardPreviewLoader::SPreview)
