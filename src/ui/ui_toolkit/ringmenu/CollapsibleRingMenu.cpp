/*
 * Opens a ring menu when the pointer enters its trigger sector or a mouse button is released on
 * it, and folds it again once the pointer has been away for a while. Input handlers and timers
 * lead to ExpandImpl and CollapseImpl, which signal the items through Expand and Collapse. The
 * first item's completion signals come back to the OnMenuItemFully handlers, which report the new
 * state. Layout and resizing prepare the collapsed geometry and the trigger path that event
 * handling and painting read later.
 */
#include "CollapsibleRingMenu.h"

#include "CollapsibleRingMenuPrivate.h"

#include <ui_toolkit/ringmenu/ACollapsedRingMenu.h>
#include <ui_toolkit/ringmenu/RingMenuItem.h>
#include <ui_toolkit/ringmenu/RingMenuPopUp.h>

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace Kvl::UiToolkit {

namespace {

constexpr auto kRenderHints = QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform;

} // namespace

CollapsibleRingMenuPrivate::CollapsibleRingMenuPrivate()
{
    dummyInnerCircle = true;
    baseMenu = true;
}

CollapsibleRingMenuPrivate::~CollapsibleRingMenuPrivate()
{
    // The collapsed menus handed over go with the menu, last first.
    while (!collapsedMenus.isEmpty())
        delete collapsedMenus.takeLast();
}

CollapsibleRingMenu::CollapsibleRingMenu(UiBase::BaseViewController* controller, QWidget* parent)
    : CollapsibleRingMenu(*new CollapsibleRingMenuPrivate, controller, parent)
{}

CollapsibleRingMenu::CollapsibleRingMenu(CollapsibleRingMenuPrivate& d, UiBase::BaseViewController* controller,
                                         QWidget* parent)
    : RingMenu(d, controller, parent)
{
    Initialize();
}

CollapsibleRingMenu::~CollapsibleRingMenu() = default;

CollapsibleRingMenuPrivate* CollapsibleRingMenu::d_func()
{
    // The cast holds because both constructors pass a CollapsibleRingMenuPrivate to the base
    // class.
    return static_cast<CollapsibleRingMenuPrivate*>(RingMenu::d_func());
}

const CollapsibleRingMenuPrivate* CollapsibleRingMenu::d_func() const
{
    return static_cast<const CollapsibleRingMenuPrivate*>(RingMenu::d_func());
}

void CollapsibleRingMenu::Initialize()
{
    CollapsibleRingMenuPrivate* d = d_func();
    // Created unconditionally, because the expand, leave and setter code uses this timer without a
    // null test.
    d->delayCollapseTimer = new QTimer(this);
    d->delayCollapseTimer->setInterval(d->delayCollapseInterval);
    d->delayCollapseTimer->setSingleShot(true);
    connect(d->delayCollapseTimer, &QTimer::timeout, this, &CollapsibleRingMenu::OnDelayCollapseTimerTimeOut);
    if (!d->delayExpandEnabled)
        InitializeDelayExpandTimer();
}

void CollapsibleRingMenu::InitializeDelayExpandTimer()
{
    CollapsibleRingMenuPrivate* d = d_func();
    d->delayExpandTimer = new QTimer(this);
    d->delayExpandTimer->setInterval(d->delayExpandInterval);
    d->delayExpandTimer->setSingleShot(true);
    connect(d->delayExpandTimer, &QTimer::timeout, this, &CollapsibleRingMenu::OnDelayExpandTimerTimeOut);
}

bool CollapsibleRingMenu::FakeCollapsedImage() const
{
    return d_func()->fakeCollapsedImage;
}
void CollapsibleRingMenu::SetFakeCollapsedImage(bool fake)
{
    d_func()->fakeCollapsedImage = fake;
}
CollapsibleRingMenu::TriggerModes CollapsibleRingMenu::GetTriggerModes() const
{
    return d_func()->triggerModes;
}
void CollapsibleRingMenu::SetTriggerModes(TriggerModes modes)
{
    d_func()->triggerModes = modes;
}
// The callback can veto: when Invoke returns false, entering or clicking does not open the menu.
// ExpandMe does not ask it.
void CollapsibleRingMenu::SetTriggerCallback(IRingMenuCallbackHandler* callback)
{
    d_func()->triggerCallback = callback;
}
void CollapsibleRingMenu::SetTriggerButtons(Qt::MouseButtons buttons)
{
    d_func()->triggerButtons = buttons;
}
// 0 means the first item's own bounds. The path is rebuilt in resizeEvent, so a new range counts
// from the next resize.
void CollapsibleRingMenu::SetTriggerRange(int pixels)
{
    d_func()->triggerRange = pixels;
}
bool CollapsibleRingMenu::ShowDummyInnerCircleWhenCollapsed() const
{
    return d_func()->showDummyInnerCircleWhenCollapsed;
}
void CollapsibleRingMenu::SetShowDummyInnerCircleWhenCollapsed(bool show)
{
    d_func()->showDummyInnerCircleWhenCollapsed = show;
}
// While set, CollapseImpl returns at once. CollapseMe clears the flag for good, so it has to be
// set again afterwards.
void CollapsibleRingMenu::SetAlwaysExpand(bool always)
{
    d_func()->alwaysExpand = always;
}
bool CollapsibleRingMenu::IsDelayExpandEnabled() const
{
    return d_func()->delayExpandEnabled;
}

// Switching off keeps an existing timer, which enterEvent then passes over, and switching on again
// reuses it.
void CollapsibleRingMenu::SetEnableDelayExpand(bool on)
{
    d_func()->delayExpandEnabled = on;
    if (on && !d_func()->delayExpandTimer)
        InitializeDelayExpandTimer();
}

// A file that cannot be loaded gives a null pixmap, and paintEvent then falls back to painting the
// items.
void CollapsibleRingMenu::SetCollapsedPixmap(QString fileName)
{
    d_func()->collapsedPixmap = QPixmap(fileName);
}
void CollapsibleRingMenu::SetCollapsedPixmapOffset(QPoint offset)
{
    d_func()->collapsedPixmapOffset = offset;
}
int CollapsibleRingMenu::DelayCollapseInterval() const
{
    return d_func()->delayCollapseInterval;
}

// The timer got its own copy of the interval in Initialize, so both values have to change
// together.
void CollapsibleRingMenu::SetDelayCollapseInterval(int ms)
{
    d_func()->delayCollapseInterval = ms;
    d_func()->delayCollapseTimer->setInterval(ms);
}

QPainterPath CollapsibleRingMenu::TriggerPath() const
{
    return d_func()->triggerPath;
}

// The menu passes into this object's ownership and is deleted with the private data. Duplicates
// are refused because a second entry would be deleted twice.
void CollapsibleRingMenu::AddCollapsedMenu(ACollapsedRingMenu* menu)
{
    if (menu && !d_func()->collapsedMenus.contains(menu))
        d_func()->collapsedMenus.append(menu);
}

QList<ACollapsedRingMenu*> CollapsibleRingMenu::CollapsedMenus() const
{
    return d_func()->collapsedMenus;
}

// Takes the menu off the list before deleting it, so the destructor cannot delete it again, and
// clears the caller's pointer through the reference.
void CollapsibleRingMenu::DeleteCollapsedMenu(ACollapsedRingMenu*& menu)
{
    d_func()->collapsedMenus.removeAll(menu);
    delete menu;
    menu = nullptr;
}

void CollapsibleRingMenu::AddMenuItemCollapseGroup(const QList<RingMenuItem*>& items)
{
    d_func()->collapseGroups.append(items);
}
void CollapsibleRingMenu::ClearMenuItemCollapseGroups()
{
    d_func()->collapseGroups.clear();
}

void CollapsibleRingMenu::AddMenuItem(RingMenuItem* item, bool addWidgets)
{
    RingMenu::AddMenuItem(item, addWidgets);
    if (!item)
        return;
    connect(this, &CollapsibleRingMenu::Expand, item, &RingMenuItem::OnExpand);
    connect(this, &CollapsibleRingMenu::Collapse, item, &RingMenuItem::OnCollapse);
    // The base class has already added the item, so a size of 1 means it is the first. Connecting
    // that one alone gives the menu a single completion report instead of one for each item.
    if (Items().size() == 1) {
        connect(item, &RingMenuItem::FullyExpanded, this, &CollapsibleRingMenu::OnMenuItemFullyExpanded);
        connect(item, &RingMenuItem::FullyCollapsed, this, &CollapsibleRingMenu::OnMenuItemFullyCollapsed);
    }
    item->SetMinInnerRadiusRatio(MIN_INNER_RADIUS_RATIO);
}

// Records the geometry the items shrink to when collapsed. Items outside a collapse group keep
// their own angle and span and change in size alone; sub menu items are left out because
// collapsing hides them.
void CollapsibleRingMenu::CalculateMenuLayout()
{
    RingMenu::CalculateMenuLayout();
    if (!IsBaseMenu())
        return;
    CollapsibleRingMenuPrivate* d = d_func();
    for (RingMenuItem* item : Items()) {
        if (item->IsDummy() && !d->showDummyInnerCircleWhenCollapsed)
            item->SetDummyColors(255);
        if (!item->IsSubMenuItem()) {
            item->SetMinSizeRatio(MinimumSizeRatio());
            item->SetMinAngle(item->StartAngle());
            item->SetMinSpanAngle(item->SpanAngle());
        }
    }
    for (const QList<RingMenuItem*>& group : d->collapseGroups) {
        if (group.isEmpty())
            continue;
        double span = 0.0;
        for (const RingMenuItem* item : group)
            span += item->SpanAngle();
        // This reads the minimum angle set in the loop above, so that loop must come first. With
        // spans of 30, 40 and 20 and a first item starting at 0, all three get start 0 and span
        // 90, and so share one sector when collapsed.
        const double start = group.first()->MinAngle();
        for (RingMenuItem* item : group) {
            item->SetMinAngle(start);
            item->SetMinSpanAngle(span);
        }
    }
}

void CollapsibleRingMenu::resizeEvent(QResizeEvent* event)
{
    RingMenu::resizeEvent(event);
    CollapsibleRingMenuPrivate* d = d_func();
    if (Items().isEmpty())
        return;
    QRectF r = Items().first()->ActualBounds();
    // A nonzero range replaces the bounds with a square about the same centre: 60 around (100,
    // 100) runs from (70, 70) to (130, 130).
    if (d->triggerRange != 0) {
        const QPointF centre = r.center();
        r = QRectF(centre - QPointF(d->triggerRange / 2, d->triggerRange / 2),
                   QSizeF(d->triggerRange, d->triggerRange));
    }
    // Builds a pie slice: arcTo draws a line from the centre to the start of the arc, and closing
    // the path leads back to the centre.
    QPainterPath path;
    path.moveTo(r.center());
    path.arcTo(r, StartAngle(), SpanAngle());
    path.closeSubpath();
    d->triggerPath = path.translated(ItemOffset());
}

void CollapsibleRingMenu::enterEvent(QEvent*)
{
    CollapsibleRingMenuPrivate* d = d_func();
    if (!isEnabled() || !IsEnabled() || !(d->triggerModes & EnterTrigger))
        return;
    // The widget is rectangular but the trigger area is a sector, so entering a corner must not
    // open the menu.
    if (!d->triggerPath.contains(QPointF(mapFromGlobal(QCursor::pos()))))
        return;
    if (d->triggerCallback && !d->triggerCallback->Invoke(this))
        return;
    // The callback has already agreed at this point. If the pointer leaves before the timer fires,
    // leaveEvent stops it and the menu stays closed.
    if (d->delayExpandEnabled && d->delayExpandTimer) {
        d->delayExpandTimer->start();
        return;
    }
    ExpandImpl();
}

void CollapsibleRingMenu::mouseReleaseEvent(QMouseEvent* event)
{
    CollapsibleRingMenuPrivate* d = d_func();
    if (IsExpanded()) {
        RingMenu::mouseReleaseEvent(event);
        return;
    }
    // A click needs both the mode and a matching button, and opens the menu without the expand
    // delay.
    if ((d->triggerModes & ClickTrigger) && (d->triggerButtons & event->button())) {
        if (!d->triggerCallback || d->triggerCallback->Invoke(this))
            ExpandImpl();
    }
}

void CollapsibleRingMenu::mouseMoveEvent(QMouseEvent* event)
{
    CollapsibleRingMenuPrivate* d = d_func();
    if (IsExpanded()) {
        RingMenu::mouseMoveEvent(event);
        return;
    }
    RingMenuItem* hit = nullptr;
    for (RingMenuItem* item : AllItems()) {
        if (item->ShapePath().contains(QPointF(event->pos()))) {
            hit = item;
            break;
        }
    }
    // With no item under the pointer hit is null, which clears the hovered item.
    SetHoveredItem(hit);
    setCursor(d->disabled && hit ? d->unavailableCursor : QCursor(Qt::ArrowCursor));
}

void CollapsibleRingMenu::OnDelayExpandTimerTimeOut()
{
    if (ParentMenu())
        return;
    DelayExpandTimerTimeOutHandler();
}

void CollapsibleRingMenu::DelayExpandTimerTimeOutHandler()
{
    ExpandImpl();
}

void CollapsibleRingMenu::ExpandMe()
{
    ExpandImpl();
}

void CollapsibleRingMenu::ExpandImpl()
{
    CollapsibleRingMenuPrivate* d = d_func();
    // Started even though the menu is just opening, so a menu opened without the pointer over it
    // folds again after one interval.
    d->delayCollapseTimer->start();
    if (!IsExpanded()) {
        emit Expand();
        if (AlwaysShowSubMenus())
            ShowSubmenus();
        return;
    }
    if (ParentMenu())
        return;
    // The menu is already open, so what remains is to bring back sub menu items that an earlier
    // step hid.
    for (RingMenuItem* item : AllItems()) {
        if (item->IsSubMenuItem() && !item->isVisible())
            item->show();
    }
}

void CollapsibleRingMenu::OnMenuItemFullyExpanded()
{
    // sender() is valid just while a signal is being delivered, so calling this slot directly does
    // nothing.
    auto* sender = qobject_cast<RingMenuItem*>(this->sender());
    if (!sender || sender->IsDummy())
        return;
    sender->update();
    const QPointF cursor(mapFromGlobal(QCursor::pos()));
    // The items have grown under a pointer that may be resting, and no move event would then set
    // the hovered item.
    for (RingMenuItem* item : Items()) {
        if (item->ShapePath().contains(cursor)) {
            SetHoveredItem(item);
            MenuItemHoveredEventHandler();
            break;
        }
    }
    emit FullyExpanded();
    SetDraggableCursor();
    SendSignalWhenMenuStateChanges(sender);
    update();
}

void CollapsibleRingMenu::leaveEvent(QEvent* event)
{
    CollapsibleRingMenuPrivate* d = d_func();
    RingMenu::leaveEvent(event);
    // Cancels a pending opening, so a pointer that merely crosses the trigger sector does not
    // unfold the menu.
    if (d->delayExpandTimer && d->delayExpandTimer->isActive())
        d->delayExpandTimer->stop();
    d->delayCollapseTimer->start();
    emit MouseLeft();
}

// The pointer may have left the menu while the pop-up was open, in which case no further leave
// event would start the countdown.
void CollapsibleRingMenu::PopUpWidgetHiddenHandler()
{
    if (isVisible() && IsExpanded())
        d_func()->delayCollapseTimer->start();
}

void CollapsibleRingMenu::OnDelayCollapseTimerTimeOut()
{
    if (ParentMenu())
        return;
    DelayCollapseTimerTimeOutHandler();
}

void CollapsibleRingMenu::DelayCollapseTimerTimeOutHandler()
{
    CollapsibleRingMenuPrivate* d = d_func();
    // The menu folds when the pointer is neither hovering over it nor inside the trigger sector.
    // Otherwise the timer stays stopped, and the next leaveEvent starts it again.
    if (!MouseHovering() && !d->triggerPath.contains(QPointF(mapFromGlobal(QCursor::pos()))))
        CollapseImpl(false);
    else
        d->delayCollapseTimer->stop();
}

void CollapsibleRingMenu::CollapseMe(bool immediately, bool hideWhenCollapsed)
{
    HideTooltip();
    // CollapseImpl would return at once with this flag set, so it is cleared before the call.
    d_func()->alwaysExpand = false;
    d_func()->hideWhenCollapsed = hideWhenCollapsed;
    CollapseImpl(immediately);
}

void CollapsibleRingMenu::CollapseImpl(bool immediately)
{
    CollapsibleRingMenuPrivate* d = d_func();
    if (d->alwaysExpand)
        return;
    // Sub menu items are hidden before the expanded test, so they disappear even if the menu
    // itself is already collapsed.
    for (RingMenuItem* item : AllItems()) {
        if (item->IsSubMenuItem()) {
            item->NormalMe();
            item->SetHidden(true);
            item->update();
        }
    }
    if (!IsExpanded())
        return;
    // An immediate collapse is an ordinary one with 1 ms animations. The old duration is read
    // first and written back after Collapse has reached the items, so a duration of 300 goes to 1
    // and back to 300.
    const int duration = GetSizeAnimationDuration(false);
    if (immediately)
        UpdateSizeAnimationDuration(false, 1);
    emit Collapse();
    HideTooltip();
    if (RingMenuPopUp* popup = MenuPopUp()) {
        popup->close();
        emit popup->PopupHidden();
    }
    if (immediately)
        UpdateSizeAnimationDuration(false, duration);
}

void CollapsibleRingMenu::OnMenuItemFullyCollapsed()
{
    auto* sender = qobject_cast<RingMenuItem*>(this->sender());
    if (!sender || sender->IsDummy())
        return;
    CollapsibleRingMenuPrivate* d = d_func();
    // Hiding comes before FullyCollapsed, so receivers find the menu already hidden. Resetting the
    // flag lets the next ordinary collapse leave the menu visible.
    if (d->hideWhenCollapsed) {
        hide();
        d->hideWhenCollapsed = false;
    }
    emit FullyCollapsed();
    SendSignalWhenMenuStateChanges(sender);
    update();
}

// Emits for the first enabled, visible item that is not a sub menu item, or for any item when none
// qualifies. With A disabled and B and C usable, a call for B emits and one for C does not.
void CollapsibleRingMenu::SendSignalWhenMenuStateChanges(RingMenuItem* item)
{
    if (Items().isEmpty())
        return;
    for (RingMenuItem* candidate : Items()) {
        if (candidate->isEnabled() && candidate->isVisible() && !candidate->IsSubMenuItem()) {
            if (candidate == item)
                emit MenuStateChanged();
            return;
        }
    }
    emit MenuStateChanged();
}

void CollapsibleRingMenu::UpdateSizeAnimationDuration(bool minToMax, int ms)
{
    if (ParentMenu())
        return;
    for (RingMenuItem* item : Items()) {
        if (!item->Hidden() && !item->IsSubMenuItem())
            item->UpdatePropertyAnimationDurations(minToMax, ms);
    }
}

// Takes the duration of the first item that UpdateSizeAnimationDuration would change, so the items
// are treated as sharing one value. The 0 for a sub menu is never written back, because the update
// also returns early there.
int CollapsibleRingMenu::GetSizeAnimationDuration(bool minToMax)
{
    if (ParentMenu())
        return 0;
    for (RingMenuItem* item : Items()) {
        if (!item->Hidden() && !item->IsSubMenuItem())
            return item->GetPropertyAnimationDuration(minToMax);
    }
    return 0;
}

void CollapsibleRingMenu::paintEvent(QPaintEvent* event)
{
    CollapsibleRingMenuPrivate* d = d_func();
    const bool expanded = IsExpanded();
    if (!expanded && d->fakeCollapsedImage && !d->collapsedPixmap.isNull()) {
        QPainter painter(this);
        painter.setRenderHints(kRenderHints);
        const QRect r = rect();
        // Dividing by the pixel ratio gives the size in widget coordinates. A 96 by 96 pixmap at
        // ratio 2 counts as 48 by 48, and in a 200 by 200 widget without an offset it is drawn at
        // (75, 75).
        const QSize size = (QSizeF(d->collapsedPixmap.size()) / d->collapsedPixmap.devicePixelRatio()).toSize();
        painter.drawPixmap((r.left() + r.right()) / 2 - size.width() / 2 + d->collapsedPixmapOffset.x(),
                           (r.top() + r.bottom()) / 2 - size.height() / 2 + d->collapsedPixmapOffset.y(),
                           d->collapsedPixmap);
        return;
    }
    RingMenu::paintEvent(event);
    if (!expanded && (d->triggerModes & EnterTrigger) && !d->triggerPath.isEmpty()) {
        // Almost transparent, so the window system delivers the pointer there.
        QPainter painter(this);
        painter.setRenderHints(kRenderHints);
        painter.fillPath(d->triggerPath, QColor(255, 255, 255, 1));
    }
}

// Repeats the pixmap placement of paintEvent, so a change to that arithmetic has to be made in
// both places. When expanded, the base region is returned unchanged.
QRegion CollapsibleRingMenu::PaintedRegion() const
{
    QRegion painted = RingMenu::PaintedRegion();
    const CollapsibleRingMenuPrivate* d = d_func();
    if (IsExpanded())
        return painted;
    if (d->fakeCollapsedImage && !d->collapsedPixmap.isNull()) {
        const QRect r = rect();
        const QSize size = (QSizeF(d->collapsedPixmap.size()) / d->collapsedPixmap.devicePixelRatio()).toSize();
        painted += QRect(QPoint((r.left() + r.right()) / 2 - size.width() / 2 + d->collapsedPixmapOffset.x(),
                                (r.top() + r.bottom()) / 2 - size.height() / 2 + d->collapsedPixmapOffset.y()),
                         size);
    }
    // QRegion takes integer polygons, so the curved path is flattened and rounded here.
    if ((d->triggerModes & EnterTrigger) && !d->triggerPath.isEmpty())
        painted += QRegion(d->triggerPath.toFillPolygon().toPolygon());
    return painted.intersected(rect());
}

QImage CollapsibleRingMenu::PaintMenuToImage()
{
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared to transparent before anything is
    // drawn.
    image.fill(0);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.setFont(font());
    painter.setBackgroundMode(Qt::TransparentMode);
    for (RingMenuItem* item : AllItems()) {
        // Each item is laid out over the whole widget for this one drawing.
        item->OnGeometryChanged(rect());
        item->PaintOn(&painter);
        // Back to the geometry hit testing and painting on screen use.
        item->OnGeometryChanged(item->VirtualBounds());
    }
    painter.end();
    const QRect r = rect();
    const QPoint centre((r.left() + r.right()) / 2, (r.top() + r.bottom()) / 2);
    // Cuts out the middle part that corresponds to the collapsed size. A 400 by 400 menu with a
    // ratio of 0.25 has its centre at (199, 199) and gives a 100 by 100 picture taken from (149,
    // 149).
    const int w = int(width() * MinimumSizeRatio());
    const int h = int(height() * MinimumSizeRatio());
    return image.copy(centre.x() - w / 2, centre.y() - h / 2, w, h);
}

} // namespace Kvl::UiToolkit
