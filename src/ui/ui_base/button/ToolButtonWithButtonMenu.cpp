#include <common_res/Styles.h>
#include <ui_base/button/ToolButtonWithButtonMenu.h>
#include <ui_base/button/ToolButtonWithButtonMenuPrivate.h>
#include <ui_base/button/ToolButtonWithWidgetMenu.h>
#include <ui_base/toolbar/ToolBar.h>
#include <ui_base/tooltip/TooltipObject.h>
#include <ui_base/window/WidgetPosCalculator.h>

#include <QAction>
#include <QPainter>
#include <QStyleOptionToolButton>
#include <QStylePainter>

#include <array>

namespace Kvl::UiBase {

namespace {

// The side the corner arrow points to while the menu is open: back towards
// the button.
int reversedDirection(int direction)
{
    switch (direction) {
    case eDirectionLeft: return eDirectionRight;
    case eDirectionAbove: return eDirectionBelow;
    case eDirectionRight: return eDirectionLeft;
    case eDirectionBelow: return eDirectionAbove;
    case eDirectionNone: return eDirectionBelow;
    default: return direction;
    }
}

std::array<QPoint, 3> arrowPoints(int direction, int right, int bottom)
{
    const int r = right;
    const int b = bottom;
    switch (direction) {
    case eDirectionLeft: return {QPoint(r - 3, b - 2), QPoint(r - 3, b - 7), QPoint(r - 6, b - 4)};
    case eDirectionAbove: return {QPoint(r - 8, b - 2), QPoint(r - 3, b - 2), QPoint(r - 5, b - 5)};
    case eDirectionRight: return {QPoint(r - 6, b - 2), QPoint(r - 6, b - 7), QPoint(r - 3, b - 4)};
    case eDirectionBelow:
    case eDirectionNone: return {QPoint(r - 8, b - 5), QPoint(r - 3, b - 5), QPoint(r - 5, b - 2)};
    default: return {QPoint(), QPoint(), QPoint()};
    }
}

} // namespace

ToolButtonWithButtonMenuPrivate::ToolButtonWithButtonMenuPrivate()
    : arrowColour(Resource::Styles::Instance().ColorToolButtonArrow())
{}

ToolButtonWithButtonMenuPrivate::~ToolButtonWithButtonMenuPrivate() = default;

ToolButtonWithButtonMenuPrivate* ToolButtonWithButtonMenu::d_func() const
{
    return static_cast<ToolButtonWithButtonMenuPrivate*>(d_ptr);
}

void ToolButtonWithButtonMenuPrivate::Reset()
{
    ToolButtonWithMenuPrivate::Reset();
    arrowColour = Resource::Styles::Instance().ColorToolButtonArrow();
    extendModeEnabled = false;
    inExtendMode = false;
    clearSelectionOnHide = false;
}

ToolButtonWithButtonMenu::ToolButtonWithButtonMenu(const QIcon& icon, ToolBar* toolbar, ToolBar* menu,
                                                   const QString& text, QWidget* parent)
    : ToolButtonWithButtonMenu(*new ToolButtonWithButtonMenuPrivate, icon, toolbar, menu, text, parent)
{}

ToolButtonWithButtonMenu::ToolButtonWithButtonMenu(ToolButtonWithButtonMenuPrivate& d, const QIcon& icon,
                                                   ToolBar* toolbar, ToolBar* menu, const QString& text,
                                                   QWidget* parent)
    : ToolButtonWithMenu(d, icon, toolbar, text, parent)
{
    SetMenu(menu);
    // Connected before the toolbar connects its own handler, which hides the
    // open panels: this one sees them as the person saw them.
    connect(this, &ToolButton::ToolButtonClicked, this, [this]() {
        auto* extended = qobject_cast<ToolButtonWithWidgetMenu*>(d_func()->extendedButton.data());
        QWidget* panel = extended == nullptr                 ? nullptr
                         : extended->GetContent() != nullptr ? extended->GetContent()
                                                             : extended->ToolButtonWithMenu::GetMenu();
        d_func()->panelShownAtClick = panel != nullptr && panel->isVisible();
    });
}

ToolButtonWithButtonMenu::~ToolButtonWithButtonMenu() = default;

void ToolButtonWithButtonMenu::Initialize() {}

void ToolButtonWithButtonMenu::SetMenu(ToolBar* menu)
{
    if (!menu || menu == d_func()->menu)
        return;
    delete d_func()->menu.data();
    SetMenuWidget(menu);
    menu->SetEnableAutoPosition(false);
    menu->SetParentButton(this);
    for (ToolButton* button : menu->GetButtons()) {
        auto* withMenu = qobject_cast<ToolButtonWithMenu*>(button);
        if (withMenu && d_func()->toolbar) {
            connect(withMenu, &ToolButtonWithMenu::ButtonMenuVisibilityChange, d_func()->toolbar,
                    &ToolBar::ButtonMenuVisibilityChange, Qt::UniqueConnection);
        }
        QAction* action = ActionOf(button);
        if (!action)
            continue;
        if (action->isCheckable()) {
            connect(action, &QAction::toggled, this, &ToolButtonWithMenu::OnActionTriggered, Qt::UniqueConnection);
        } else {
            connect(action, &QAction::triggered, this, &ToolButtonWithMenu::OnActionTriggered, Qt::UniqueConnection);
        }
    }
    if (icon().isNull()) {
        QAction* first = GetFirstSubMenuAction(true);
        if (!first)
            first = GetFirstSubMenuAction(false);
        if (first)
            setIcon(first->icon());
        d_func()->iconOverridden = false;
        IconState(Hovered());
    }
    menu->hide();
    ApplyBaseToolBarParamsToButtonMenu();
}

ToolBar* ToolButtonWithButtonMenu::GetMenu() const
{
    return qobject_cast<ToolBar*>(d_func()->menu.data());
}

void ToolButtonWithButtonMenu::SetMenuParameters(EDirection direction, int baseOffset, EWidgetsAlign alignment,
                                                 const QPoint& additionalOffset)
{
    if (d_func()->posCalculator) {
        SetPosParameters(*d_func()->posCalculator, direction, baseOffset, alignment, additionalOffset);
    }
    RebuildArrow();
    update();
}

void ToolButtonWithButtonMenu::SetClearSelectionOnHide(bool clear)
{
    d_func()->clearSelectionOnHide = clear;
}

bool ToolButtonWithButtonMenu::IsInExtendMode() const
{
    return d_func()->inExtendMode;
}

bool ToolButtonWithButtonMenu::IsExtendModeEnabled() const
{
    return d_func()->extendModeEnabled;
}

ToolButton* ToolButtonWithButtonMenu::ExtendedButton() const
{
    return d_func()->extendedButton;
}

QPainterPath ToolButtonWithButtonMenu::ArrowPath() const
{
    return d_func()->arrowPath;
}

QAction* ToolButtonWithButtonMenu::GetFirstSubMenuAction(bool checkedOnly) const
{
    ToolBar* menu = GetMenu();
    if (!menu)
        return nullptr;
    for (ToolButton* button : menu->GetButtons()) {
        QAction* action = ActionOf(button);
        if (action && (!checkedOnly || action->isChecked()))
            return action;
    }
    return nullptr;
}

void ToolButtonWithButtonMenu::ApplyBaseToolBarParamsToButtonMenu()
{
    ToolBar* menu = GetMenu();
    ToolBar* own = d_func()->toolbar;
    if (!menu || !own)
        return;
    menu->SetButtonSpacing(own->GetButtonSpacing());
    menu->SetMainContentMargins(own->GetMainContentMargins());
    menu->SetButtonGroupSpacing(own->GetButtonGroupSpacing());
    menu->SetGroupContentMargins(own->GetGroupContentMargins());
    menu->SetButtonSize(own->ButtonSize());
    menu->AdjustToolBarSize(false);
}

// A click while extended closes the extended panel. When that panel was
// closed some other way (Escape, its own close button, a click elsewhere),
// the click ends the extend mode and opens the row, as a first click does.
void ToolButtonWithButtonMenu::ClickedHandler()
{
    if (d_func()->inExtendMode) {
        const bool panelShown = d_func()->panelShownAtClick;
        OnExitExtendMode();
        if (panelShown)
            return;
    }
    if (!d_func()->menu)
        return;
    if (IsMenuShowing())
        HideMenu();
    else
        ShowMenu();
    update();
}

QPoint ToolButtonWithButtonMenu::GetMenuPosition()
{
    QWidget* menu = d_func()->menu;
    WidgetPosCalculator* calculator = d_func()->posCalculator;
    if (!menu || !calculator)
        return QPoint();
    menu->adjustSize();
    calculator->SetWidget(menu);
    calculator->SetRefWidget(this);
    QPoint position;
    if (!calculator->GetPosition(position, menu->rect(), false, QPoint(0, 0)))
        return QPoint(0, 0);
    return position;
}

void ToolButtonWithButtonMenu::ShowMenu()
{
    if (ToolBar* menu = GetMenu())
        menu->AdjustToolBarSize(false);
    ToolButtonWithMenu::ShowMenu();
    RebuildArrow();
    update();
}

void ToolButtonWithButtonMenu::HideMenu()
{
    RememberOpenMenu();
    if (d_func()->inExtendMode && !d_func()->saveMenuState)
        OnExitExtendMode();
    ToolButtonWithMenu::HideMenu();
    RebuildArrow();
    update();
}

bool ToolButtonWithButtonMenu::AnySubActionChecked() const
{
    ToolBar* menu = GetMenu();
    if (!menu)
        return false;
    for (ToolButton* button : menu->GetButtons()) {
        QAction* action = ActionOf(button);
        if (action && action->isChecked())
            return true;
    }
    return false;
}

void ToolButtonWithButtonMenu::RestoreBaseIcon()
{
    setIcon(d_func()->baseIcon);
    d_func()->iconOverridden = false;
    IconState(Hovered());
}

void ToolButtonWithButtonMenu::HideMenuEx()
{
    if (!d_func()->menu)
        return;
    if (d_func()->clearSelectionOnHide) {
        if (ToolBar* menu = GetMenu()) {
            for (ToolButton* button : menu->GetButtons()) {
                QAction* action = ActionOf(button);
                if (action && action->isCheckable())
                    action->setChecked(false);
            }
        }
        emit ButtonMenuCleared();
        RestoreBaseIcon();
    }
    if (isCheckable() && !d_func()->inExtendMode)
        setChecked(AnySubActionChecked());
}

void ToolButtonWithButtonMenu::ActionTriggeredHandler(QAction* action)
{
    if (!d_func()->extendModeEnabled && action) {
        ToolBar* menu = GetMenu();
        bool found = false;
        if (menu) {
            for (ToolButton* button : menu->GetButtons()) {
                if (button->isCheckable() && button->isChecked()) {
                    found = true;
                    break;
                }
            }
        }
        if (menu && !found) {
            setIcon(d_func()->baseIcon);
        } else if (!isCheckable()) {
            setIcon(d_func()->baseIcon);
        } else if (action->isCheckable()) {
            setIcon(action->icon());
        }
        d_func()->iconOverridden = true;
        if (isCheckable())
            setChecked(found);
    }
    ToolButtonWithMenu::ActionTriggeredHandler(action);
}

bool ToolButtonWithButtonMenu::IsActionAssociated(QAction* action)
{
    ToolBar* menu = GetMenu();
    if (!menu || !action)
        return false;
    for (ToolButton* button : menu->GetButtons()) {
        if (ActionOf(button) == action)
            return true;
    }
    return false;
}

void ToolButtonWithButtonMenu::EnableActions()
{
    if (!d_func()->menu)
        return;
    bool enabled = isEnabled();
    bool anyEnabled = false;
    if (ToolBar* menu = GetMenu()) {
        for (ToolButton* button : menu->GetButtons()) {
            QAction* action = ActionOf(button);
            if (!action)
                continue;
            const auto found = d_func()->callbackHandlers.constFind(action);
            if (found != d_func()->callbackHandlers.constEnd()) {
                enabled = true;
                for (IToolButtonCallbackHandler* handler : found.value()) {
                    enabled = handler->IsActionEnabled(action);
                    if (!enabled)
                        break;
                }
                action->setEnabled(enabled);
            }
            anyEnabled = anyEnabled || enabled;
        }
    }
    setEnabled(anyEnabled);
}

void ToolButtonWithButtonMenu::SetExtendMode(bool enable)
{
    ToolBar* menu = GetMenu();
    if (!menu) {
        d_func()->extendModeEnabled = false;
        return;
    }
    d_func()->extendModeEnabled = enable;
    for (ToolButton* button : menu->GetButtons()) {
        auto* sub = qobject_cast<ToolButtonWithWidgetMenu*>(button);
        if (!sub)
            continue;
        if (enable) {
            // Also for a sub-button already controlled by this button: turning
            // extend mode off (as adding the group again does) removed the
            // request connection and the watching, but kept the controller.
            sub->SetExtendController(this);
            connect(sub, &ToolButtonWithWidgetMenu::RequestShowMenu, sub, &ToolButtonWithWidgetMenu::OnRequestShowMenu,
                    Qt::UniqueConnection);
            if (QWidget* subMenu = sub->ToolButtonWithMenu::GetMenu())
                subMenu->installEventFilter(this);
        } else if (sub->ExtendController()) {
            disconnect(sub, &ToolButtonWithWidgetMenu::RequestShowMenu, sub,
                       &ToolButtonWithWidgetMenu::OnRequestShowMenu);
            if (QWidget* subMenu = sub->ToolButtonWithMenu::GetMenu())
                subMenu->removeEventFilter(this);
        }
    }
}

void ToolButtonWithButtonMenu::OnEnterExtendMode(ToolButton* button)
{
    if (!button)
        return;
    d_func()->inExtendMode = true;
    d_func()->extendedButton = button;
    if (d_func()->menu)
        d_func()->menu->hide();
    d_func()->savedIcon = icon();
    setIcon(button->icon());
    d_func()->reportMenuHide = false;
    if (isCheckable())
        setChecked(true);
    if (d_func()->tooltipObject)
        d_func()->tooltipObject->SetEnableTooltip(false);
}

void ToolButtonWithButtonMenu::OnExitExtendMode()
{
    if (!d_func()->reportMenuHide) {
        if (ToolBar* own = d_func()->toolbar) {
            for (ToolButton* button : own->GetButtons()) {
                if (ToolButtonPrivate* state = PrivateOf(button))
                    state->locked = false;
            }
        }
        setIcon(d_func()->savedIcon);
        d_func()->reportMenuHide = true;
        IconState(Hovered());
        if (d_func()->tooltipObject)
            d_func()->tooltipObject->SetEnableTooltip(true);
        if (ToolBar* menu = GetMenu()) {
            for (ToolButton* button : menu->GetButtons()) {
                if (TooltipObject* tooltip = button->GetTooltipObject())
                    tooltip->SetEnableTooltip(true);
            }
        }
        if (ToolButton* extended = d_func()->extendedButton) {
            d_func()->extendedButton = nullptr;
            if (auto* widgetMenuButton = qobject_cast<ToolButtonWithWidgetMenu*>(extended))
                widgetMenuButton->CloseMenu();
        }
        d_func()->saveMenuState = false;
        d_func()->savedMenuOwner = nullptr;
    }
    if (isCheckable())
        setChecked(false);
    RebuildArrow();
    d_func()->inExtendMode = false;
    update();
}

void ToolButtonWithButtonMenu::RebuildArrow()
{
    const QRect r = rect();
    int direction = d_func()->posCalculator ? d_func()->posCalculator->Direction() : eDirectionNone;
    if (IsMenuShowing())
        direction = reversedDirection(direction);
    const std::array<QPoint, 3> points = arrowPoints(direction, r.right(), r.bottom());
    QPainterPath path;
    path.moveTo(points[0]);
    path.lineTo(points[1]);
    path.lineTo(points[2]);
    path.closeSubpath();
    d_func()->arrowPath = path;
}

void ToolButtonWithButtonMenu::enterEvent(QEvent* event)
{
    if (!d_func()->inExtendMode)
        ToolButtonWithMenu::enterEvent(event);
}

void ToolButtonWithButtonMenu::leaveEvent(QEvent* event)
{
    if (!d_func()->inExtendMode)
        ToolButtonWithMenu::leaveEvent(event);
}

void ToolButtonWithButtonMenu::mouseMoveEvent(QMouseEvent* event)
{
    if (!d_func()->inExtendMode)
        ToolButtonWithMenu::mouseMoveEvent(event);
}

void ToolButtonWithButtonMenu::paintEvent(QPaintEvent* /*event*/)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
    if (d_func()->locked)
        return;
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.fillPath(d_func()->arrowPath, QBrush(d_func()->arrowColour, Qt::SolidPattern));
}

void ToolButtonWithButtonMenu::resizeEvent(QResizeEvent* event)
{
    RebuildArrow();
    ToolButtonWithMenu::resizeEvent(event);
}

} // namespace Kvl::UiBase
