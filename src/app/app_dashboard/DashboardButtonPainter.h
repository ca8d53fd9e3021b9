#pragma once

#include "DashboardThumbnailTypes.h"
#include <kvl_app_dashboard_export.h>

#include <QList>
#include <QString>

class QEvent;
class QPainter;

namespace Kvl::AppDashboard {

struct SThumbnailActionButton;

// Draws a thumbnail's action buttons and turns mouse events into hover,
// tooltip and click. Keeps nothing between calls.
class KVL_APP_DASHBOARD_EXPORT DashboardButtonPainter {
public:
    DashboardButtonPainter() = default;
    DashboardButtonPainter(const DashboardButtonPainter&) = default;
    DashboardButtonPainter& operator=(const DashboardButtonPainter&) = default;
    virtual ~DashboardButtonPainter();

    // Positions are the list viewport's, as the buttons' rectangles. An event
    // without a pointer position leaves every button unhovered.
    virtual bool editorEvent(QEvent* event, QList<SThumbnailActionButton*>& buttons, QString& tooltip,
                             EThumbnailAction& action);
    virtual void paint(QPainter* painter, const QList<SThumbnailActionButton*>& buttons, bool thumbnailHovered) const;
};

} // namespace Kvl::AppDashboard
