#pragma once

#include <kvl_app_dashboard_export.h>

#include <QStyledItemDelegate>

namespace Kvl::AppDashboard {

// The delegate of every thumbnail list: the thumbnail stored in an item
// paints and sizes itself and handles the view's mouse events; when one
// changes it, RequestUpdate asks the view to repaint that item. Items that do
// not hold a thumbnail are handled as QStyledItemDelegate does.
class KVL_APP_DASHBOARD_EXPORT DashboardThumbnailDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit DashboardThumbnailDelegate(QWidget* parent = nullptr);
    ~DashboardThumbnailDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

signals:
    void RequestUpdate(const QModelIndex& index);
};

} // namespace Kvl::AppDashboard
