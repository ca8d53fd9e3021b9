/*
 * Keeps an ordered list of raw control pointers per thumbnail address and splits it by kind for
 * the button painter and the checkbox painter. Paint refreshes the controls' rectangles before
 * drawing, and HitTest later reads those stored rectangles, so a hit answers for the latest
 * layout. Mouse events go through both painters, which fill in one action and one tooltip; the
 * tooltip is shared by all thumbnails and belongs to the last event routed to a registered one.
 * Lookups return false and leave their output untouched for a thumbnail that has no entry.
 */
#include "DashboardThumbnailButtonManager.h"

#include "DashboardThumbnailControls.h"

namespace Kvl::AppDashboard {

namespace {

// Picks out the controls of one concrete type and keeps their order. The result holds the same
// pointers, not copies, so changes a painter makes reach the registered controls. A control that
// is neither kind is listed but reaches no painter.
template<typename Kind>
QList<Kind*> OfKind(const QList<SThumbnailControlBase*>& controls)
{
    QList<Kind*> found;
    for (SThumbnailControlBase* control : controls) {
        if (auto* kind = dynamic_cast<Kind*>(control))
            found.append(kind);
    }
    return found;
}

} // namespace

DashboardThumbnailButtonManager& DashboardThumbnailButtonManager::Instance()
{
    // Lives until the process ends; thumbnails remove their entries on the way.
    static auto* manager = new DashboardThumbnailButtonManager();
    return *manager;
}

void DashboardThumbnailButtonManager::AddControl(const DashboardThumbnailBase* thumbnail,
                                                 SThumbnailControlBase* control)
{
    if (thumbnail == nullptr || control == nullptr)
        return;
    // Creates an empty list on the first control, so HasEntry turns true from here on.
    QList<SThumbnailControlBase*>& list = m_controls[thumbnail];
    // Keeps a pointer in the list only once; a second copy would be handed to its painter twice.
    // Adding A to [A, B] gives [B, A].
    list.removeAll(control);
    list.append(control);
}

void DashboardThumbnailButtonManager::RemoveControls(const DashboardThumbnailBase* thumbnail)
{
    // Drops only the pointers and deletes no control; an unknown thumbnail is a no-op.
    m_controls.remove(thumbnail);
}

bool DashboardThumbnailButtonManager::HasEntry(const DashboardThumbnailBase* thumbnail) const
{
    return m_controls.contains(thumbnail);
}

bool DashboardThumbnailButtonManager::GetControls(const DashboardThumbnailBase* thumbnail,
                                                  QList<SThumbnailControlBase*>& list) const
{
    const auto entry = m_controls.constFind(thumbnail);
    if (entry == m_controls.constEnd())
        return false;
    // Replaces whatever the caller had in the list. It is a copy, so adding controls later does
    // not change it.
    list = entry.value();
    return true;
}

bool DashboardThumbnailButtonManager::GetControl(const DashboardThumbnailBase* thumbnail, EThumbnailAction id,
                                                 SThumbnailControlBase*& control) const
{
    const auto entry = m_controls.constFind(thumbnail);
    if (entry == m_controls.constEnd())
        return false;
    // The first match in list order wins if two controls share an id; without a match the caller's
    // pointer stays as it was.
    for (SThumbnailControlBase* candidate : entry.value()) {
        if (candidate->id == id) {
            control = candidate;
            return true;
        }
    }
    return false;
}

bool DashboardThumbnailButtonManager::GetActionButtons(const DashboardThumbnailBase* thumbnail,
                                                       QList<SThumbnailActionButton*>& list) const
{
    const auto entry = m_controls.constFind(thumbnail);
    if (entry == m_controls.constEnd())
        return false;
    // The list may come back empty with a true result: true means the thumbnail has an entry, not
    // that it has buttons.
    list = OfKind<SThumbnailActionButton>(entry.value());
    return true;
}

bool DashboardThumbnailButtonManager::GetCheckBoxes(const DashboardThumbnailBase* thumbnail,
                                                    QList<SThumbnailCheckBox*>& list) const
{
    const auto entry = m_controls.constFind(thumbnail);
    if (entry == m_controls.constEnd())
        return false;
    list = OfKind<SThumbnailCheckBox>(entry.value());
    return true;
}

void DashboardThumbnailButtonManager::UpdateControlRects(const DashboardThumbnailBase* thumbnail, const QRect& rect)
{
    const auto entry = m_controls.constFind(thumbnail);
    if (entry == m_controls.constEnd())
        return;
    // Hidden controls keep their old rectangle, so one that has just been shown needs another
    // layout before its rectangle can be relied on.
    for (SThumbnailControlBase* control : entry.value()) {
        if (control->visible)
            control->UpdateRect(rect);
    }
}

void DashboardThumbnailButtonManager::Paint(QPainter* painter, const DashboardThumbnailBase* thumbnail,
                                            const QRect& rect, bool thumbnailHovered)
{
    const auto entry = m_controls.constFind(thumbnail);
    if (entry == m_controls.constEnd())
        return;
    // Layout comes first so that visible controls match this picture area before the painters get
    // them. Buttons are drawn before check boxes, whatever order they were added in.
    UpdateControlRects(thumbnail, rect);
    m_buttonPainter.paint(painter, OfKind<SThumbnailActionButton>(entry.value()), thumbnailHovered);
    m_checkboxPainter.paint(painter, OfKind<SThumbnailCheckBox>(entry.value()), thumbnailHovered);
}

bool DashboardThumbnailButtonManager::editorEvent(QEvent* event, const DashboardThumbnailBase* thumbnail,
                                                  EThumbnailAction& action)
{
    const auto entry = m_controls.constFind(thumbnail);
    if (entry == m_controls.constEnd())
        return false;
    // Cleared on each routed event so that no action or tooltip carries over from an earlier one.
    action = EThumbnailAction_NoAction;
    m_tooltip.clear();
    QList<SThumbnailActionButton*> buttons = OfKind<SThumbnailActionButton>(entry.value());
    QList<SThumbnailCheckBox*> boxes = OfKind<SThumbnailCheckBox>(entry.value());
    // Both calls are stored before they are combined; joined directly with &&, a false from the
    // buttons would keep the event from the check boxes.
    const bool buttonsHandled = m_buttonPainter.editorEvent(event, buttons, m_tooltip, action);
    const bool boxesHandled = m_checkboxPainter.editorEvent(event, boxes, m_tooltip, action);
    return buttonsHandled && boxesHandled;
}

QString DashboardThumbnailButtonManager::GetTooltip() const
{
    return m_tooltip;
}

bool DashboardThumbnailButtonManager::HitTest(const DashboardThumbnailBase* thumbnail, const QPoint& point,
                                              EThumbnailAction& action) const
{
    const auto entry = m_controls.constFind(thumbnail);
    if (entry == m_controls.constEnd())
        return false;
    // Where visible controls overlap, the one earliest in the list takes the hit. A miss leaves
    // the action unchanged.
    for (const SThumbnailControlBase* control : entry.value()) {
        if (control->visible && control->rect.contains(point)) {
            action = control->id;
            return true;
        }
    }
    return false;
}

} // namespace Kvl::AppDashboard
