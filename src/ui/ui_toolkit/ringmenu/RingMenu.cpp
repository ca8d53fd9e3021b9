/*
 * Runs a ring-shaped menu as a tree of menus whose items are child widgets of the root, so that
 * one widget takes the pointer for all levels. A mouse move finds the hovered item by its shape
 * and, at once or after a delay, calls MenuItemHoveredEventHandler, which hides foreign sub-items,
 * opens a popup or fans out the sub-menu, and fades the rest. Clicks are passed to the item under
 * the cursor, and an item's Triggered signal updates check state and base icon. Tooltips have
 * timers of their own, started once a hover has been handled.
 */
#include "RingMenu.h"

#include "RingMenuPrivate.h"

#include <Ostrel/Veridane/Common/Math.h>
#include <ui_base/command/CommandBase.h>
#include <ui_base/panel/FloatingWidget.h>
#include <ui_toolkit/frame/MainWindow.h>
#include <ui_toolkit/ringmenu/IconRingMenuItem.h>
#include <ui_toolkit/ringmenu/RingMenuItem.h>
#include <ui_toolkit/ringmenu/RingMenuPopUp.h>
#include <ui_toolkit/ringmenu/RingMenuSubControl.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCursor>
#include <QDebug>
#include <QGraphicsDropShadowEffect>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QTimer>

#include <algorithm>
#include <stdexcept>

namespace Kvl::UiToolkit {

namespace {

namespace VMath = Ostrel::Veridane::Common::Math;

constexpr char kUnavailableCursor[] = ":/resources/images/Cursors/XjwUnavailable.png";
constexpr char kSpanError[] = "Span Angle must be in the range of (0, 360]";
// Used by the first two ShowSubmenus variants; the third has its own literal of 200.0, which does
// not follow a change made here.
constexpr int kFanOutDurationMs = 200;

bool InExclusiveGroup(const QAction* action)
{
    // An action in a non-exclusive group is treated like one in no group, since there checking one
    // leaves the others as they are.
    return action && action->actionGroup() && action->actionGroup()->isExclusive();
}

bool CheckableAndChecked(const QAction* action)
{
    return action && action->isCheckable() && action->isChecked();
}

void ValidateSpan(double value)
{
    // Accepts values above 0 up to and including 360: 360 passes, while 0, -10 and a value so
    // small that VMath::zero takes it for zero throw. The setters call this before they store, so
    // a throw leaves the old span in place.
    if (value < 0.0 || VMath::zero(value) || value > 360.0)
        throw std::runtime_error(kSpanError);
}

QWidget* ApplicationWindow()
{
    // The active window is null when no window of the application has the focus, so the caller can
    // end up creating its popups without a parent.
    if (QWidget* window = MainWindow::FindMainWindow(nullptr))
        return window;
    return QApplication::activeWindow();
}

bool Visible(const RingMenuPopUp* popup)
{
    return popup && popup->isVisible();
}

bool ActivatedByParent(const RingMenuPopUp* popup)
{
    return popup && popup->ActivateByParent();
}

void ClosePopup(RingMenuPopUp* popup)
{
    if (!popup)
        return;
    // PopupHidden is emitted even if the popup was already closed, so a slot connected to it must
    // put up with repeated signals.
    popup->close();
    emit popup->PopupHidden();
}

} // namespace

// ---------------------------------------------------------------------------
// RingMenuPrivate (the layout lives in RingMenuLayout.cpp)

RingMenuPrivate::RingMenuPrivate() : unavailableCursor(QPixmap(kUnavailableCursor), 1, 1) {}

RingMenuPrivate::~RingMenuPrivate()
{
    // The popups are parented to the application window and not to the menu, so destroying the
    // menu widget would leave them behind.
    delete menuPopUp.data();
    delete tooltipPopUp.data();
}

void RingMenuPrivate::ValidateRatios()
{
    // Each ratio is first brought into its own range, then the pairs are compared; the later tests
    // rely on the earlier ones. A value out of range is replaced, not clamped to the nearer bound:
    // a maximum of 0.95 becomes 0.9, and so does one of 0.005.
    if (maximumSizeRatio < 0.01 || maximumSizeRatio > 0.9)
        maximumSizeRatio = 0.9;
    if (minimumSizeRatio < 0.01 || minimumSizeRatio > 0.9)
        minimumSizeRatio = 0.01;
    // A minimum of 0.5 with a maximum of 0.4 passes both range tests but is crossed, so both are
    // reset, to 0.01 and 0.9. The setters validate after every single change, so raising the
    // minimum above the old maximum first and the maximum second loses the new minimum.
    if (minimumSizeRatio >= maximumSizeRatio) {
        minimumSizeRatio = 0.01;
        maximumSizeRatio = 0.9;
    }
    if (itemOuterRadiusRatio < 0.1 || itemOuterRadiusRatio > 0.9)
        itemOuterRadiusRatio = 0.9;
    if (itemInnerRadiusRatio < 0.1 || itemInnerRadiusRatio > 0.9)
        itemInnerRadiusRatio = 0.1;
    // An item band that is inverted or reaches beyond the menu's own limits is widened to those
    // limits: an inner ratio of 0.3 under a minimum of 0.4 gives a band from 0.4 up to the
    // maximum.
    if (itemInnerRadiusRatio >= itemOuterRadiusRatio || itemInnerRadiusRatio < minimumSizeRatio
        || itemOuterRadiusRatio > maximumSizeRatio) {
        itemInnerRadiusRatio = minimumSizeRatio;
        itemOuterRadiusRatio = maximumSizeRatio;
    }
}

RingMenuItem* RingMenuPrivate::CreateDummyItem()
{
    // Gives null for an empty menu and when one of the items is not a ring. Otherwise the new item
    // takes its parent widget, gaps, inner radius and background alpha from the first item, so the
    // items have to be set up before. It is returned without being put into the item list.
    if (items.isEmpty() || !items.first())
        return nullptr;
    for (const RingMenuItem* item : items) {
        if (!item->IsRing())
            return nullptr;
    }
    RingMenuItem* first = items.first();
    QObject* actionParent = first->GetAction() ? first->GetAction()->parent() : nullptr;
    auto* action = new QAction(QStringLiteral("abc"), actionParent);
    auto* dummy = new RingMenuItem(action, controller, first->parentWidget());
    dummy->SetIsRing(false);
    dummy->SetLevel(0);
    dummy->SetIsDummy(true);
    dummy->SetDummyColors(first->MinColors()->BackColor().alpha());
    dummy->SetMinCenterOffsetGap(first->MinCenterOffsetGap());
    dummy->SetMinInterLevelGap(first->MinInterLevelGap());
    dummy->SetMinInnerRadiusRatio(first->MinInnerRadiusRatio());
    return dummy;
}

QList<RingMenuItem*> RingMenuPrivate::ItemsToHide(QWidget* hoveredWidget, RingMenu* base)
{
    // Works by striking out: it starts from all items below base and removes those that have to
    // stay. An empty result means that nothing is to be hidden, which is also the answer without a
    // hovered item or with sub-menus permanently shown. The rest can hold top-level items, so
    // callers test IsSubMenuItem() themselves.
    auto* hovered = qobject_cast<RingMenuItem*>(hoveredWidget);
    if (!hovered || !base || alwaysShowSubMenus)
        return {};
    RingMenu* menu = base->MenuOf(hovered);
    if (!menu)
        return {};
    QList<RingMenuItem*> result = base->AllItems();
    auto removeAll = [&result](const QList<RingMenuItem*>& gone) {
        for (RingMenuItem* item : gone)
            result.removeAll(item);
    };
    removeAll(menu->Items());
    if (RingMenu* sub = menu->RelationDict().value(hovered)) {
        if (sub->isEnabled())
            removeAll(sub->Items());
        // Keeps the way to a checked item open. If an item two levels below the hovered one is
        // checked, the inner loop climbs from its menu towards base and keeps the items of each
        // menu it passes, so both levels appear at once.
        for (RingMenuItem* item : sub->AllItems()) {
            if (!CheckableAndChecked(item->Action()))
                continue;
            for (RingMenu* m = base->MenuOf(item); m && m != base; m = m->ParentMenu()) {
                removeAll(m->Items());
                if (!m->ParentMenuItem())
                    break;
            }
        }
    }
    // The parents of the hovered item stay, right up to base, but not the siblings of parents in
    // between: hovering an item at level 2 hides the other items of level 1, unless the way to a
    // checked item kept them.
    if (menu != base) {
        for (RingMenu* m = menu; m && m != base && m->ParentMenu(); m = m->ParentMenu())
            result.removeAll(m->ParentMenuItem());
        if (!base->ParentMenu() || base->Level() == 0)
            removeAll(base->Items());
    }
    return result;
}

void RingMenuPrivate::FadeOtherItems(QWidget* itemWidget, RingMenu* base)
{
    auto* item = qobject_cast<RingMenuItem*>(itemWidget);
    // Works on the whole tree and so needs the menu at level 0; for a sub-menu as base it does
    // nothing. SetLevels has to have numbered the tree before.
    if (disableFading || !item || !base || base->Level() != 0)
        return;
    RingMenu* menu = base->MenuOf(item);
    if (!menu)
        return;
    QList<RingMenuItem*> keep = menu->Items();
    if (RingMenu* sub = relationDict.value(item))
        keep += sub->Items();
    for (RingMenu* m = menu; m && m->ParentMenu(); m = m->ParentMenu())
        keep.append(m->ParentMenuItem());
    for (RingMenuItem* other : base->AllItems()) {
        // Hidden items are skipped and keep the fade state they had when they went out of sight.
        if (other->Hidden())
            continue;
        if (keep.contains(other))
            other->UnfadeMe();
        else
            other->FadeMe();
    }
}

// ---------------------------------------------------------------------------
// Construction and the tree

RingMenu::RingMenu(UiBase::BaseViewController* controller, QWidget* parent)
    : RingMenu(*new RingMenuPrivate, controller, parent)
{}

RingMenu::RingMenu(RingMenuPrivate& d, UiBase::BaseViewController* controller, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint), d_ptr(&d)
{
    // The private object comes from the caller, so a subclass such as MinimizableRingMenu can pass
    // a derived one whose defaults are already in place when Initialize reads the timer intervals
    // and tooltip flags.
    d_ptr->q = this;
    Initialize(controller, parent);
}

RingMenu::~RingMenu() = default;

void RingMenu::Initialize(UiBase::BaseViewController* controller, QWidget*)
{
    RingMenuPrivate* d = d_func();
    d->controller = controller;
    setObjectName(QStringLiteral("base ring menu"));
    setAttribute(Qt::WA_TranslucentBackground);
    // Without tracking Qt sends move events only while a button is pressed, and hovering would go
    // unnoticed.
    setAttribute(Qt::WA_MouseTracking);
    // Neither this timer nor the hide timer below is single-shot; their slots stop them on the
    // first timeout.
    d->delayActivateTimer = new QTimer(this);
    d->delayActivateTimer->setInterval(d->delayActivateTimerInterval);
    connect(d->delayActivateTimer, &QTimer::timeout, this, &RingMenu::OnDelayActivateTimerTimeOut);
    QWidget* window = ApplicationWindow();
    d->menuPopUp = new RingMenuPopUp(window);
    connect(d->menuPopUp, &PopUpWidget::PopupHidden, this, &RingMenu::OnPopupHidden);
    d->tooltipPopUp = new RingMenuPopUp(window);
    d->tooltipPopUp->SetPopupLayout(EPopupLayout_Plain);
    d->menuSubControl = new RingMenuSubControl(window);
    d->delayHideTimer = new QTimer(this);
    d->delayHideTimer->setInterval(d->delayHideInterval);
    connect(d->delayHideTimer, &QTimer::timeout, this, &RingMenu::OnDelayHideTimerTimeOut);
    if (!d->hideTooltips && d->allowCustomTooltipEvent)
        InitializeCustomTooltipTimers(this);
}

QList<RingMenuItem*> RingMenu::Items() const
{
    return d_func()->items;
}
QMap<RingMenuItem*, RingMenu*> RingMenu::RelationDict() const
{
    return d_func()->relationDict;
}

RingMenu* RingMenu::RootMenu() const
{
    // Until AddMenu links it, a sub-menu is its own root. Items added to it before that get it as
    // their parent widget, and AddMenu moves them over later.
    const RingMenu* menu = this;
    while (menu->ParentMenu())
        menu = menu->ParentMenu();
    return const_cast<RingMenu*>(menu);
}

QList<RingMenuItem*> RingMenu::AllItems() const
{
    // Goes depth first: an item is followed by everything below it. Two top-level items with two
    // sub-items on the first come out as 1, 1.1, 1.2, 2. The hit tests that stop at the first
    // match depend on this order.
    QList<RingMenuItem*> all;
    for (RingMenuItem* item : d_func()->items) {
        all.append(item);
        if (RingMenu* sub = d_func()->relationDict.value(item))
            all += sub->AllItems();
    }
    return all;
}

QList<RingMenu*> RingMenu::AllMenus() const
{
    QList<RingMenu*> menus{const_cast<RingMenu*>(this)};
    for (RingMenuItem* item : d_func()->items) {
        if (RingMenu* sub = d_func()->relationDict.value(item)) {
            for (RingMenu* menu : sub->AllMenus()) {
                // A menu attached to two items is listed once.
                if (!menus.contains(menu))
                    menus.append(menu);
            }
        }
    }
    return menus;
}

RingMenu* RingMenu::MenuOf(const RingMenuItem* item) const
{
    // Looks in this menu and below it, not upwards, so code that may run in a sub-menu asks
    // RootMenu(). Null for a null item or one that is not in this part of the tree. The list of
    // menus is built anew on each call, which adds up when it is called for every item in a loop.
    if (!item)
        return nullptr;
    for (RingMenu* menu : AllMenus()) {
        if (menu->d_func()->items.contains(const_cast<RingMenuItem*>(item)))
            return menu;
    }
    return nullptr;
}

void RingMenu::SetLevels()
{
    // Meant for the root: the menu it is called on becomes level 0 whatever is above it, its
    // sub-menus 1, theirs 2 and so on.
    SetLevel(0);
    SetLevelsBelow();
}

void RingMenu::SetLevelsBelow()
{
    for (RingMenu* sub : d_func()->relationDict) {
        if (!sub)
            continue;
        sub->SetLevel(Level() + 1);
        sub->SetLevelsBelow();
    }
}

int RingMenu::MaxLevel() const
{
    int level = Level();
    for (const RingMenu* menu : AllMenus())
        level = std::max(level, menu->Level());
    return level;
}

int RingMenu::GetMaxLevels()
{
    // Levels count from 0, so a tree with the levels 0, 1 and 2 has a MaxLevel() of 2 and three
    // levels.
    return MaxLevel() + 1;
}
RingMenuItem* RingMenu::ParentMenuItem() const
{
    return d_func()->parentMenuItem;
}
void RingMenu::SetParentMenuItem(RingMenuItem* item)
{
    d_func()->parentMenuItem = item;
}
RingMenu* RingMenu::ParentMenu() const
{
    return d_func()->parentMenu;
}
void RingMenu::SetParentMenu(RingMenu* menu)
{
    d_func()->parentMenu = menu;
}
int RingMenu::Level() const
{
    return d_func()->level;
}
void RingMenu::SetLevel(int level)
{
    d_func()->level = level;
}
RingMenuItem* RingMenu::HoveredItem() const
{
    return d_func()->hoveredItem;
}
void RingMenu::SetHoveredItem(RingMenuItem* item)
{
    d_func()->hoveredItem = item;
}
RingMenuItem* RingMenu::DummyItem() const
{
    return d_func()->dummyItem;
}

void RingMenu::Dump() const
{
    Dump(0);
}

void RingMenu::Dump(int) const
{
    for (RingMenuItem* item : d_func()->items) {
        // Indents by depth: 2 at level 0, 4 at level 1, 6 at level 2. The levels must have been
        // set for this to show the tree.
        item->Dump(2 * Level() + 2);
        if (RingMenu* sub = d_func()->relationDict.value(item))
            sub->Dump(2 * Level() + 2);
    }
}

// ---------------------------------------------------------------------------
// Configuration

void RingMenu::SetExpandDuration(int ms)
{
    d_func()->expandDuration = ms;
    // Reaches the items this menu holds at the time of the call, not those of its sub-menus.
    for (RingMenuItem* item : d_func()->items)
        item->SetSizeAnimationDuration(ms);
}

int RingMenu::GetExpandDuration() const
{
    return d_func()->expandDuration;
}
double RingMenu::StartAngle() const
{
    return d_func()->startAngle;
}
void RingMenu::SetStartAngle(double angle)
{
    d_func()->startAngle = angle;
}
double RingMenu::SpanAngle() const
{
    return d_func()->spanAngle;
}

void RingMenu::SetSpanAngle(double angle)
{
    ValidateSpan(angle);
    d_func()->spanAngle = angle;
}

double RingMenu::SubItemSpanAngle() const
{
    return d_func()->subItemSpanAngle;
}

void RingMenu::SetSubItemSpanAngle(double angle)
{
    ValidateSpan(angle);
    d_func()->subItemSpanAngle = angle;
}

double RingMenu::MaximumSizeRatio() const
{
    return d_func()->maximumSizeRatio;
}

void RingMenu::SetMaximumSizeRatio(double ratio)
{
    // Stored first and validated after, because the check compares all four ratios. One setter can
    // therefore change the other ratios, and the getter may give back something else than was
    // passed: 0.95 reads back as 0.9.
    d_func()->maximumSizeRatio = ratio;
    d_func()->ValidateRatios();
}

double RingMenu::MinimumSizeRatio() const
{
    return d_func()->minimumSizeRatio;
}

void RingMenu::SetMinimumSizeRatio(double ratio)
{
    d_func()->minimumSizeRatio = ratio;
    d_func()->ValidateRatios();
}

double RingMenu::ItemInnerRadiusRatio() const
{
    return d_func()->itemInnerRadiusRatio;
}

void RingMenu::SetItemInnerRadiusRatio(double ratio)
{
    d_func()->itemInnerRadiusRatio = ratio;
    d_func()->ValidateRatios();
}

double RingMenu::ItemOuterRadiusRatio() const
{
    return d_func()->itemOuterRadiusRatio;
}

void RingMenu::SetItemOuterRadiusRatio(double ratio)
{
    d_func()->itemOuterRadiusRatio = ratio;
    d_func()->ValidateRatios();
}

bool RingMenu::MenuItemEvenlySized() const
{
    return d_func()->menuItemEvenlySized;
}
void RingMenu::SetMenuItemEvenlySized(bool evenly)
{
    d_func()->menuItemEvenlySized = evenly;
}
bool RingMenu::MenuItemTotalAnglesSpecified() const
{
    return d_func()->menuItemTotalAnglesSpecified;
}
void RingMenu::SetMenuItemTotalAnglesSpecified(bool specified)
{
    d_func()->menuItemTotalAnglesSpecified = specified;
}
double RingMenu::MenuItemTotalStartAngle() const
{
    return d_func()->menuItemTotalStartAngle;
}
void RingMenu::SetMenuItemTotalStartAngle(double angle)
{
    d_func()->menuItemTotalStartAngle = angle;
}
double RingMenu::MenuItemTotalSpanAngle() const
{
    return d_func()->menuItemTotalSpanAngle;
}
void RingMenu::SetMenuItemTotalSpanAngle(double angle)
{
    d_func()->menuItemTotalSpanAngle = angle;
}
bool RingMenu::MenuItemIndividualAnglesSpecified() const
{
    return d_func()->menuItemIndividualAnglesSpecified;
}
void RingMenu::SetMenuItemIndividualAnglesSpecified(bool specified)
{
    d_func()->menuItemIndividualAnglesSpecified = specified;
}
bool RingMenu::DummyInnerCircle() const
{
    return d_func()->dummyInnerCircle;
}
void RingMenu::SetDummyInnerCircle(bool dummy)
{
    d_func()->dummyInnerCircle = dummy;
}
bool RingMenu::DefaultStartAngle() const
{
    return d_func()->defaultStartAngle;
}
void RingMenu::SetDefaultStartAngle(bool automatic)
{
    d_func()->defaultStartAngle = automatic;
}
bool RingMenu::MultiLayered() const
{
    return d_func()->multiLayered;
}
void RingMenu::SetMultiLayered(bool multi)
{
    d_func()->multiLayered = multi;
}
bool RingMenu::SubMenuBasePointCentered() const
{
    return d_func()->subMenuBasePointCentered;
}
void RingMenu::SetSubMenuBasePointCentered(bool centered)
{
    d_func()->subMenuBasePointCentered = centered;
}
double RingMenu::SubMenuBasePointOffsetAngle() const
{
    return d_func()->subMenuBasePointOffsetAngle;
}
void RingMenu::SetSubMenuBasePointOffsetAngle(double angle)
{
    d_func()->subMenuBasePointOffsetAngle = angle;
}
bool RingMenu::DelayActivateTimerEnabled() const
{
    return d_func()->delayActivateTimerEnabled;
}
void RingMenu::SetDelayActivateTimerEnabled(bool enabled)
{
    d_func()->delayActivateTimerEnabled = enabled;
}
int RingMenu::DelayActivateTimerInterval() const
{
    return d_func()->delayActivateTimerInterval;
}

namespace {

int EffectiveTooltipDelay(const RingMenuPrivate* d)
{
    // The tooltip timer is started when the hover is handled, which with the delay enabled is one
    // interval after the last move, so that time is taken off. A tooltip delay of 700 ms and an
    // interval of 200 ms leave 500 ms. If the interval is the longer one the result is 1 ms, not a
    // negative value.
    if (!d->delayActivateTimerEnabled)
        return d->tooltipDelay;
    return std::max(1, d->tooltipDelay - d->delayActivateTimerInterval);
}

} // namespace

void RingMenu::SetDelayActivateTimerInterval(int ms)
{
    RingMenuPrivate* d = d_func();
    d->delayActivateTimerInterval = ms;
    // The hover waits what it is told to, as the tooltip's timing assumes.
    d->delayActivateTimer->setInterval(ms);
    if (d->customTooltipTimer)
        d->customTooltipTimer->setInterval(EffectiveTooltipDelay(d));
}

bool RingMenu::AlwaysShowSubMenus() const
{
    return d_func()->alwaysShowSubMenus;
}
void RingMenu::SetAlwaysShowSubMenus(bool always)
{
    d_func()->alwaysShowSubMenus = always;
}
bool RingMenu::UpdateBaseIcon() const
{
    return d_func()->updateBaseIcon;
}
void RingMenu::SetUpdateBaseIcon(bool update)
{
    d_func()->updateBaseIcon = update;
}
bool RingMenu::DismissOnTrigger() const
{
    return d_func()->dismissOnTrigger;
}
void RingMenu::SetDismissOnTrigger(bool dismiss)
{
    d_func()->dismissOnTrigger = dismiss;
}
bool RingMenu::DisableFading() const
{
    return d_func()->disableFading;
}
void RingMenu::SetDisableFading(bool disable)
{
    d_func()->disableFading = disable;
}
bool RingMenu::OneTimeExpandToLastClickedItem() const
{
    return d_func()->oneTimeExpandToLastClickedItem;
}
void RingMenu::SetOneTimeExpandToLastClickedItem(bool once)
{
    d_func()->oneTimeExpandToLastClickedItem = once;
}
bool RingMenu::Draggable() const
{
    return d_func()->draggable;
}
void RingMenu::SetDraggable(bool draggable)
{
    d_func()->draggable = draggable;
}
RingMenuItem* RingMenu::LastClickedMenuItem() const
{
    return d_func()->lastClickedMenuItem;
}
void RingMenu::SetLastClickedMenuItem(RingMenuItem* item)
{
    d_func()->lastClickedMenuItem = item;
}
bool RingMenu::IsBaseMenu() const
{
    return d_func()->baseMenu;
}
void RingMenu::SetBaseMenu(bool base)
{
    d_func()->baseMenu = base;
}
void RingMenu::SetDisplayOffset(QPoint offset)
{
    d_func()->displayOffset = offset;
}
void RingMenu::SetDismissMenuOnRightClick(bool dismiss)
{
    d_func()->dismissMenuOnRightClick = dismiss;
}
void RingMenu::SetGlobalOwnerPath(const QPainterPath& path)
{
    d_func()->globalOwnerPath = path;
}

void RingMenu::SetEnabled(bool enabled)
{
    // Kept apart from QWidget's own enabled state: the menu widget goes on receiving mouse moves,
    // which lets mouseMoveEvent show the unavailable cursor over its items, while the items
    // themselves are disabled in Qt's sense.
    d_func()->disabled = !enabled;
    for (RingMenuItem* item : AllItems())
        item->setEnabled(enabled);
}

bool RingMenu::IsEnabled() const
{
    return !d_func()->disabled;
}

// ---------------------------------------------------------------------------
// Building

RingMenuItem* RingMenu::AddCommand(UiBase::CommandBase* command, bool addWidgets)
{
    return command ? AddAction(command, addWidgets) : nullptr;
}

RingMenuItem* RingMenu::AddAction(QAction* action, bool addWidgets)
{
    if (!action)
        return nullptr;
    auto* item = new RingMenuItem(action, d_func()->controller, this);
    AddMenuItem(item, addWidgets);
    return item;
}

void RingMenu::AddMenuItem(RingMenuItem* item, bool addWidgets)
{
    if (!item)
        return;
    RingMenuPrivate* d = d_func();
    // Items count as top-level at first; AddMenu sets the flag when their menu is attached to
    // another one.
    item->SetSubMenuItem(false);
    item->SetAllowCustomTooltipEvent(d->allowCustomTooltipEvent);
    // The parent widget is the root and not this menu. UpdateItemGeomParams resizes the items to
    // the root's size and PaintedRegion looks for them among the root's children.
    item->setParent(RootMenu());
    d->items.append(item);
    connect(item, &RingMenuItem::Triggered, this, &RingMenu::OnMenuItemTriggered);
    // Tested after the append, so a size of 1 means this is the first item. It stands for the
    // whole menu: connecting them all would report one animation once per item.
    if (d->items.size() == 1)
        connect(item, &RingMenuItem::ShowHideAnimationFinished, this, &RingMenu::OnShowHideAnimationFinished);
    // Registers the widgets with this menu's own popups. For a sub-menu's items AddMenu registers
    // them once more with the root's popups, where the hover and tooltip code of the root looks
    // for them.
    if (addWidgets) {
        if (item->GetPopup() && d->menuPopUp)
            d->menuPopUp->AddWidget(*item->GetPopup());
        if (item->Tooltip() && d->tooltipPopUp)
            d->tooltipPopUp->AddWidget(*item->Tooltip());
        if (item->SubControl() && d->menuSubControl)
            d->menuSubControl->AddWidget(*item->SubControl());
    }
    connect(item, &RingMenuItem::ShowTooltip, this, &RingMenu::OnShowTooltip);
    connect(item, &RingMenuItem::HideTooltip, this, &RingMenu::OnHideTooltip);
    connect(item, &RingMenuItem::OpenSubControl, this, &RingMenu::OnOpenSubControl);
    connect(item, &RingMenuItem::TooltipUpdated, this, &RingMenu::OnTooltipUpdated);
}

void RingMenu::AddMenu(RingMenu* subMenu, RingMenuItem* item)
{
    RingMenuPrivate* d = d_func();
    // The item must already be in this menu, otherwise the call is ignored without notice. Fill a
    // sub-menu before attaching it, as an item added later is marked as top-level by AddMenuItem,
    // and attach it before giving it sub-menus of its own, as only its direct items are moved to
    // the root below.
    if (!subMenu || !item || !d->items.contains(item))
        return;
    d->relationDict.insert(item, subMenu);
    subMenu->SetAllowCustomTooltipEvent(d->allowCustomTooltipEvent);
    subMenu->SetParentMenuItem(item);
    subMenu->SetParentMenu(this);
    // Signal to signal, one level at a time, so a listener on the root hears an action from any
    // depth.
    connect(subMenu, &RingMenu::MenuAction, this, &RingMenu::MenuAction);
    // A sub-menu only groups items, which are the root's widgets: shown, its
    // own empty widget would still count as something its window shows.
    subMenu->hide();
    RingMenu* root = RootMenu();
    RingMenuPrivate* rd = root->d_func();
    // The items, popups, tooltips and sub-controls all go to the root, since that is the menu
    // which handles the pointer and shows them.
    for (RingMenuItem* subItem : subMenu->Items()) {
        subItem->SetSubMenuItem(true);
        subItem->setParent(root);
        if (subItem->GetPopup() && rd->menuPopUp)
            rd->menuPopUp->AddWidget(*subItem->GetPopup());
        if (subItem->Tooltip() && rd->tooltipPopUp)
            rd->tooltipPopUp->AddWidget(*subItem->Tooltip());
        if (subItem->SubControl() && rd->menuSubControl)
            rd->menuSubControl->AddWidget(*subItem->SubControl());
        if (auto* icon = qobject_cast<IconRingMenuItem*>(subItem))
            connect(icon, &IconRingMenuItem::ChangeBaseIcon, this, &RingMenu::OnMenuItemHoveredChangeBaseIcon);
    }
}

// ---------------------------------------------------------------------------
// Check state and the base icon

void RingMenu::CheckItem(RingMenuItem* item)
{
    RingMenu* menu = MenuOf(item);
    if (!menu)
        return;
    // Outside an exclusive group the other items have no say, so the item is checked and nothing
    // else is touched.
    if (!InExclusiveGroup(item->Action())) {
        item->CheckMe();
        return;
    }
    // Siblings in any exclusive group are unchecked, without comparing which group it is, so a
    // menu is treated as if it held one such group. Items in other menus keep their state.
    for (RingMenuItem* other : menu->Items()) {
        if (other == item) {
            other->CheckMe();
        } else if (InExclusiveGroup(other->Action())) {
            qDebug() << "UncheckMe() called on item " << other->Text();
            other->UncheckMe();
        }
    }
}

void RingMenu::ClearAllCheckedItems()
{
    for (RingMenuItem* item : AllItems()) {
        const QAction* action = item->Action();
        // Checkable items outside an exclusive group are independent switches and stay as they
        // are. The others are told by their Uncheck signal; the action's checked flag is not
        // written here.
        if (action && action->isCheckable() && InExclusiveGroup(action)) {
            emit item->Uncheck();
            item->update();
        }
    }
}

void RingMenu::AddGroupedCheckedButtons(const QList<RingMenuItem*>& group)
{
    d_func()->groupedCheckedButtons.append(group);
}
void RingMenu::ClearGroupedCheckedButtons()
{
    d_func()->groupedCheckedButtons.clear();
}
QList<QList<RingMenuItem*>> RingMenu::GroupedCheckedButtons() const
{
    return d_func()->groupedCheckedButtons;
}

namespace {

void UpdateBaseMenuItemIcon(const RingMenu* root, RingMenuItem* item)
{
    // Hands a sub-item's large icon to the item that opens its menu, one level up and no further.
    // Nothing happens for a top-level item, whose menu has no parent item, for a menu with
    // UpdateBaseIcon off, or if either item is not an icon item.
    RingMenu* menu = root->MenuOf(item);
    if (!menu || !menu->UpdateBaseIcon() || !menu->ParentMenuItem())
        return;
    auto* icon = qobject_cast<IconRingMenuItem*>(item);
    auto* parentIcon = qobject_cast<IconRingMenuItem*>(menu->ParentMenuItem());
    if (icon && parentIcon) {
        parentIcon->SetIcon(icon->LargeIcon());
        parentIcon->update();
    }
}

} // namespace

void RingMenu::ChangeBaseIcon()
{
    // Covers the whole tree in one run, so it belongs to the root; callers in a sub-menu go
    // through RootMenu().
    if (ParentMenu())
        return;
    RingMenuItem* hovered = nullptr;
    const QPoint cursor = QCursor::pos();
    for (RingMenuItem* item : AllItems()) {
        if (item->Entered(cursor, false)) {
            hovered = item;
            break;
        }
    }
    // Only a hovered sub-item can lend its icon to a parent; a top-level one counts as no hover
    // here.
    RingMenu* hoveredMenu = hovered && hovered->IsSubMenuItem() ? MenuOf(hovered) : nullptr;
    RingMenuItem* checkedInHoveredMenu = nullptr;
    for (RingMenu* menu : AllMenus()) {
        for (RingMenuItem* item : menu->Items()) {
            const QAction* action = item->Action();
            // In each menu the first checked item of an exclusive group supplies the parent's
            // icon, and the search moves on to the next menu.
            if (InExclusiveGroup(action) && CheckableAndChecked(action)) {
                UpdateBaseMenuItemIcon(this, item);
                if (menu == hoveredMenu)
                    checkedInHoveredMenu = item;
                break;
            }
        }
    }
    // The hovered item's icon is a preview, used only while its menu has no checked item. With one
    // checked, hovering its neighbours leaves the parent's icon as the loop above set it.
    if (hoveredMenu && !checkedInHoveredMenu)
        UpdateBaseMenuItemIcon(this, hovered);
}

void RingMenu::OnMenuItemHoveredChangeBaseIcon()
{
    auto* sender = qobject_cast<RingMenuItem*>(this->sender());
    if (!d_func()->groupedCheckedButtons.isEmpty() && sender) {
        // A group listed in groupedCheckedButtons can span several menus, which the per-menu
        // search in ChangeBaseIcon would not see. If any member is checked, hovering another one
        // must not change the icon: with the second of three checked, entering the third ends
        // here.
        for (const QList<RingMenuItem*>& group : d_func()->groupedCheckedButtons) {
            if (!group.contains(sender))
                continue;
            for (const RingMenuItem* member : group) {
                if (CheckableAndChecked(member->Action()))
                    return;
            }
        }
    }
    RootMenu()->ChangeBaseIcon();
}

// ---------------------------------------------------------------------------
// Showing, hiding and placement

void RingMenu::ShowMe(bool collapsed)
{
    RingMenuPrivate* d = d_func();
    // Levels come before the layout and before FadeOtherItems further down, which acts only on a
    // menu at level 0.
    SetLevels();
    CalculateMenuLayout();
    for (RingMenuItem* item : AllItems()) {
        if (item == d->dummyItem)
            continue;
        item->InitStatusStateMachine(collapsed);
        // For a collapsed start the item gets its state machine and a repaint and no more; hidden
        // flag, enabled state and check display are brought up to date only when the menu comes up
        // open.
        if (!collapsed) {
            item->SetHidden(false);
            item->SetEnabled(item->Enabled());
            if (CheckableAndChecked(item->Action()))
                emit item->Check();
            else
                emit item->Uncheck();
        }
        item->update();
    }
    show();
    if (!collapsed && d->oneTimeExpandToLastClickedItem && d->lastClickedMenuItem) {
        RingMenuItem* last = d->lastClickedMenuItem;
        // Opens the way to the last clicked item from the inside out. For an item at level 2 the
        // passes handle the menus of level 2, 1 and 0, in that order; the loop ends at the top
        // menu, which has no parent item.
        for (RingMenuItem* current = last; current;) {
            RingMenu* menu = MenuOf(current);
            if (!menu)
                break;
            for (RingMenuItem* item : menu->Items()) {
                if (item->IsSubMenuItem()) {
                    item->SetHidden(false);
                    item->SetEnabled(item->Enabled());
                    if (CheckableAndChecked(item->Action()))
                        emit item->Check();
                    else
                        emit item->Uncheck();
                    item->update();
                } else {
                    emit item->Expand();
                }
            }
            current = menu->ParentMenuItem();
        }
        d->FadeOtherItems(last, this);
        last->DelayRefresh(true);
    }
    // Cleared even if it was not used, so a request made before a collapsed show does not take
    // effect at some later one.
    d->oneTimeExpandToLastClickedItem = false;
}

void RingMenu::ShowMe()
{
    RingMenuPrivate* d = d_func();
    const QPoint cursor = QCursor::pos();
    // Lighter than the overload with a flag: levels, layout and state machines are not set up here
    // but taken as they are, so they have to be ready by now.
    for (RingMenuItem* item : AllItems()) {
        item->Entered(cursor, true);
        if (item->IsSubMenuItem() && !d->alwaysShowSubMenus) {
            item->SetHidden(true);
            item->update();
        }
    }
    show();
    if (d->oneTimeExpandToLastClickedItem && d->lastClickedMenuItem) {
        // Unlike in the other overload the request is dropped only when it is carried out; without
        // a last clicked item it stays for the next show.
        d->oneTimeExpandToLastClickedItem = false;
        RingMenuItem* last = d->lastClickedMenuItem;
        for (RingMenuItem* current = last; current;) {
            RingMenu* menu = MenuOf(current);
            if (!menu)
                break;
            for (RingMenuItem* item : menu->Items()) {
                if (item->IsSubMenuItem()) {
                    item->SetHidden(false);
                    item->update();
                } else {
                    emit item->Expand();
                }
            }
            current = menu->ParentMenuItem();
        }
        d->FadeOtherItems(last, this);
        last->DelayRefresh(true);
    }
}

void RingMenu::HideMe()
{
    RingMenuPrivate* d = d_func();
    // Besides closing the tooltip this stops its timers, so none comes up for a menu that is gone.
    // It has no effect while tooltips are turned off.
    HideTooltip();
    if (!ActivatedByParent(d->menuPopUp))
        ClosePopup(d->menuPopUp);
    hide();
}

void RingMenu::hideEvent(QHideEvent*)
{
    RingMenuPrivate* d = d_func();
    // Runs however the menu gets hidden, also when its parent is hidden with it. The popups are
    // not children of the menu, so they would otherwise stay on the screen.
    ClosePopup(d->tooltipPopUp);
    ClosePopup(d->menuPopUp);
    HideSubControl(false);
}

void RingMenu::HideSubMenus()
{
    if (ParentMenu())
        return;
    // This hides menu widgets, not items. The list includes the top-level items, whose menu is
    // this one, so a root that has items is hidden as well; MinimizableRingMenu::HideMe counts on
    // that when its items are already collapsed.
    for (RingMenuItem* item : AllItems()) {
        if (RingMenu* menu = MenuOf(item))
            menu->hide();
    }
}

bool RingMenu::IsExpanded() const
{
    for (RingMenuItem* item : AllItems()) {
        // The first top-level item that is shown and enabled answers for the whole menu. If there
        // is none, the menu counts as collapsed, and the hover handler then opens nothing.
        if (!item->Hidden() && !item->IsSubMenuItem() && item->Enabled())
            return item->IsExpanded();
    }
    return false;
}

bool RingMenu::ItemsHidden() const
{
    // Looks at this menu's own items only; an empty menu counts as hidden.
    for (const RingMenuItem* item : d_func()->items) {
        if (!item->Hidden())
            return false;
    }
    return true;
}

void RingMenu::ShowSubmenus()
{
    // The second variant is the one in use. It turns to the first when there is no hovered item or
    // no base angle for it; the third lets the items move at one common speed.
    ShowSubmenus2();
}

void RingMenu::ShowSubmenus1()
{
    RingMenuPrivate* d = d_func();
    const QList<RingMenuItem*> hide = d->ItemsToHide(d->hoveredItem, this);
    // The items fan out from the middle of the hovered one: a start of 30 and a span of 60 give
    // 60. With nothing hovered they come from 0, and as the list of items to hide is then empty,
    // every hidden sub-item is brought in.
    const double from = d->hoveredItem ? d->hoveredItem->StartAngle() + d->hoveredItem->SpanAngle() / 2.0 : 0.0;
    for (RingMenuItem* item : AllItems()) {
        if (item->IsSubMenuItem() && item->Hidden() && !hide.contains(item))
            item->AngleAnimation(from, item->StartAngle(), 0.0, kFanOutDurationMs, QEasingCurve::OutExpo);
    }
}

void RingMenu::ShowSubmenus2()
{
    RingMenuPrivate* d = d_func();
    double base = 0.0;
    bool startsHere = true;
    if (!d->hoveredItem || !RingMenuPrivate::SubMenuBaseAngle(d->hoveredItem, base, startsHere)) {
        ShowSubmenus1();
        return;
    }
    const QList<RingMenuItem*> hide = d->ItemsToHide(d->hoveredItem, this);
    for (RingMenuItem* item : AllItems()) {
        if (!item->IsSubMenuItem() || !item->Hidden() || hide.contains(item))
            continue;
        // If the fan ends at the base angle instead of starting there, the item's far edge is put
        // on it: with a base of 90 and a span of 30 the item sets out from 60.
        const double from = startsHere ? base : base - item->SpanAngle();
        item->AngleAnimation(from, item->StartAngle(), 0.0, kFanOutDurationMs, QEasingCurve::OutExpo);
    }
}

void RingMenu::ShowSubmenus3()
{
    RingMenuPrivate* d = d_func();
    double base = 0.0;
    bool startsHere = true;
    if (!d->hoveredItem || !RingMenuPrivate::SubMenuBaseAngle(d->hoveredItem, base, startsHere)) {
        ShowSubmenus1();
        return;
    }
    const QList<RingMenuItem*> hide = d->ItemsToHide(d->hoveredItem, this);
    QList<QPair<RingMenuItem*, double>> moving;
    double farthest = 0.0;
    for (RingMenuItem* item : AllItems()) {
        if (!item->IsSubMenuItem() || hide.contains(item))
            continue;
        double end = startsHere ? item->StartAngle() + item->SpanAngle() : item->StartAngle();
        // Ends below zero are turned into the range from 0 before the distance is taken: -30
        // becomes 330.
        while (end < 0.0)
            end += 360.0;
        const double distance = std::abs(end - base);
        qDebug() << "item: " << item->Text();
        farthest = std::max(farthest, distance);
        moving.append({item, distance});
    }
    for (const auto& entry : moving) {
        // An item already on screen counts towards the farthest distance above but is not moved
        // again.
        if (!entry.first->Hidden())
            continue;
        // The farthest item takes 200 ms and the others a share by distance, so all move at the
        // same speed: distances of 30, 60 and 120 take 50, 100 and 200 ms. If the farthest
        // distance is zero the division is avoided and the distance itself, about 0, serves as the
        // time.
        const int duration = VMath::zero(farthest) ? int(entry.second) : int(entry.second * (200.0 / farthest));
        entry.first->AngleAnimation(base, entry.first->StartAngle(), 0.0, duration, QEasingCurve::Linear);
    }
}

void RingMenu::OnShowHideAnimationFinished()
{
    auto* sender = qobject_cast<RingMenuItem*>(this->sender());
    if (!sender)
        return;
    // Asks the root, because this slot may run in a sub-menu. Only an item that is first in its
    // menu right now gets through, whatever the order was when the signal was connected.
    RingMenu* menu = RootMenu()->MenuOf(sender);
    if (!menu || menu->Items().isEmpty() || menu->Items().first() != sender)
        return;
    qDebug() << "item: " << sender->Text() << "animation finished.";
    MenuItemShowHideAnimationFinishedHandler(sender);
}

void RingMenu::MenuItemShowHideAnimationFinishedHandler(RingMenuItem*) {}

void RingMenu::OnDelayHideTimerTimeOut()
{
    RingMenuPrivate* d = d_func();
    d->delayHideTimer->stop();
    // In the meantime the pointer may have come to rest on an open popup or returned to an item;
    // then everything stays open, and the next leaveEvent starts the wait again.
    if (MouseHovering())
        return;
    ClosePopup(d->menuPopUp);
    ClosePopup(d->tooltipPopUp);
}

namespace {

int StartQuadrant(int a)
{
    if (a < 0)
        return 1;
    if (a >= 360)
        return -1;
    // Quadrants run counter-clockwise from the upper right one: 0 is upper right, 1 upper left, 2
    // lower left, 3 lower right. A start on a boundary belongs to the quadrant after it, so 90
    // gives 1.
    return a / 90;
}

int EndQuadrant(int b)
{
    // An end on a boundary belongs to the quadrant before it, the other way round from a start.
    // That way a ring from 0 to 90 needs quadrant 0 alone and not a second one for a single line.
    if (b <= 90)
        return 0;
    if (b <= 180)
        return 1;
    if (b <= 270)
        return 2;
    return 3;
}

} // namespace

void RingMenu::SetVirtualSize(const QSize& size)
{
    SetVirtualSize(size.width(), size.height());
}

void RingMenu::SetVirtualSize(int width, int height)
{
    RingMenuPrivate* d = d_func();
    // Cuts the widget down to the half or quarter of the ring that the angles use, while
    // virtualRect keeps the full ring. virtualCenter is the ring's centre in widget coordinates,
    // and itemOffset shifts full-ring coordinates into the widget. For 400 x 400, start 0 and span
    // 90, the widget becomes 200 x 200 with its centre at (0, 200) and an offset of (-200, 0).
    // Angles are cut to whole degrees first.
    const int a = int(d->startAngle);
    const int s = int(d->spanAngle);
    int b = a + s;
    // Brings an end past 360 into the range 1 to 360, not 0 to 359: start 270 and span 180 give
    // 450, which becomes 90, and 720 becomes 360. An end of 0 would otherwise be taken for
    // quadrant 0.
    if (b > 360)
        b = (b - 361) % 360 + 1;
    const int first = StartQuadrant(a);
    // A start of 360 or more leaves nothing to show. Rectangle, centre and offset keep their
    // former values.
    if (first < 0) {
        resize(0, 0);
        return;
    }
    QList<int> quadrants{first};
    const int last = EndQuadrant(b);
    if (last != first) {
        // After quadrant 3 the count goes on at 0: a start of 270 with an end of 90 gives 3 and 0,
        // the right half of the ring.
        const int next = first == 3 ? 0 : first + 1;
        for (int q = next; q <= last; ++q)
            quadrants.append(q);
    }
    // QRect's corner points both belong to the rectangle, hence the -1: a width of 400 runs from 0
    // to 399.
    d->virtualRect = QRect(QPoint(0, 0), QPoint(width - 1, height - 1));
    const int w2 = width / 2;
    const int h2 = height / 2;
    QSize widget(width, height);
    auto has = [&quadrants](int a, int b) {
        return quadrants.size() == 2 && quadrants.contains(a) && quadrants.contains(b);
    };
    // Three quadrants already reach into both halves in each direction, so nothing can be cut off
    // and the full size stays.
    if (quadrants.size() >= 3) {
        d->virtualCenter = QPoint((width - 1) / 2, (height - 1) / 2);
        d->itemOffset = QPoint(0, 0);
    } else if (has(0, 1)) {
        widget = QSize(width, h2);
        d->virtualCenter = QPoint(w2, h2);
        d->itemOffset = QPoint(0, 0);
    } else if (has(1, 2)) {
        widget = QSize(w2, height);
        d->virtualCenter = QPoint(w2, h2);
        d->itemOffset = QPoint(0, 0);
    } else if (has(2, 3)) {
        widget = QSize(width, h2);
        d->virtualCenter = QPoint(w2, 0);
        d->itemOffset = QPoint(0, -h2);
    } else if (has(3, 0)) {
        widget = QSize(w2, height);
        d->virtualCenter = QPoint(0, h2);
        d->itemOffset = QPoint(-w2, 0);
    } else {
        widget = QSize(w2, h2);
        switch (quadrants.first()) {
        case 0:
            d->virtualCenter = QPoint(0, h2);
            d->itemOffset = QPoint(-w2, 0);
            break;
        case 1:
            d->virtualCenter = QPoint(w2, h2);
            d->itemOffset = QPoint(0, 0);
            break;
        case 2:
            d->virtualCenter = QPoint(w2, 0);
            d->itemOffset = QPoint(0, -h2);
            break;
        default:
            d->virtualCenter = QPoint(0, 0);
            d->itemOffset = QPoint(-w2, -h2);
            break;
        }
    }
    resize(widget);
    // Needed besides the resize: a ring turned from quadrant 0 to 1 keeps its size, so no resize
    // event follows, yet the items need the new offset.
    UpdateItemGeomParams();
}

QPoint RingMenu::VirtualCenter() const
{
    return d_func()->virtualCenter;
}
QRect RingMenu::VirtualRect() const
{
    return d_func()->virtualRect;
}
QPoint RingMenu::ItemOffset() const
{
    return d_func()->itemOffset;
}

void RingMenu::MoveTo(QPoint p)
{
    RingMenuPrivate* d = d_func();
    // Puts the ring's centre, not the widget's corner, on the point: (500, 300) with a virtual
    // centre of (200, 200) and no display offset moves the widget to (300, 100).
    move(p + d->displayOffset - d->virtualCenter);
    HideSubControl(false);
}

void RingMenu::MoveTo(int x, int y)
{
    MoveTo(QPoint(x, y));
}

bool RingMenu::AdjustRingMenuPos(const QPoint& p, const QRegion& region, bool fit)
{
    // False means that the menu was not moved: the point is outside the region, or the region's
    // bounds are smaller than the ring with its shadow.
    if (!region.contains(p))
        return false;
    const int size = GetActualSize();
    const QRect bounds = region.boundingRect();
    if (bounds.width() < size || bounds.height() < size)
        return false;
    if (!fit) {
        MoveTo(p);
        return true;
    }
    // Pushes the ring back from an edge. A ring of size 400 at x = 100, with the region starting
    // at 0, covers -100 to 299. The visible part, 0 to 299, has its middle at 149, and 2 * 149 -
    // 100 = 198 becomes the new centre, which brings the left edge to about 0. The middle lies
    // halfway between the old and the new centre, hence the doubling.
    const int left = p.x() - (size >> 1);
    const int top = p.y() - (size >> 1);
    const QRegion circle(QRect(left, top, size, size), QRegion::Ellipse);
    const QRegion inside = circle.intersected(region);
    if (inside.isEmpty())
        return false;
    const QRect box = inside.boundingRect();
    const QPoint c((box.left() + box.right()) / 2, (box.top() + box.bottom()) / 2);
    MoveTo(2 * c - p);
    return true;
}

QPoint RingMenu::Pos() const
{
    return pos();
}
void RingMenu::SetPos(QPoint pos)
{
    move(pos);
}

void RingMenu::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Items are as large as the root and carry their own paths, so both the items and the widget's
    // mask have to follow a new size.
    UpdateItemGeomParams();
    SchedulePaintedShapeUpdate();
}

QRegion RingMenu::PaintedRegion() const
{
    // Gathers what the visible children paint, each moved by its position into this widget's
    // coordinates. Child windows have their own surface and menus paint nothing themselves, so
    // both are left out.
    QRegion painted;
    for (const QObject* object : children()) {
        const auto* child = qobject_cast<const QWidget*>(object);
        if (child == nullptr || child->isWindow() || !child->isVisible() || qobject_cast<const RingMenu*>(child))
            continue;
        if (const auto* item = qobject_cast<const RingMenuItemBase*>(child)) {
            const QPainterPath path = item->PaintedPath();
            if (!path.isEmpty())
                painted += QRegion(path.toFillPolygon().toPolygon()).translated(child->pos());
            continue;
        }
        // An empty mask means in Qt that the widget is not masked, so the full rectangle counts
        // then.
        painted += (child->mask().isEmpty() ? QRegion(child->rect()) : child->mask()).translated(child->pos());
    }
    return painted.intersected(rect());
}

void RingMenu::SchedulePaintedShapeUpdate()
{
    RingMenu* root = RootMenu();
    RingMenuPrivate* d = root->d_func();
    // However many changes arrive in one go, one update follows: the first call queues it and the
    // others stop here until UpdatePaintedShape clears the flag. Flag and update belong to the
    // root, whichever menu asked.
    if (d->shapeUpdatePending)
        return;
    d->shapeUpdatePending = true;
    QMetaObject::invokeMethod(root, &RingMenu::UpdatePaintedShape, Qt::QueuedConnection);
}

void RingMenu::UpdatePaintedShape()
{
    RingMenu* root = RootMenu();
    // Cleared ahead of the early returns below; left set, it would block all later requests.
    root->d_func()->shapeUpdatePending = false;
    // Only a ring inside a window is shaped; the window's shape is its host's
    // business. (Qt also draws a shaped window's pixmaps off place when it
    // renders the window into an image.)
    if (root->isWindow())
        return;
    const QRegion painted = root->PaintedRegion();
    // An empty mask would mean no mask at all: nothing painted is a pixel
    // outside the widget.
    const QRegion shape = painted.isEmpty() ? QRegion(-1, -1, 1, 1) : painted;
    if (shape == root->mask())
        return;
    root->setMask(shape);
    // The host is told after the mask is in place, so that it finds the new one, and not at all if
    // the shape is unchanged.
    if (auto* host = qobject_cast<UiBase::FloatingWidget*>(root->parentWidget()))
        host->updateShape();
}

void RingMenu::UpdateItemGeomParams()
{
    RingMenuPrivate* d = d_func();
    // The items are the root's widgets: a sub-menu's own size must not reach them.
    if (d->parentMenu)
        return;
    for (RingMenuItem* item : AllItems()) {
        // Offset and bounds are set before the resize and the geometry call, so whatever an item
        // works out there is based on the new values.
        item->SetGeomOffset(d->itemOffset);
        item->SetVirtualBounds(d->virtualRect);
        item->resize(size());
        item->OnGeometryChanged(d->virtualRect);
    }
}

QPainterPath RingMenu::ShapePath() const
{
    QPainterPath path;
    // Takes in all levels without asking whether an item is hidden.
    for (const RingMenuItem* item : AllItems())
        path.addPath(item->ShapePath());
    return path;
}

int RingMenu::GetActualSize() const
{
    double extra = 0.0;
    for (const RingMenuItem* item : AllItems()) {
        // The first item with an enabled shadow sets the margin for all. A width of 400 at a ratio
        // of 0.9 gives 360; a blur radius of 10 with an offset of (2, 3) adds 2 * 10 + 3 = 23, so
        // the size is 383.
        if (QGraphicsDropShadowEffect* shadow = item->GetShadow(); shadow && shadow->isEnabled()) {
            extra = 2.0 * shadow->blurRadius() + std::max(shadow->offset().x(), shadow->offset().y());
            break;
        }
    }
    return int(width() * d_func()->maximumSizeRatio + extra);
}

// ---------------------------------------------------------------------------
// Pointer

void RingMenu::mouseMoveEvent(QMouseEvent* event)
{
    RingMenuPrivate* d = d_func();
    if (!d->baseMenu)
        return;
    if (d->draggable && d->dragging) {
        // Moves by the way the pointer went since the last event. Global positions are needed, as
        // local ones shift with the widget that is being moved.
        move(pos() + event->globalPos() - d->lastDragPosition);
        d->lastDragPosition = event->globalPos();
    }
    // Keeps the old value so that it can be put back while the pointer is still on the hovered
    // item. A difference from it further down then means that an item has just been left, and its
    // tooltip is closed.
    RingMenuItem* remembered = d->previousHoveredItem;
    if (d->hoveredItem) {
        d->previousHoveredItem = d->hoveredItem;
        if (!d->hoveredItem->MouseMoved(event))
            d->hoveredItem = nullptr;
        else
            d->previousHoveredItem = remembered;
    }
    RingMenuItem* hit = nullptr;
    for (RingMenuItem* item : AllItems()) {
        // isHidden() is the widget's state in Qt and Hidden() the item's own; an item can be hit
        // only if neither says so. The first match in tree order wins.
        if (item->isHidden() || item->Hidden() || !item->isEnabled())
            continue;
        if (item->ShapePath().contains(QPointF(event->pos()))) {
            hit = item;
            break;
        }
    }
    if (hit) {
        d->hoveredItem = hit;
        ShowSubControl(hit);
    }
    if (!SetDraggableCursor() && !d->dragging) {
        // A disabled menu's items are disabled too, so they are looked for
        // apart from the hit test.
        bool overItem = hit != nullptr;
        if (d->disabled) {
            for (const RingMenuItem* item : AllItems()) {
                if (!item->isHidden() && !item->Hidden() && item->ShapePath().contains(QPointF(event->pos()))) {
                    overItem = true;
                    break;
                }
            }
        }
        setCursor(d->disabled && overItem ? d->unavailableCursor : QCursor(Qt::ArrowCursor));
    }
    if (d->previousHoveredItem != remembered && d->previousHoveredItem && !d->hideTooltips && d->allowCustomTooltipEvent
        && Visible(d->tooltipPopUp))
        HideTooltip();
    if (!hit) {
        d->hoveredItem = nullptr;
    } else if (d->delayActivateTimerEnabled) {
        // Starting a running timer sets it back, so the hover is handled only once the pointer has
        // rested for the whole interval. Without the delay it is handled on each move over an
        // item.
        d->delayActivateTimer->start();
    } else {
        d->delayActivateTimer->stop();
        MenuItemHoveredEventHandler();
    }
    // These signals follow the items' shapes and not the widget's rectangle: crossing an empty
    // corner of the widget counts as being outside. The flag keeps them from repeating on each
    // move.
    if (!d->mouseInside && d->hoveredItem) {
        d->mouseInside = true;
        emit MouseEntered();
    } else if (d->mouseInside && !d->hoveredItem) {
        d->mouseInside = false;
        emit MouseLeft();
    }
    QWidget::mouseMoveEvent(event);
}

void RingMenu::MenuItemHoveredEventHandler()
{
    RingMenuPrivate* d = d_func();
    RingMenuItem* hovered = d->hoveredItem;
    if (!d->baseMenu || !hovered)
        return;
    hovered->SetHighlight(false);
    hovered->update();
    // As long as the items are collapsed or still growing there is nothing to open, and a disabled
    // item opens neither popup nor sub-menu.
    if (!IsExpanded() || !hovered->isEnabled())
        return;
    if (!isActiveWindow() && isWindow())
        activateWindow();
    const QList<RingMenuItem*> hide = d->ItemsToHide(hovered, this);
    const QList<RingMenuItem*> all = AllItems();
    // Cleared up front because the loop below can set a mark but not take it back.
    for (RingMenuItem* item : all)
        item->SetSubMenuItemShown(false);
    for (RingMenuItem* item : all) {
        if (!item->IsSubMenuItem())
            continue;
        bool mark = true;
        if (hide.contains(item)) {
            if (!item->Hidden()) {
                item->SetHidden(true);
                item->update();
            }
            mark = false;
        }
        // Carries the mark up through all parents. One item that stays is enough: if one of five
        // sub-items is kept, the parent remains marked whatever the order, as a parent already
        // marked is skipped.
        for (RingMenuItem* current = item;;) {
            RingMenu* menu = MenuOf(current);
            if (!menu || !menu->ParentMenuItem())
                break;
            RingMenuItem* parent = menu->ParentMenuItem();
            if (!parent->SubMenuItemShown())
                parent->SetSubMenuItemShown(mark);
            current = parent;
        }
    }
    QWidget* popup = hovered->GetPopup();
    bool closed = false;
    // An item without a popup closes the one left open by another. A popup with ActivateByParent()
    // is closed here too and not reopened on hover; mousePressEvent brings it up with the right
    // button.
    if (!popup || !hovered->ShowPopup() || ActivatedByParent(d->menuPopUp)) {
        ClosePopup(d->menuPopUp);
        closed = true;
    }
    // The sub-menu fans out only for an item that has no popup widget, even if that popup is not
    // shown now.
    if (!popup)
        ShowSubmenus();
    else if (!closed)
        ShowMenuPopup(popup);
    d->FadeOtherItems(hovered, this);
    update();
    // The tooltip's wait starts here, after the hover delay has passed. Each handled hover starts
    // it afresh, so a pointer that keeps changing items brings up none.
    if (!d->hideTooltips && d->allowCustomTooltipEvent && d->customTooltipTimer)
        d->customTooltipTimer->start();
}

void RingMenu::OnMenuItemHovered()
{
    MenuItemHoveredEventHandler();
}

void RingMenu::OnDelayActivateTimerTimeOut()
{
    d_func()->delayActivateTimer->stop();
    MenuItemHoveredEventHandler();
}

bool RingMenu::MouseHovering()
{
    const QPoint cursor = QCursor::pos();
    const QList<RingMenuItem*> all = AllItems();
    // A pointer on an item's open popup counts as hovering although it has left the ring; without
    // this the hide timer would close a popup in use. The test is made in screen coordinates, as
    // the popup does not lie inside the menu.
    for (const RingMenuItem* item : all) {
        QWidget* popup = item->GetPopup();
        if (popup && popup->isVisible() && QRect(popup->mapToGlobal(QPoint(0, 0)), popup->size()).contains(cursor))
            return true;
    }
    for (RingMenuItem* item : all) {
        if (item->Entered(cursor, false))
            return true;
    }
    return false;
}

void RingMenu::mousePressEvent(QMouseEvent* event)
{
    RingMenuPrivate* d = d_func();
    if (!d->baseMenu)
        return;
    const QPoint global = event->globalPos();
    // In a draggable menu a press on a top-level item starts a drag and returns, so the item does
    // not get to see it. Sub-items are not in this list and can still be clicked.
    if (d->draggable) {
        for (RingMenuItem* item : d->items) {
            if (item->ShapePath().translated(mapToGlobal(QPoint(0, 0))).contains(QPointF(global))) {
                d->dragging = true;
                d->lastDragPosition = global;
                d->draggedItem = item;
                setCursor(Qt::ClosedHandCursor);
                return;
            }
        }
    }
    for (RingMenuItem* item : AllItems()) {
        if (item->Hidden() || !item->Entered(global, false))
            continue;
        // The right button works as a switch for such popups: it closes the popup if it is open
        // for this very item, and otherwise opens the item's own if the item allows it.
        if (event->button() == Qt::RightButton && ActivatedByParent(d->menuPopUp)) {
            if (Visible(d->menuPopUp) && d->menuPopUp->ActiveWidget() == item->GetPopup())
                ClosePopup(d->menuPopUp);
            else if (item->ShowPopup())
                ShowMenuPopup(item->GetPopup());
        }
        item->MousePressed(event);
        break;
    }
    QWidget::mousePressEvent(event);
}

void RingMenu::mouseReleaseEvent(QMouseEvent* event)
{
    RingMenuPrivate* d = d_func();
    if (!d->baseMenu)
        return;
    // The item did not see the press that began the drag, so the release is kept from it as well.
    if (d->draggable && d->dragging) {
        d->dragging = false;
        setCursor(Qt::OpenHandCursor);
        d->draggedItem = nullptr;
        return;
    }
    for (RingMenuItem* item : AllItems()) {
        if (!item->Hidden() && item->Entered(event->globalPos(), false)) {
            item->MouseReleased(event);
            break;
        }
    }
    // Comes after the item has had the release, so that a right click on it is dealt with before
    // the menu goes.
    if (d->dismissMenuOnRightClick && event->button() == Qt::RightButton)
        HideMe();
    QWidget::mouseReleaseEvent(event);
}

void RingMenu::leaveEvent(QEvent* event)
{
    RingMenuPrivate* d = d_func();
    for (RingMenuItem* item : AllItems())
        item->MouseLeft(event);
    // The popups stay open for now, as the pointer may be on its way to one of them; the timer's
    // slot looks again where it is.
    d->delayHideTimer->start();
    if (!isEnabled() || d->disabled)
        setCursor(Qt::ArrowCursor);
    QWidget::leaveEvent(event);
}

bool RingMenu::SetDraggableCursor()
{
    RingMenuPrivate* d = d_func();
    // True means the open hand was set and the caller must leave the cursor alone. During a drag
    // the answer is false, and the caller's own test of the dragging flag keeps the closed hand.
    if (!d->draggable || d->dragging)
        return false;
    const QPointF cursor(QCursor::pos());
    for (const RingMenuItem* item : d->items) {
        if (item->ShapePath().translated(mapToGlobal(QPoint(0, 0))).contains(cursor)) {
            setCursor(Qt::OpenHandCursor);
            return true;
        }
    }
    return false;
}

void RingMenu::OnSetCursorShape(Qt::CursorShape)
{
    setCursor(Qt::OpenHandCursor);
}

void RingMenu::OnMenuItemTriggered()
{
    if (auto* item = qobject_cast<RingMenuItem*>(sender()))
        MenuItemTriggeredEventHandler(item);
}

void RingMenu::MenuItemTriggeredEventHandler(RingMenuItem* item)
{
    RingMenuPrivate* d = d_func();
    RingMenu* menu = MenuOf(item);
    // Covers the item's own menu only. The item itself is left out, as its state is not changed
    // here.
    if (InExclusiveGroup(item->Action()) && item->Action()->isCheckable() && menu) {
        for (RingMenuItem* other : menu->Items()) {
            const QAction* action = other->Action();
            if (other != item && action && action->isCheckable() && InExclusiveGroup(action))
                other->UncheckMe();
        }
    }
    // A hover still waiting would run the same handler once more after the click, so the timer is
    // stopped and the work is done now.
    d->delayActivateTimer->stop();
    MenuItemHoveredEventHandler();
    if (menu) {
        RingMenu* sub = menu->RelationDict().value(item);
        // An item that opens a sub-menu is only a step on the way, so no MenuAction is sent for it
        // unless that sub-menu has DismissOnTrigger() set. A dummy clears the remembered item,
        // which leaves nothing for ExecuteLastClickedMenuItem to repeat.
        if (!sub || sub->DismissOnTrigger()) {
            RootMenu()->SetLastClickedMenuItem(item->IsDummy() ? nullptr : item);
            emit MenuAction();
        }
    }
    // Follows the unchecking above, since the icon is taken from whichever item is checked by now.
    RootMenu()->ChangeBaseIcon();
}

void RingMenu::ExecuteLastClickedMenuItem(QPoint pos)
{
    RingMenuPrivate* d = d_func();
    RingMenuItem* last = d->lastClickedMenuItem;
    if (!d->baseMenu || !last || !last->Enabled())
        return;
    // One disabled parent on the way up is enough to refuse, even if the item itself is enabled.
    for (RingMenu* menu = MenuOf(last); menu && menu->ParentMenuItem(); menu = MenuOf(menu->ParentMenuItem())) {
        if (!menu->ParentMenuItem()->Enabled())
            return;
    }
    last->OnMouseClicked(pos, true, true);
}

void RingMenu::OnKeyboardNavigation(int key)
{
    if (key != Qt::Key_Left && key != Qt::Key_Up && key != Qt::Key_Right && key != Qt::Key_Down)
        return;
    // The item under the mouse cursor is the current one, and moving on means moving the cursor.
    // With the cursor off the ring there is no current item and the keys do nothing.
    const QPoint cursor = QCursor::pos();
    RingMenuItem* current = nullptr;
    for (RingMenuItem* item : AllItems()) {
        if (item->Entered(cursor, false)) {
            current = item;
            break;
        }
    }
    RingMenu* menu = MenuOf(current);
    if (!menu)
        return;
    auto candidates = [](const RingMenu* m) {
        QList<RingMenuItem*> list;
        // Items that are still hidden cannot be reached, so a sub-menu has to be open before the
        // Up key can enter it.
        for (RingMenuItem* item : m->Items()) {
            if (!item->IsDummy() && item->Enabled() && !item->Hidden())
                list.append(item);
        }
        return list;
    };
    RingMenuItem* target = nullptr;
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
        const QList<RingMenuItem*> list = candidates(menu);
        const int index = list.indexOf(current);
        if (index >= 0) {
            const int step = key == Qt::Key_Right ? 1 : -1;
            // Wraps at both ends; the added size keeps the left side from going below zero. Of
            // five items, index 0 and step -1 give (0 - 1 + 5) % 5 = 4, and index 4 and step 1
            // give 10 % 5 = 0.
            target = list.at((index + step + list.size()) % list.size());
        }
    } else if (key == Qt::Key_Down) {
        // Down leads inwards to the item that opened this menu; at the top there is none and the
        // key has no effect.
        target = menu->ParentMenuItem();
    } else if (RingMenu* sub = menu->RelationDict().value(current)) {
        const QList<RingMenuItem*> list = candidates(sub);
        // Up enters the sub-menu at its middle: index 2 of five items, and also of four.
        if (!list.isEmpty())
            target = list.at(list.size() / 2);
    }
    if (!target)
        return;
    QCursor::setPos(target->mapToGlobal(target->GeomCenter().toPoint()));
    target->Entered(QCursor::pos(), false);
    update();
}

// ---------------------------------------------------------------------------
// Tooltips, popup and sub-control

void RingMenu::InitializeCustomTooltipTimers(QWidget* parent)
{
    RingMenuPrivate* d = d_func();
    // The two timers exist together or not at all, so testing one is enough, and a repeated call
    // changes nothing.
    if (d->customTooltipTimer)
        return;
    d->customTooltipTimer = new QTimer(parent);
    d->customTooltipTimer->setSingleShot(true);
    d->customTooltipTimer->setInterval(std::max(1, d->tooltipDelay - d->delayActivateTimerInterval));
    connect(d->customTooltipTimer, &QTimer::timeout, this, &RingMenu::OnCustomTooltipTimerTimeOut);
    // Limits how long a tooltip stays up; ShowTooltip starts it.
    d->tooltipShowUpTimer = new QTimer(parent);
    d->tooltipShowUpTimer->setSingleShot(true);
    d->tooltipShowUpTimer->setInterval(d->tooltipShowUpDuration);
    connect(d->tooltipShowUpTimer, &QTimer::timeout, this, &RingMenu::OnCustomTooltipShowUpTimerTimeOut);
}

namespace {

void DeleteTooltipTimers(RingMenuPrivate* d)
{
    delete d->customTooltipTimer;
    // The pointers must be reset: InitializeCustomTooltipTimers takes a non-null one as a sign
    // that the timers exist, and the other methods test them before use. Deleting null is allowed,
    // so calling this twice does no harm.
    d->customTooltipTimer = nullptr;
    delete d->tooltipShowUpTimer;
    d->tooltipShowUpTimer = nullptr;
}

} // namespace

void RingMenu::SetHideTooltips(bool hide)
{
    RingMenuPrivate* d = d_func();
    d->hideTooltips = hide;
    if (!hide && d->allowCustomTooltipEvent)
        InitializeCustomTooltipTimers(this);
    else
        DeleteTooltipTimers(d);
}

void RingMenu::SetAllowCustomTooltipEvent(bool allow)
{
    RingMenuPrivate* d = d_func();
    d->allowCustomTooltipEvent = allow;
    // Passes the flag to the items of sub-menus too, since event() asks the items and not the
    // menus.
    for (RingMenuItem* item : AllItems())
        item->SetAllowCustomTooltipEvent(allow);
    if (d->hideTooltips || !allow)
        DeleteTooltipTimers(d);
    else
        InitializeCustomTooltipTimers(this);
}

void RingMenu::SetTooltipParams(bool hideTooltips, bool allowCustomTooltipEvent, int tooltipDelayMs,
                                int showUpDurationMs)
{
    RingMenuPrivate* d = d_func();
    // The flags are applied first, so the timers already exist when their intervals are set below.
    // With tooltips hidden or custom events refused the two times are not stored, and the former
    // ones stay.
    SetHideTooltips(hideTooltips);
    if (hideTooltips)
        return;
    SetAllowCustomTooltipEvent(allowCustomTooltipEvent);
    if (!allowCustomTooltipEvent)
        return;
    d->tooltipDelay = tooltipDelayMs;
    if (d->customTooltipTimer)
        d->customTooltipTimer->setInterval(EffectiveTooltipDelay(d));
    d->tooltipShowUpDuration = showUpDurationMs;
    if (d->tooltipShowUpTimer)
        d->tooltipShowUpTimer->setInterval(showUpDurationMs);
}

RingMenuPopUp* RingMenu::MenuPopUp() const
{
    return d_func()->menuPopUp;
}
RingMenuPopUp* RingMenu::TooltipPopUp() const
{
    return d_func()->tooltipPopUp;
}

void RingMenu::OnCustomTooltipTimerTimeOut()
{
    // Takes the item hovered now; if the pointer has left the items since the timer was started,
    // nothing comes up.
    if (RingMenuItem* hovered = d_func()->hoveredItem)
        OnShowTooltip(hovered, QCursor::pos(), hovered->ShapePath());
}

void RingMenu::OnShowTooltip(QObject* sender, QPoint, QPainterPath)
{
    RingMenuPrivate* d = d_func();
    auto* item = qobject_cast<RingMenuItem*>(sender);
    if (isVisible() && item) {
        QWidget* tooltip = item->Tooltip();
        // A tooltip widget without a layout counts as empty. UpdateTooltip goes out before the
        // popup is shown, so a directly connected slot can fill in the content first.
        if (tooltip && tooltip->layout()) {
            emit UpdateTooltip(item, tooltip);
            ShowTooltip(item);
        } else {
            OnHideTooltip();
        }
    } else if (Visible(d->tooltipPopUp)) {
        HideTooltip();
    }
}

void RingMenu::ShowTooltip(RingMenuItem* item)
{
    RingMenuPrivate* d = d_func();
    if (d->hideTooltips || !item)
        return;
    // An open sub-control is counted into both outlines handed to the popup, the item's and the
    // whole menu's, so that it is treated as part of the menu when the tooltip is placed.
    QPainterPath extra;
    if (d->menuSubControl && d->menuSubControl->isVisible())
        extra.addRect(QRectF(d->menuSubControl->geometry()));
    const QPointF origin(mapToGlobal(QPoint(0, 0)));
    QPainterPath owner = item->ShapePath().translated(origin);
    owner.addPath(extra);
    QPainterPath menuPath = ShapePath().translated(origin);
    menuPath.addPath(extra);
    if (!d->tooltipPopUp)
        return;
    if (QWidget* tooltip = item->Tooltip()) {
        d->tooltipPopUp->SetActiveWidget(*tooltip);
        d->tooltipPopUp->Show(item, owner.boundingRect().center().toPoint(), owner, menuPath, tooltip,
                              item->PreferredTooltipArrowPosition(), item->TooltipOffset());
        if (d->allowCustomTooltipEvent && d->tooltipShowUpTimer)
            d->tooltipShowUpTimer->start();
    } else if (Visible(d->tooltipPopUp)) {
        HideTooltip();
    }
}

void RingMenu::OnCustomTooltipShowUpTimerTimeOut()
{
    if (Visible(d_func()->tooltipPopUp))
        HideTooltip();
}

void RingMenu::HideTooltip()
{
    RingMenuPrivate* d = d_func();
    if (d->hideTooltips)
        return;
    // The timers are stopped as well as the popup closed; a wait still running would bring the
    // tooltip up right after it was hidden.
    if (d->allowCustomTooltipEvent) {
        if (d->tooltipShowUpTimer)
            d->tooltipShowUpTimer->stop();
        if (d->customTooltipTimer)
            d->customTooltipTimer->stop();
    }
    ClosePopup(d->tooltipPopUp);
}

void RingMenu::OnHideTooltip()
{
    // Milder than HideTooltip(): a tooltip that is still waiting for its timer is left to come up.
    if (Visible(d_func()->tooltipPopUp))
        HideTooltip();
}

void RingMenu::OnTooltipUpdated() {}

bool RingMenu::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    RingMenuPrivate* d = d_func();
    // Reporting the event as handled without ignoring it also keeps a parent widget from showing a
    // tooltip of its own here.
    if (d->hideTooltips)
        return true;
    const QPoint cursor = QCursor::pos();
    for (RingMenuItem* item : AllItems()) {
        // With custom tooltip events the menu's own timers bring up the tooltips, so Qt's event is
        // swallowed. AddMenuItem gives all items of a menu the same flag, so the first one can
        // answer.
        if (item->AllowCustomTooltipEvent())
            return true;
        if (!item->Hidden() && item->Entered(cursor, false)) {
            OnShowTooltip(item, cursor, item->ShapePath());
            setFocus();
            return true;
        }
    }
    if (Visible(d->tooltipPopUp))
        HideTooltip();
    // Nothing under the cursor: an ignored tooltip event is offered to the parent widget by Qt.
    event->ignore();
    return true;
}

void RingMenu::ShowMenuPopup(QWidget* popup)
{
    RingMenuPrivate* d = d_func();
    RingMenuItem* hovered = d->hoveredItem;
    // The popup is placed at the hovered item, not at the owner of the widget passed in, so
    // without a hovered item there is no place to show it.
    if (!popup || !hovered || !d->menuPopUp)
        return;
    const QPointF origin(mapToGlobal(QPoint(0, 0)));
    const QPainterPath owner = hovered->ShapePath().translated(origin);
    const QPainterPath menuPath = ShapePath().translated(origin);
    d->menuPopUp->SetActiveWidget(*popup);
    // The same signal serves popups and tooltips; a slot can tell them apart by the widget it is
    // given.
    emit UpdateTooltip(hovered, popup);
    d->menuPopUp->Show(hovered, owner.boundingRect().center().toPoint(), owner, menuPath, popup,
                       hovered->PreferredPopupArrowPosition(), QPoint(0, 0));
}

void RingMenu::OnPopupHidden()
{
    PopUpWidgetHiddenHandler();
}
void RingMenu::PopUpWidgetHiddenHandler() {}

void RingMenu::ShowSubControl(RingMenuItem* item)
{
    RingMenuSubControl* control = d_func()->menuSubControl;
    if (!control || !item)
        return;
    QWidget* widget = item->SubControl();
    const QAction* action = item->Action();
    // A radio item offers its sub-control only once it is checked. Other checkable items and plain
    // ones show it as soon as they are hovered.
    if (!widget || (action && action->isCheckable() && !action->isChecked() && item->IsRadioCheck())) {
        control->hide();
        return;
    }
    control->SetActiveWidget(*widget);
    // The shape's centre is in the item's coordinates, so the item has to map it to the screen.
    const QPoint p = item->mapToGlobal(item->ShapePath().boundingRect().center().toPoint());
    control->ShowMe(p, item->SubControlRefPoint(), item->SubControlOffset());
}

void RingMenu::HideSubControl(bool force)
{
    if (RingMenuSubControl* control = d_func()->menuSubControl)
        control->HideMe(force);
}

void RingMenu::OnOpenSubControl(RingMenuItem* item)
{
    ShowSubControl(item);
}

} // namespace Kvl::UiToolkit
