#pragma once

#include <kvl_app_create_export.h>

#include <app_dashboard/DashboardButtonPainter.h>
#include <app_dashboard/DashboardCheckboxPainter.h>
#include <app_dashboard/DashboardThumbnailTypes.h>

#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>

class QEvent;
class QPainter;

namespace Kvl::AppDashboard {
struct SThumbnailActionButton;
struct SThumbnailCheckBox;
struct SThumbnailControlBase;
} // namespace Kvl::AppDashboard

namespace Kvl::AppCreate {

class PhotoItemPainter;

// The overlay controls of the photo thumbnails: places, paints and hit-tests
// them. The controls live in the thumbnails' shared registry, which a
// thumbnail leaves when it dies, so a later item at the same address never
// finds the controls of a dead one. Unlike the project lists, the pointer
// over a button is the button's alone: the check box under it is not asked.
// GUI thread only.
class KVL_APP_CREATE_EXPORT ControlManager : public QObject {
    Q_OBJECT

public:
    static ControlManager* Instance();

    // Appends the control; one already listed moves to the end.
    void AddControl(const PhotoItemPainter* item, Kvl::AppDashboard::SThumbnailControlBase* control);
    // Forgets the item's controls (the item owns and frees them).
    void RemoveControls(const PhotoItemPainter* item);
    // False, with the id untouched, for an item without controls. Otherwise
    // the id is the released-on control that reports clicks, or NoAction.
    bool EditorEvent(QEvent* event, const PhotoItemPainter* item, Kvl::AppDashboard::EThumbnailAction& id);
    void Paint(QPainter* painter, const PhotoItemPainter* item, const QRect& rect, bool hovered);
    void UpdateControlRects(const PhotoItemPainter* item, const QRect& rect);
    // The tool tip of the control under the pointer at the last event.
    QString Tooltip() const;
    // The same, but only when that event was the item's: another item's
    // control never lends this one its tool tip.
    QString TooltipOf(const PhotoItemPainter* item) const;

    bool Controls(const PhotoItemPainter* item, QList<Kvl::AppDashboard::SThumbnailControlBase*>& list) const;
    bool ActionButtons(const PhotoItemPainter* item, QList<Kvl::AppDashboard::SThumbnailActionButton*>& list) const;
    bool CheckBoxes(const PhotoItemPainter* item, QList<Kvl::AppDashboard::SThumbnailCheckBox*>& list) const;
    bool FindControl(const PhotoItemPainter* item, Kvl::AppDashboard::EThumbnailAction id,
                     Kvl::AppDashboard::SThumbnailControlBase*& control) const;
    bool HitTest(const PhotoItemPainter* item, const QPoint& point, Kvl::AppDashboard::EThumbnailAction& id) const;

private:
    ControlManager() = default;

    Kvl::AppDashboard::DashboardButtonPainter m_buttonPainter;
    Kvl::AppDashboard::DashboardCheckboxPainter m_checkboxPainter;
    QString m_tooltip;
    const PhotoItemPainter* m_tooltipItem = nullptr;
};

} // namespace Kvl::AppCreate
