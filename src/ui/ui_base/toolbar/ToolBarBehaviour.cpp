// Behaviour of a built toolbar: keeping its place at its edge, sliding in and
// out, keeping the menus of its buttons consistent, exclusive groups, locking
// and passing mouse events on to the base toolbar.

#include <ui_base/button/ToolButtonWithButtonMenu.h>
#include <ui_base/button/ToolButtonWithMenu.h>
#include <ui_base/button/ToolButtonWithWidgetMenu.h>
#include <ui_base/toolbar/ToolBar.h>
#include <ui_base/toolbar/ToolBarPrivate.h>
#include <ui_base/window/UiUtils.h>

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPointer>
#include <QPropertyAnimation>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace Kvl::UiBase {

namespace {

constexpr int kSlideDuration = 300;

} // namespace

// ---- auto-positioning -------------------------------------------------------------------

void ToolBar::SetEnableAutoPosition(bool enable)
{
    d_ptr->autoPosition = enable;
}

bool ToolBar::IsAutoPositionEnabled() const
{
    return d_ptr->autoPosition;
}

void ToolBar::SetCentered(bool centered)
{
    d_ptr->centred = centered;
    OnAutoPosition();
}

bool ToolBar::IsCentered() const
{
    return d_ptr->centred;
}

void ToolBar::SetOffset(const QPoint& offset)
{
    d_ptr->offset = offset;
    OnAutoPosition();
}

QPoint ToolBar::GetOffset() const
{
    return d_ptr->offset;
}

void ToolBar::SetAutoPositionInterval(int msec)
{
    d_ptr->autoPositionInterval = msec;
    if (d_ptr->autoPositionTimer)
        d_ptr->autoPositionTimer->setInterval(msec);
}

int ToolBar::GetAutoPositionInterval() const
{
    return d_ptr->autoPositionInterval;
}

void ToolBar::AutoPosition()
{
    if (d_ptr->autoPositionTimer)
        d_ptr->autoPositionTimer->start(d_ptr->autoPositionInterval);
}

void ToolBar::OnAutoPosition()
{
    const ToolBarPrivate& d = *d_ptr;
    QWidget* parent = parentWidget();
    if (!d.autoPosition || d.area == Qt::NoToolBarArea || d.area == Qt::AllToolBarAreas || !parent)
        return;
    const int pw = parent->width();
    const int ph = parent->height();
    const int w = width();
    const int h = height();
    const int cx = (pw - w) / 2;
    const int cy = (ph - h) / 2;
    const QPoint o = d.offset;
    QPoint target(0, 0);
    switch (d.area) {
    case Qt::LeftToolBarArea: target = QPoint(o.x(), d.centred ? cy : o.y()); break;
    case Qt::RightToolBarArea: target = QPoint(pw - w - o.x(), d.centred ? cy : o.y()); break;
    case Qt::TopToolBarArea: target = QPoint(d.centred ? cx : o.x(), o.y()); break;
    case Qt::BottomToolBarArea: target = QPoint(d.centred ? cx : o.x(), ph - h - o.y()); break;
    default: break;
    }
    move(target);
}

// ---- showing and hiding -------------------------------------------------------------------

void ToolBar::ShowMe()
{
    show();
    raise();
}

void ToolBar::HideMe(bool saveMenuState)
{
    d_ptr->saveMenuStateOnHide = saveMenuState;
    for (ToolButtonWithMenu* button : ButtonsWithMenu(true))
        button->HideMenu();
    hide();
}

QPoint ToolBar::GetAnimationTargetPos(bool show, bool start, QWidget* widget, ToolBar* toolbar, QPoint offset)
{
    if (!widget)
        return QPoint();
    QPoint pos = widget->pos();
    QWidget* parent = widget->parentWidget();
    if (!parent || !toolbar)
        return pos;
    const bool onScreen = (show && !start) || (!show && start);
    const int pw = parent->width();
    const int ph = parent->height();
    const int w = widget->width();
    const int h = widget->height();
    switch (toolbar->ToolBarArea()) {
    case Qt::LeftToolBarArea: pos.setX(onScreen ? offset.x() : -w); break;
    case Qt::RightToolBarArea: pos.setX(onScreen ? pw - w - offset.x() : pw); break;
    case Qt::TopToolBarArea: pos.setY(onScreen ? offset.y() : -h); break;
    case Qt::BottomToolBarArea: pos.setY(onScreen ? ph - h - offset.y() : ph); break;
    default: break;
    }
    return pos;
}

QPropertyAnimation* ToolBar::InitializePosAnimation(bool show, QWidget* widget, ToolBar* toolbar, QPoint offset,
                                                    QEasingCurve curve, int duration)
{
    if (!widget || !toolbar)
        return nullptr;
    auto* animation = new QPropertyAnimation(widget, "pos", widget);
    animation->setDuration(duration);
    animation->setEasingCurve(curve);
    animation->setStartValue(GetAnimationTargetPos(show, true, widget, toolbar, offset));
    animation->setEndValue(GetAnimationTargetPos(show, false, widget, toolbar, offset));
    if (show) {
        connect(animation, &QPropertyAnimation::finished, toolbar, &ToolBar::ShowAnimationFinished);
        connect(animation, &QPropertyAnimation::finished, toolbar, &ToolBar::OnShowAnimationDone);
    } else {
        connect(animation, &QPropertyAnimation::finished, toolbar, &ToolBar::HideAnimationFinished);
        connect(animation, &QPropertyAnimation::finished, toolbar, &ToolBar::OnHideAnimationDone);
    }
    return animation;
}

void ToolBar::ShowAnimated()
{
    QPropertyAnimation* animation =
        InitializePosAnimation(true, this, this, d_ptr->offset, QEasingCurve(QEasingCurve::OutExpo), kSlideDuration);
    if (!isVisible()) {
        move(animation->startValue().toPoint());
        show();
    }
    setEnabled(true);
    d_ptr->showMode = true;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void ToolBar::HideAnimated()
{
    HideAllButtonMenusExcept(false, nullptr);
    SetLocked(true);
    QPropertyAnimation* animation =
        InitializePosAnimation(false, this, this, d_ptr->offset, QEasingCurve(QEasingCurve::InExpo), kSlideDuration);
    d_ptr->showMode = false;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

bool ToolBar::InShowMode()
{
    if (d_ptr->showMode && !isVisible())
        d_ptr->showMode = false;
    return d_ptr->showMode;
}

void ToolBar::OnShowAnimationDone()
{
    SetLocked(false);
}

void ToolBar::OnHideAnimationDone()
{
    hide();
}

void ToolBar::SetLocked(bool locked)
{
    for (ToolButton* button : GetButtons())
        button->SetLocked(locked);
}

void ToolBar::hideEvent(QHideEvent* event)
{
    HideAllButtonMenusExcept(d_ptr->saveMenuStateOnHide, nullptr);
    QWidget::hideEvent(event);
}

void ToolBar::showEvent(QShowEvent* event)
{
    AdjustToolBarSize(false);
    for (ToolButtonWithMenu* button : ButtonsWithMenu(false)) {
        ToolButtonWithMenu* owner = button->SavedMenuOwner();
        if (!button->SaveMenuState() || !button->GetMenu() || !owner)
            continue;
        if (owner == button) {
            button->ShowMenu();
            continue;
        }
        if (owner->GetMenu())
            owner->ShowMenu();
        button->SetSaveMenuState(false);
        auto* buttonMenu = qobject_cast<ToolButtonWithButtonMenu*>(button);
        // An extended group button still stands for the flyout it opened.
        if (!buttonMenu || !buttonMenu->IsInExtendMode())
            button->SetSavedMenuOwner(nullptr);
    }
    QWidget::showEvent(event);
    d_ptr->saveMenuStateOnHide = true;
}

// ---- menus ---------------------------------------------------------------------------------

void ToolBar::HideAllButtonMenusExcept(bool saveMenuState, ToolButton* except)
{
    const bool recursive = GetBaseOfParent() == this;
    for (ToolButtonWithMenu* button : ButtonsWithMenu(recursive)) {
        if (button == except)
            continue;
        button->SetSaveMenuState(saveMenuState);
        button->HideMenu();
    }
}

void ToolBar::OnToolButtonClicked()
{
    auto* clicked = qobject_cast<ToolButton*>(sender());
    if (!clicked)
        return;
    // Receivers of the signal may remove the button; never touch it after that.
    QPointer<ToolButton> guard(clicked);
    OnButtonClickCheckExclusiveGroups(clicked);
    emit ToolButtonClicked(clicked);
    if (!guard)
        return;

    auto* clickedButtonMenu = qobject_cast<ToolButtonWithButtonMenu*>(clicked);
    if (ToolButtonWithWidgetMenu* active = d_ptr->activeButton) {
        const bool isController = clickedButtonMenu && active->ExtendController() == clickedButtonMenu;
        if (!isController)
            active->CloseMenu();
    }
    if (!guard)
        return;
    HideAllButtonMenusExcept(false, clicked);

    if (clickedButtonMenu || !d_ptr->closeOnClick)
        return;
    ToolButton* parentButton = d_ptr->parentButton;
    if (parentButton) {
        if (auto* menuButton = qobject_cast<ToolButtonWithMenu*>(parentButton))
            menuButton->HideMenu();
    } else if (!qobject_cast<ToolButtonWithMenu*>(clicked)) {
        hide();
    }
}

void ToolBar::OnMouseClickedOutside()
{
    for (ToolButton* button : GetButtons()) {
        auto* buttonMenu = qobject_cast<ToolButtonWithButtonMenu*>(button);
        if (!buttonMenu)
            continue;
        ToolBar* menu = buttonMenu->GetMenu();
        if (!menu || !menu->KeepStateOnClickOutside())
            buttonMenu->HideMenu();
    }
}

void ToolBar::DismissLeafMenu()
{
    ToolButton* parentButton = d_ptr->parentButton;
    ToolBar* holder = parentButton ? parentButton->GetToolBar() : nullptr;
    if (holder && holder != this && holder->GetBaseToolBar() != this)
        return; // only the base toolbar dismisses

    ToolButtonWithMenu* leaf = nullptr;
    for (ToolButtonWithMenu* button : ButtonsWithMenu(true)) {
        QWidget* menu = button->GetMenu();
        if (menu && menu->isVisible())
            leaf = button;
    }
    if (!leaf)
        return;

    if (auto* buttonMenu = qobject_cast<ToolButtonWithButtonMenu*>(leaf)) {
        ToolBar* menu = buttonMenu->GetMenu();
        if (buttonMenu->isEnabled() && menu && menu->isVisible())
            buttonMenu->OnClicked(false);
        return;
    }
    auto* widgetMenu = qobject_cast<ToolButtonWithWidgetMenu*>(leaf);
    if (!widgetMenu)
        return;
    for (ToolButton* button : GetButtons()) {
        auto* owner = qobject_cast<ToolButtonWithButtonMenu*>(button);
        ToolBar* sub = owner ? owner->GetMenu() : nullptr;
        if (!sub || !sub->ButtonsWithMenu(false).contains(widgetMenu))
            continue;
        if (widgetMenu->isEnabled())
            OnDismissWidgetMenu(owner, widgetMenu);
        return;
    }
    widgetMenu->CloseMenu();
}

void ToolBar::OnDismissWidgetMenu(ToolButtonWithButtonMenu* buttonMenuButton,
                                  ToolButtonWithWidgetMenu* widgetMenuButton)
{
    if (!buttonMenuButton || !widgetMenuButton)
        return;
    QPointer<QWidget> menu = widgetMenuButton->GetMenu();
    QMetaObject::invokeMethod(
        buttonMenuButton, [buttonMenuButton, menu]() { buttonMenuButton->OnCloseMenu(menu, false); },
        Qt::QueuedConnection);
}

void ToolBar::SetKeepStateOnClickOutside(bool keep)
{
    d_ptr->keepStateOnClickOutside = keep;
}

bool ToolBar::KeepStateOnClickOutside() const
{
    return d_ptr->keepStateOnClickOutside;
}

void ToolBar::SetActiveButton(ToolButtonWithWidgetMenu* button)
{
    d_ptr->activeButton = button;
}

ToolButtonWithWidgetMenu* ToolBar::GetActiveButton() const
{
    return d_ptr->activeButton;
}

void ToolBar::OnResizeTimerTimeOut()
{
    // Re-showing places every open menu anew beside its button; resizes it
    // causes must not start the timer again.
    d_ptr->replacingMenus = true;
    for (ToolButtonWithMenu* button : ButtonsWithMenu(true)) {
        QWidget* menu = button->GetMenu();
        if (menu && menu->isVisible())
            button->ShowMenu();
    }
    d_ptr->replacingMenus = false;
}

// ---- exclusive groups -------------------------------------------------------------------------

void ToolBar::AddExclusiveGroupButton(QString name, QToolButton* button)
{
    if (!button)
        return;
    QList<QPointer<QToolButton>>& members = d_ptr->exclusiveGroups[name];
    for (const QPointer<QToolButton>& member : members) {
        if (member == button)
            return;
    }
    members.append(button);
}

void ToolBar::OnButtonClickCheckExclusiveGroups(ToolButton* clicked)
{
    for (const QList<QPointer<QToolButton>>& members : d_ptr->exclusiveGroups) {
        for (const QPointer<QToolButton>& member : members) {
            if (member && member->isCheckable())
                member->setChecked(member == clicked);
        }
    }
}

// ---- events ---------------------------------------------------------------------------------------

bool ToolBar::Hovered()
{
    return rect().contains(mapFromGlobal(QCursor::pos()));
}

void ToolBar::PassMouseEvent(QMouseEvent* event)
{
    ToolBar* target = GetBaseOfParent();
    if (!event || target == this)
        return;
    if (QMouseEvent* copy = createMappedMouseEvent(event, target))
        QCoreApplication::postEvent(target, copy);
}

void ToolBar::mousePressEvent(QMouseEvent* event)
{
    PassMouseEvent(event);
    QWidget::mousePressEvent(event);
}

void ToolBar::mouseReleaseEvent(QMouseEvent* event)
{
    PassMouseEvent(event);
    QWidget::mouseReleaseEvent(event);
}

void ToolBar::mouseMoveEvent(QMouseEvent* event)
{
    PassMouseEvent(event);
    QWidget::mouseMoveEvent(event);
}

void ToolBar::enterEvent(QEvent* event)
{
    EnableActions();
    QWidget::enterEvent(event);
}

bool ToolBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Resize)
        return QWidget::eventFilter(watched, event);
    ToolBarPrivate& d = *d_ptr;
    QWidget* widget = qobject_cast<QWidget*>(watched);
    const bool isContent = widget && widget == d.contentWidget;
    const bool isPanel =
        widget && !isContent
        && std::find(d.panelsByGroup.cbegin(), d.panelsByGroup.cend(), widget) != d.panelsByGroup.cend();
    const bool isParent = widget && widget == parentWidget();
    if (isContent || isPanel)
        FollowContent();
    if (isParent)
        OnAutoPosition();
    if (!d.replacingMenus && d.resizeTimer)
        d.resizeTimer->start();
    return QWidget::eventFilter(watched, event);
}

} // namespace Kvl::UiBase
