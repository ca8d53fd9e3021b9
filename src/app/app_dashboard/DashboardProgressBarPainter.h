#pragma once

#include <kvl_app_dashboard_export.h>

#include <ui_base/view/ENubeoTaskStatus.h>

#include <QColor>
#include <QFont>
#include <QRect>

class QEvent;
class QPainter;
class QStyleOptionViewItem;

namespace Kvl::AppDashboard {

// Shades a thumbnail's picture while its cloud job uploads (the uploaded
// share rises from the bottom), is processed (a clockwise sweep from twelve
// o'clock) or downloads (the share grows from the top), and prints the
// percentage. Draws nothing for any other status.
class KVL_APP_DASHBOARD_EXPORT DashboardProgressBarPainter {
public:
    DashboardProgressBarPainter();
    DashboardProgressBarPainter(const DashboardProgressBarPainter&) = default;
    DashboardProgressBarPainter& operator=(const DashboardProgressBarPainter&) = default;
    virtual ~DashboardProgressBarPainter();

    // barRect is shaded and clips everything drawn; the label is centred in labelRect.
    void paint(QPainter* painter, const QRect& barRect, const QRect& labelRect, int progress,
               Kvl::UiBase::ENubeoTaskStatus status) const;
    bool editorEvent(QEvent* event, const QStyleOptionViewItem& option);

    QColor darkShade;
    QColor lightShade;
    QFont labelFont;
    QColor labelTextColor;
    QColor labelBackgroundColor;

private:
    void DrawUploadProgress(QPainter* painter, const QRect& rect, int progress) const;
    void DrawDownloadProgress(QPainter* painter, const QRect& rect, int progress) const;
    void DrawProcessProgress(QPainter* painter, const QRect& rect, int progress) const;
};

} // namespace Kvl::AppDashboard
