#pragma once

#include <kvl_app_dashboard_export.h>

#include <app_service/service/config/IConfigManager.h>

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>

namespace Kvl::AppDashboard {

class DashboardListModel;
class DashboardPreviewLoader;

// Fills the local recent-file list: every entry gets its row at once, empty
// while its file is read, and its picture or state (missing, damaged) as soon
// as a worker has read it. Nothing is read or decoded on the GUI thread, and
// a reload drops the late results of the previous one.
class KVL_APP_DASHBOARD_EXPORT DashboardLocalThumbnailLoader : public QObject {
    Q_OBJECT

public:
    static constexpr int APPLY_MS_PER_TURN = 4;

    DashboardLocalThumbnailLoader(DashboardListModel* model, QObject* parent = nullptr);
    ~DashboardLocalThumbnailLoader() override;

    DashboardPreviewLoader& PreviewLoader() const;
    void SetThumbnailSize(const QSize& size);

    // Replaces the rows by the entries, in their order.
    void Reload(const QList<Kvl::Services::MRUFile>& entries);
    // Puts the entry first (a file opened or saved now), reading its picture again.
    void Prepend(const Kvl::Services::MRUFile& entry);
    bool IsLoading() const;

signals:
    // Every requested picture has arrived.
    void Loaded();

private:
    void OnPreviewLoaded(const QString& path, const QImage& image, int state);
    void ApplyPreview(const QString& path, const QImage& image, int state);
    void ApplyQueued();

    QPointer<DashboardListModel> m_model;
    DashboardPreviewLoader* m_loader;
    QSize m_thumbnailSize;
    int m_pending = 0;
    // Arrived pictures, applied a few milliseconds' worth per turn of the
    // event loop so that a burst of them never stalls the page.
    struct SArrived {
        QString path;
        QImage image;
        int state;
    };
    QList<SArrived> m_arrived;
    bool m_applyScheduled = false;
};

} // namespace Kvl::AppDashboard
