/*
 * Opens and closes a button's popup and keeps the check mark, the tooltip and the
 * ButtonMenuVisibilityChange signal in step with it. Subclasses supply the click reaction and the
 * popup's position; ShowMenu asks for that position, moves the popup and then shows it, while
 * HideMenu runs the HideMenuEx hook before hiding. saveMenuState and savedMenuOwner carry a
 * request across a hide: RememberOpenMenu records an open menu's owner, and the next ShowMenu
 * clears both.
 */
#include <ui_base/button/AccessibleName.h>
#include <ui_base/button/ToolButtonWithMenu.h>
#include <ui_base/button/ToolButtonWithMenuPrivate.h>
#include <ui_base/toolbar/ToolBar.h>
#include <ui_base/tooltip/TooltipObject.h>
#include <ui_base/window/WidgetPosCalculator.h>

#include <QAction>
#include <QEvent>
#include <QMoveEvent>

namespace Kvl::UiBase {

ToolButtonWithMenuPrivate::~ToolButtonWithMenuPrivate() = default;

ToolButtonWithMenuPrivate* ToolButtonWithMenu::d_func() const
{
    return static_cast<ToolButtonWithMenuPrivate*>(d_ptr);
}

void ToolButtonWithMenuPrivate::Reset()
{
    ToolButtonPrivate::Reset();
    noHideMenuOnClick = false;
    reportMenuHide = true;
    saveMenuState = true;
}

ToolButtonWithMenu::ToolButtonWithMenu(QAction* action, ToolBar* toolbar, QWidget* parent)
    : ToolButtonWithMenu(*new ToolButtonWithMenuPrivate, action, toolbar, parent)
{}

ToolButtonWithMenu::ToolButtonWithMenu(ToolButtonWithMenuPrivate& d, QAction* action, ToolBar* toolbar, QWidget* parent)
    : ToolButton(d, action, toolbar, parent)
{
    Initialize();
}

ToolButtonWithMenu::ToolButtonWithMenu(const QIcon& icon, ToolBar* toolbar, const QString& text, QWidget* parent)
    : ToolButtonWithMenu(*new ToolButtonWithMenuPrivate, icon, toolbar, text, parent)
{}

ToolButtonWithMenu::ToolButtonWithMenu(ToolButtonWithMenuPrivate& d, const QIcon& icon, ToolBar* toolbar,
                                       const QString& text, QWidget* parent)
    : ToolButton(d, parent)
{
    Initialize(icon, toolbar, text);
}

ToolButtonWithMenu::~ToolButtonWithMenu() = default;

void ToolButtonWithMenu::Initialize()
{
    InitializePosCalculator();
    if (d_func()->toolbar) {
        connect(this, &ToolButtonWithMenu::ButtonMenuVisibilityChange, d_func()->toolbar,
                &ToolBar::ButtonMenuVisibilityChange);
    }
}

// Unlike in the action form, the base constructor got no toolbar or icon, so both are stored here.
// The button ends up uncheckable, so ShowMenu and HideMenuEx leave its check mark alone.
void ToolButtonWithMenu::Initialize(const QIcon& icon, ToolBar* toolbar, const QString& text)
{
    InitializePosCalculator();
    d_func()->toolbar = toolbar;
    if (toolbar) {
        connect(this, &ToolButtonWithMenu::ButtonMenuVisibilityChange, toolbar, &ToolBar::ButtonMenuVisibilityChange);
    }
    d_func()->tooltipText = text;
    setAccessibleName(AccessibleNameFor(QString(), text));
    InitializeTooltipObject();
    d_func()->baseIcon = icon;
    setIcon(icon);
    setCheckable(false);
    setChecked(false);
}

// Can run again: the old calculator is deleted first, and deleting null does nothing. Placement
// set earlier through SetMenuPosParameters is lost with it.
void ToolButtonWithMenu::InitializePosCalculator()
{
    delete d_func()->posCalculator;
    d_func()->posCalculator = new WidgetPosCalculator(this);
    d_func()->posCalculator->SetRefWidget(this);
    d_func()->posCalculator->SetAlignment(eWidgetsAlignCenter);
    d_func()->posCalculator->SetBaseOffset(0);
}

void ToolButtonWithMenu::ShowMenu()
{
    QWidget* menu = d_func()->menu;
    if (!menu)
        return;
    if (isCheckable())
        setChecked(true);
    menu->move(GetMenuPosition());
    // Read before show(), so that calling this for an open menu only moves it again and sends no
    // second signal.
    const bool wasVisible = menu->isVisible();
    menu->show();
    if (d_func()->tooltipObject)
        d_func()->tooltipObject->SetEnableTooltip(false);
    if (!wasVisible)
        emit ButtonMenuVisibilityChange(this, true);
    // Opening uses up a pending request to remember the menu: a later hide records no owner until
    // saveMenuState is set again.
    d_func()->saveMenuState = false;
    d_func()->savedMenuOwner = nullptr;
}

void ToolButtonWithMenu::HideMenu()
{
    if (!d_func()->menu)
        return;
    HideMenuEx();
    // HideMenuEx may run toggle handlers that drop the menu.
    QWidget* menu = d_func()->menu;
    if (!menu)
        return;
    const bool wasVisible = menu->isVisible();
    menu->hide();
    if (d_func()->tooltipObject)
        d_func()->tooltipObject->SetEnableTooltip(true);
    if (wasVisible)
        emit ButtonMenuVisibilityChange(this, false);
    // An owner recorded by RememberOpenMenu survives this hide only while saveMenuState is true;
    // otherwise it is dropped.
    if (!d_func()->saveMenuState)
        d_func()->savedMenuOwner = nullptr;
}

void ToolButtonWithMenu::HideMenuEx()
{
    if (isCheckable() && isChecked())
        setChecked(false);
}

void ToolButtonWithMenu::ActionTriggeredHandler(QAction* /*action*/)
{
    setDefaultAction(nullptr);
    setToolTip(QString());
    update();
}

// Has to run before the hide, since a menu that is no longer visible is not recorded.
void ToolButtonWithMenu::RememberOpenMenu()
{
    if (d_func()->saveMenuState && d_func()->menu && d_func()->menu->isVisible())
        d_func()->savedMenuOwner = this;
}

void ToolButtonWithMenu::SetMenuWidget(QWidget* menu)
{
    d_func()->menu = menu;
}

void ToolButtonWithMenu::RecalcMenuPosAndMove()
{
    if (d_func()->menu)
        d_func()->menu->move(GetMenuPosition());
}

bool ToolButtonWithMenu::IsMenuShowing() const
{
    return d_func()->menu && d_func()->menu->isVisible();
}

WidgetPosCalculator* ToolButtonWithMenu::GetPosCalculator() const
{
    return d_func()->posCalculator;
}

QWidget* ToolButtonWithMenu::GetMenu() const
{
    return d_func()->menu;
}

void ToolButtonWithMenu::SetNoHideMenuOnClick(bool noHide)
{
    d_func()->noHideMenuOnClick = noHide;
}

bool ToolButtonWithMenu::NoHideMenuOnClick() const
{
    return d_func()->noHideMenuOnClick;
}

void ToolButtonWithMenu::SetSaveMenuState(bool save)
{
    d_func()->saveMenuState = save;
}

bool ToolButtonWithMenu::SaveMenuState() const
{
    return d_func()->saveMenuState;
}

void ToolButtonWithMenu::SetSavedMenuOwner(ToolButtonWithMenu* owner)
{
    d_func()->savedMenuOwner = owner;
}

ToolButtonWithMenu* ToolButtonWithMenu::SavedMenuOwner() const
{
    return d_func()->savedMenuOwner;
}

// The cast gives null for no menu and for a popup that is not a toolbar, so both answer false.
bool ToolButtonWithMenu::IsSubMenuButton(ToolButton* button) const
{
    auto* toolbar = qobject_cast<ToolBar*>(d_func()->menu.data());
    return toolbar && button && toolbar->GetButtons().contains(button);
}

void ToolButtonWithMenu::SetMenuPosParameters(EDirection direction, int baseOffset, EWidgetsAlign alignment,
                                              const QPoint& additionalOffset)
{
    if (d_func()->posCalculator)
        SetPosParameters(*d_func()->posCalculator, direction, baseOffset, alignment, additionalOffset);
}

bool ToolButtonWithMenu::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Hide && d_func()->reportMenuHide) {
        if (d_func()->tooltipObject)
            d_func()->tooltipObject->SetEnableTooltip(true);
        emit ButtonMenuVisibilityChange(this, false);
    }
    // The base class still sees the event, but its answer is ignored so that the watched widget
    // gets the event too.
    ToolButton::eventFilter(watched, event);
    return false;
}

// The visibility test matters because a click can also open: ToolButtonWithWidgetMenu, for one,
// shows a hidden popup when clicked.
void ToolButtonWithMenu::OnCloseMenu(QWidget* menu, bool checked)
{
    if (menu && menu->isVisible())
        OnClicked(checked);
}

// Works only as a slot: sender() is null on a direct call, and a sender that is not a QAction is
// ignored.
void ToolButtonWithMenu::OnActionTriggered(bool /*checked*/)
{
    if (auto* action = qobject_cast<QAction*>(sender()))
        ActionTriggeredHandler(action);
}

void ToolButtonWithMenu::moveEvent(QMoveEvent* event)
{
    QWidget* menu = d_func()->menu;
    // Shifts the open popup by the button's own step instead of recalculating. A button going from
    // (10, 0) to (10, 30) takes a popup at (50, 40) to (50, 70).
    if (menu && menu->isVisible())
        menu->move(menu->pos() + event->pos() - event->oldPos());
    ToolButton::moveEvent(event);
}

} // namespace Kvl::UiBase
