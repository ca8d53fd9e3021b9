#pragma once

#include "DashboardThumbnailTypes.h"
#include <kvl_app_dashboard_export.h>

#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace Kvl::AppDashboard {

// A clickable overlay of a thumbnail: its size, its anchor in the picture
// area, whether it is shown and whether the pointer is over it.
struct KVL_APP_DASHBOARD_EXPORT SThumbnailControlBase {
    SThumbnailControlBase(EThumbnailAction id, QSize size, int position, QString tooltip, bool alwaysVisible,
                          QPoint offset = QPoint());
    virtual ~SThumbnailControlBase();

    // Lays the control out in the thumbnail's picture area.
    virtual void UpdateRect(const QRect& thumbnailRect);

    EThumbnailAction id;
    QSize size;
    int position;
    QRect rect;
    QPoint offset;
    // Hidden until the owner's rules show it.
    bool visible = false;
    int margin = 5;
    bool hovered = false;
    bool alwaysVisible;
    QString tooltip;
};

struct KVL_APP_DASHBOARD_EXPORT SThumbnailActionButton : SThumbnailControlBase {
    SThumbnailActionButton(EThumbnailAction id, QPixmap icon, QPixmap hoverIcon, QSize size, int position,
                           QString tooltip, bool alwaysVisible, bool disabled = false, QPoint offset = QPoint());

    QPixmap hoverIcon;
    QPixmap icon;
    bool disabled;
};

struct KVL_APP_DASHBOARD_EXPORT SThumbnailCheckBox : SThumbnailControlBase {
    SThumbnailCheckBox(EThumbnailAction id, QPixmap checkedIcon, QPixmap uncheckedIcon, QSize size, int position,
                       QString tooltip, bool alwaysVisible, bool isChecked, QPoint offset = QPoint());

    QPixmap uncheckedIcon;
    QPixmap checkedIcon;
    bool isChecked;
};

} // namespace Kvl::AppDashboard
