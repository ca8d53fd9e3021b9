#pragma once

#include "DashboardThumbnailBase.h"
#include <kvl_app_dashboard_export.h>

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QSharedPointer>
#include <QSize>

class QWidget;

namespace Kvl::AppDashboard {

// The list model behind every thumbnail list: an ordered list of thumbnails,
// one per row, each the display value its delegate paints; the tool-tip role
// comes from the thumbnail. Passes hover, view size and cell size on. Most
// changes are announced with layoutChanged. GUI thread only.
class KVL_APP_DASHBOARD_EXPORT DashboardListModelBase : public QAbstractListModel {
    Q_OBJECT

public:
    explicit DashboardListModelBase(QObject* parent = nullptr);
    DashboardListModelBase(QWidget* view, QObject* parent);
    ~DashboardListModelBase() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Takes ownership of the thumbnail; a null one is refused.
    virtual bool AddThumbnail(DashboardThumbnailBase* thumbnail, QSharedPointer<DashboardThumbnailBase>& out);
    virtual void RemoveThumbnail(DashboardThumbnailBase* thumbnail);
    virtual void RemoveAll();
    // Hovers the rows equal to the thumbnail (none for null); true when one is hovered.
    virtual bool Hover(DashboardThumbnailBase* thumbnail, bool hovered = true);
    // The thumbnail alone, or every one for null, receives the stored view size.
    virtual void UpdateThumbnailViewSizes(QSharedPointer<DashboardThumbnailBase> thumbnail);
    virtual void SetViewSize(const QSize& size);
    virtual void SetThumbnailSize(const QSize& size);
    virtual QSharedPointer<DashboardThumbnailBase> ThumbnailAt(int row);
    virtual unsigned int ThumbnailCount() const;
    // Repaints the thumbnail's row alone (its picture or state changed).
    void RefreshThumbnail(const DashboardThumbnailBase* thumbnail);

    QSize ThumbnailSize() const { return m_thumbnailSize; }
    QWidget* View() const { return m_view.data(); }

signals:
    void ThumbnailRemoved(const QString& path);

protected:
    virtual void ClearThumbnailList();

    QList<QSharedPointer<DashboardThumbnailBase>> m_thumbnails;
    QSize m_viewSize;
    QSize m_thumbnailSize;

private:
    QPointer<QWidget> m_view;
};

} // namespace Kvl::AppDashboard
