/*
 * Passes the thumbnail calls on to the shared registry and turns mouse events into an action id
 * and a tool tip. The controls are looked up in the registry; kept here are the two painters that
 * interpret events, the last tool tip and the item it belongs to. EditorEvent sets that pair,
 * Tooltip and TooltipOf read it, and RemoveControls clears it when its item goes.
 */
#include "ControlManager.h"

#include "PhotoItemPainter.h"

#include <app_dashboard/DashboardThumbnailButtonManager.h>
#include <app_dashboard/DashboardThumbnailControls.h>

namespace Kvl::AppCreate {

using Kvl::AppDashboard::DashboardThumbnailButtonManager;
using Kvl::AppDashboard::EThumbnailAction;
using Kvl::AppDashboard::SThumbnailActionButton;
using Kvl::AppDashboard::SThumbnailCheckBox;
using Kvl::AppDashboard::SThumbnailControlBase;

namespace {

DashboardThumbnailButtonManager& Registry()
{
    return DashboardThumbnailButtonManager::Instance();
}

} // namespace

ControlManager* ControlManager::Instance()
{
    // Lives until the process ends; items take their entries out on the way.
    static auto* manager = new ControlManager();
    return manager;
}

void ControlManager::AddControl(const PhotoItemPainter* item, SThumbnailControlBase* control)
{
    Registry().AddControl(item, control);
}

void ControlManager::RemoveControls(const PhotoItemPainter* item)
{
    Registry().RemoveControls(item);
    // The item is remembered by address only. Were it kept, a new item created at the same address
    // would match in TooltipOf and show the old text.
    if (m_tooltipItem == item) {
        m_tooltipItem = nullptr;
        m_tooltip.clear();
    }
}

bool ControlManager::EditorEvent(QEvent* event, const PhotoItemPainter* item, EThumbnailAction& id)
{
    QList<SThumbnailActionButton*> buttons;
    QList<SThumbnailCheckBox*> boxes;
    if (!Registry().GetActionButtons(item, buttons) || !Registry().GetCheckBoxes(item, boxes))
        return false;
    // Reset only after both lookups succeeded, so the early return leaves the id and the
    // remembered tool tip as they were.
    id = Kvl::AppDashboard::EThumbnailAction_NoAction;
    m_tooltip.clear();
    m_tooltipItem = item;
    bool handled = m_buttonPainter.editorEvent(event, buttons, m_tooltip, id);
    // A tool tip set by the button painter means that a button took the event. The check box call
    // stands left of && so that it runs even when the button painter returned false; the result is
    // then true only if both returned true.
    if (m_tooltip.isEmpty())
        handled = m_checkboxPainter.editorEvent(event, boxes, m_tooltip, id) && handled;
    return handled;
}

void ControlManager::Paint(QPainter* painter, const PhotoItemPainter* item, const QRect& rect, bool hovered)
{
    Registry().Paint(painter, item, rect, hovered);
}

void ControlManager::UpdateControlRects(const PhotoItemPainter* item, const QRect& rect)
{
    Registry().UpdateControlRects(item, rect);
}

QString ControlManager::Tooltip() const
{
    return m_tooltip;
}

QString ControlManager::TooltipOf(const PhotoItemPainter* item) const
{
    return item == m_tooltipItem ? m_tooltip : QString();
}

// The registry is reached through a non-const reference, so const on these lookups promises only
// that the remembered tool tip stays unchanged.
bool ControlManager::Controls(const PhotoItemPainter* item, QList<SThumbnailControlBase*>& list) const
{
    return Registry().GetControls(item, list);
}

bool ControlManager::ActionButtons(const PhotoItemPainter* item, QList<SThumbnailActionButton*>& list) const
{
    return Registry().GetActionButtons(item, list);
}

bool ControlManager::CheckBoxes(const PhotoItemPainter* item, QList<SThumbnailCheckBox*>& list) const
{
    return Registry().GetCheckBoxes(item, list);
}

bool ControlManager::FindControl(const PhotoItemPainter* item, EThumbnailAction id,
                                 SThumbnailControlBase*& control) const
{
    return Registry().GetControl(item, id, control);
}

// Unlike EditorEvent, this leaves the remembered tool tip alone.
bool ControlManager::HitTest(const PhotoItemPainter* item, const QPoint& point, EThumbnailAction& id) const
{
    return Registry().HitTest(item, point, id);
}

} // namespace Kvl::AppCreate
