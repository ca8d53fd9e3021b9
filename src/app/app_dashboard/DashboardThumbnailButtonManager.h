#pragma once

#include "DashboardButtonPainter.h"
#include "DashboardCheckboxPainter.h"
#include "DashboardThumbnailTypes.h"
#include <kvl_app_dashboard_export.h>

#include <QList>
#include <QMap>
#include <QObject>
#include <QRect>
#include <QString>

class QEvent;
class QPainter;

namespace Kvl::AppDashboard {

class DashboardThumbnailBase;
struct SThumbnailActionButton;
struct SThumbnailCheckBox;
struct SThumbnailControlBase;

// The process-wide registry of the thumbnails' overlay controls: lays them
// out, draws them through the painters, routes mouse events to them and
// answers hit tests. It owns neither thumbnails nor controls; a thumbnail
// takes its entry out when it dies, so an entry is never found again by a
// later thumbnail at the same address. GUI thread only.
class KVL_APP_DASHBOARD_EXPORT DashboardThumbnailButtonManager : public QObject {
    Q_OBJECT

public:
    static DashboardThumbnailButtonManager& Instance();

    // Appends the control; one already listed moves to the end.
    void AddControl(const DashboardThumbnailBase* thumbnail, SThumbnailControlBase* control);
    // Forgets the thumbnail's entry.
    void RemoveControls(const DashboardThumbnailBase* thumbnail);
    bool HasEntry(const DashboardThumbnailBase* thumbnail) const;

    bool GetControls(const DashboardThumbnailBase* thumbnail, QList<SThumbnailControlBase*>& list) const;
    bool GetControl(const DashboardThumbnailBase* thumbnail, EThumbnailAction id,
                    SThumbnailControlBase*& control) const;
    bool GetActionButtons(const DashboardThumbnailBase* thumbnail, QList<SThumbnailActionButton*>& list) const;
    bool GetCheckBoxes(const DashboardThumbnailBase* thumbnail, QList<SThumbnailCheckBox*>& list) const;

    void UpdateControlRects(const DashboardThumbnailBase* thumbnail, const QRect& rect);
    void Paint(QPainter* painter, const DashboardThumbnailBase* thumbnail, const QRect& rect, bool thumbnailHovered);
    // False, action and tooltip untouched, for a thumbnail without controls.
    bool editorEvent(QEvent* event, const DashboardThumbnailBase* thumbnail, EThumbnailAction& action);
    QString GetTooltip() const;
    bool HitTest(const DashboardThumbnailBase* thumbnail, const QPoint& point, EThumbnailAction& action) const;

private:
    DashboardThumbnailButtonManager() = default;

    QMap<const DashboardThumbnailBase*, QList<SThumbnailControlBase*>> m_controls;
    DashboardButtonPainter m_buttonPainter;
    DashboardCheckboxPainter m_checkboxPainter;
    QString m_tooltip;
};

} // namespace Kvl::AppDashboard
