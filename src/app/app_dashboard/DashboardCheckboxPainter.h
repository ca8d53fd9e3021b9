#pragma once

#include "DashboardThumbnailTypes.h"
#include <kvl_app_dashboard_export.h>

#include <QList>
#include <QString>

class QEvent;
class QPainter;

namespace Kvl::AppDashboard {

struct SThumbnailCheckBox;

// Draws a thumbnail's check boxes and turns mouse events into hover, tooltip
// and click; the owner toggles a reported box itself.
class KVL_APP_DASHBOARD_EXPORT DashboardCheckboxPainter {
public:
    DashboardCheckboxPainter() = default;
    DashboardCheckboxPainter(const DashboardCheckboxPainter&) = default;
    DashboardCheckboxPainter& operator=(const DashboardCheckboxPainter&) = default;
    virtual ~DashboardCheckboxPainter();

    virtual bool editorEvent(QEvent* event, QList<SThumbnailCheckBox*>& boxes, QString& tooltip,
                             EThumbnailAction& action);
    void paint(QPainter* painter, const QList<SThumbnailCheckBox*>& boxes, bool thumbnailHovered) const;
};

} // namespace Kvl::AppDashboard
