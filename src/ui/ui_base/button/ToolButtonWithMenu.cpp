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

void ToolButtonWithMenuPrivate::Reset()
{
    ToolButtonPrivate::Reset();
    noHideMenuOnClick = false;
    reportMenuHide = true;
    saveMenuState = true;
}

ToolButtonWithMenu::ToolButtonWithMenu(QAction* action, ToolBar* toolbar, QWidget* parent)
    : ToolButtonWithMenu(*new ToolButtonWithMenuPrivate, action, toolbar, parent)
{
}

ToolButtonWithMenu::ToolButtonWithMenu(ToolButtonWithMenuPrivate& d, QAction* action,
                                       ToolBar* toolbar, QWidget* parent)
    : ToolButton(d, action, toolbar, parent)
    , d_menu(d)
{
    Initialize();
}

ToolButtonWithMenu::ToolButtonWithMenu(const QIcon& icon, ToolBar* toolbar, const QString& text,
                                       QWidget* parent)
    : ToolButtonWithMenu(*new ToolButtonWithMenuPrivate, icon, toolbar, text, parent)
{
}

ToolButtonWithMenu::ToolButtonWithMenu(ToolButtonWithMenuPrivate& d, const QIcon& icon,
                                       ToolBar* toolbar, const QString& text, QWidget* parent)
    : ToolButton(d, parent)
    , d_menu(d)
{
    Initialize(icon, toolbar, text);
}

ToolButtonWithMenu::~ToolButtonWithMenu() = default;

void ToolButtonWithMenu::Initialize()
{
    InitializePosCalculator();
    if (d_menu.toolbar) {
        connect(this, &ToolButtonWithMenu::ButtonMenuVisibilityChange, d_menu.toolbar,
                &ToolBar::ButtonMenuVisibilityChange);
    }
}

void ToolButtonWithMenu::Initialize(const QIcon& icon, ToolBar* toolbar, const QString& text)
{
    InitializePosCalculator();
    d_menu.toolbar = toolbar;
    if (toolbar) {
        connect(this, &ToolButtonWithMenu::ButtonMenuVisibilityChange, toolbar,
                &ToolBar::ButtonMenuVisibilityChange);
    }
    d_menu.tooltipText = text;
    InitializeTooltipObject();
    d_menu.baseIcon = icon;
    setIcon(icon);
    setCheckable(false);
    setChecked(false);
}

void ToolButtonWithMenu::InitializePosCalculator()
{
    delete d_menu.posCalculator;
    d_menu.posCalculator = new WidgetPosCalculator(this);
    d_menu.posCalculator->SetRefWidget(this);
    d_menu.posCalculator->SetAlignment(eWidgetsAlignCenter);
    d_menu.posCalculator->SetBaseOffset(0);
}

void ToolButtonWithMenu::ShowMenu()
{
    QWidget* menu = d_menu.menu;
    if (!menu)
        return;
    if (isCheckable())
        setChecked(true);
    menu->move(GetMenuPosition());
    const bool wasVisible = menu->isVisible();
    menu->show();
    if (d_menu.tooltipObject)
        d_menu.tooltipObject->SetEnableTooltip(false);
    if (!wasVisible)
        emit ButtonMenuVisibilityChange(this, true);
    d_menu.saveMenuState = false;
    d_menu.savedMenuOwner = nullptr;
}

void ToolButtonWithMenu::HideMenu()
{
    if (!d_menu.menu)
        return;
    HideMenuEx();
    // HideMenuEx may run toggle handlers that drop the menu.
    QWidget* menu = d_menu.menu;
    if (!menu)
        return;
    const bool wasVisible = menu->isVisible();
    menu->hide();
    if (d_menu.tooltipObject)
        d_menu.tooltipObject->SetEnableTooltip(true);
    if (wasVisible)
        emit ButtonMenuVisibilityChange(this, false);
    if (!d_menu.saveMenuState)
        d_menu.savedMenuOwner = nullptr;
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

void ToolButtonWithMenu::RememberOpenMenu()
{
    if (d_menu.saveMenuState && d_menu.menu && d_menu.menu->isVisible())
        d_menu.savedMenuOwner = this;
}

void ToolButtonWithMenu::SetMenuWidget(QWidget* menu)
{
    d_menu.menu = menu;
}

void ToolButtonWithMenu::RecalcMenuPosAndMove()
{
    if (d_menu.menu)
        d_menu.menu->move(GetMenuPosition());
}

bool ToolButtonWithMenu::IsMenuShowing() const
{
    return d_menu.menu && d_menu.menu->isVisible();
}

WidgetPosCalculator* ToolButtonWithMenu::GetPosCalculator() const
{
    return d_menu.posCalculator;
}

QWidget* ToolButtonWithMenu::GetMenu() const
{
    return d_menu.menu;
}

void ToolButtonWithMenu::SetNoHideMenuOnClick(bool noHide)
{
    d_menu.noHideMenuOnClick = noHide;
}

bool ToolButtonWithMenu::NoHideMenuOnClick() const
{
    return d_menu.noHideMenuOnClick;
}

void ToolButtonWithMenu::SetSaveMenuState(bool save)
{
    d_menu.saveMenuState = save;
}

bool ToolButtonWithMenu::SaveMenuState() const
{
    return d_menu.saveMenuState;
}

void ToolButtonWithMenu::SetSavedMenuOwner(ToolButtonWithMenu* owner)
{
    d_menu.savedMenuOwner = owner;
}

ToolButtonWithMenu* ToolButtonWithMenu::SavedMenuOwner() const
{
    return d_menu.savedMenuOwner;
}

bool ToolButtonWithMenu::IsSubMenuButton(ToolButton* button) const
{
    auto* toolbar = qobject_cast<ToolBar*>(d_menu.menu.data());
    return toolbar && button && toolbar->GetButtons().contains(button);
}

void ToolButtonWithMenu::SetMenuPosParameters(EDirection direction, int baseOffset,
                                              EWidgetsAlign alignment,
                                              const QPoint& additionalOffset)
{
    if (d_menu.posCalculator)
        SetPosParameters(*d_menu.posCalculator, direction, baseOffset, alignment, additionalOffset);
}

bool ToolButtonWithMenu::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Hide && d_menu.reportMenuHide) {
        if (d_menu.tooltipObject)
            d_menu.tooltipObject->SetEnableTooltip(true);
        emit ButtonMenuVisibilityChange(this, false);
    }
    ToolButton::eventFilter(watched, event);
    return false;
}

void ToolButtonWithMenu::OnCloseMenu(QWidget* menu, bool checked)
{
    if (menu && menu->isVisible())
        OnClicked(checked);
}

void ToolButtonWithMenu::OnActionTriggered(bool /*checked*/)
{
    if (auto* action = qobject_cast<QAction*>(sender()))
        ActionTriggeredHandler(action);
}

void ToolButtonWithMenu::moveEvent(QMoveEvent* event)
{
    QWidget* menu = d_menu.menu;
    if (menu && menu->isVisible())
        menu->move(menu->pos() + event->pos() - event->oldPos());
    ToolButton::moveEvent(event);
}

} // namespace Kvl::UiBase
