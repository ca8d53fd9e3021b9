#include <ui_base/button/ToolButtonWithWidgetMenu.h>
#include <ui_base/button/ToolButtonWithButtonMenu.h>
#include <ui_base/button/ToolButtonWithWidgetMenuPrivate.h>
#include <ui_base/flyout/FlyoutBase.h>
#include <ui_base/panel/FloatingWidget.h>
#include <ui_base/toolbar/ToolBar.h>
#include <ui_base/tooltip/InfoDialog.h>
#include <ui_base/tooltip/TooltipObject.h>
#include <ui_base/window/WidgetPosCalculator.h>

namespace Kvl::UiBase {

ToolButtonWithWidgetMenuPrivate::~ToolButtonWithWidgetMenuPrivate() = default;

ToolButtonWithWidgetMenu::ToolButtonWithWidgetMenu(QAction* action, ToolBar* toolbar,
                                                   QWidget* menu, QWidget* parent)
    : ToolButtonWithWidgetMenu(*new ToolButtonWithWidgetMenuPrivate, action, toolbar, menu,
                               parent)
{
}

ToolButtonWithWidgetMenu::ToolButtonWithWidgetMenu(ToolButtonWithWidgetMenuPrivate& d,
                                                   QAction* action, ToolBar* toolbar,
                                                   QWidget* menu, QWidget* parent)
    : ToolButtonWithMenu(d, action, toolbar, parent)
    , d_widget(d)
{
    Initialize();
    SetMenu(menu, true);
}

ToolButtonWithWidgetMenu::~ToolButtonWithWidgetMenu()
{
    // A flyout made with a parent outlives its button: it goes back there.
    ReleaseContent();
    delete d_widget.arrowedWindow.data();
}

void ToolButtonWithWidgetMenu::Initialize()
{
    delete d_widget.arrowedWindow.data();
    d_widget.arrowedWindow = new ArrowedWindow(this);
    d_widget.arrowedWindow->SetBorder(Qt::gray, 0, Qt::SolidLine, Qt::BevelJoin);
    d_widget.arrowedWindow->hide();
}

void ToolButtonWithWidgetMenu::ConnectFlyout(QWidget* content)
{
    auto* flyout = qobject_cast<FlyoutBase*>(content);
    if (!flyout)
        return;
    connect(this, &ToolButtonWithWidgetMenu::CloseFlyout, flyout, &FlyoutBase::CloseFlyout);
    connect(flyout, &FlyoutBase::CloseFlyout, this, &ToolButtonWithWidgetMenu::OnFlyoutClosed);
    connect(flyout, &FlyoutBase::CancelChanges, this, &ToolButtonWithWidgetMenu::OnFlyoutClosed);
    connect(flyout, &FlyoutBase::FlyoutResized, this, &ToolButtonWithWidgetMenu::OnFlyoutResized);
    connect(flyout, &FlyoutBase::SubWidgetVisibilityChanged, this,
            &ToolButtonWithWidgetMenu::OnFlyoutSubWidgetVisibilityChanged);
    connect(flyout, &FlyoutBase::SetPartialBackgroundColor, this,
            &ToolButtonWithWidgetMenu::OnFlyoutSetPartialBackgroundColor);
    connect(this, &ToolButtonWithWidgetMenu::ESCKeyReleased, flyout, &FlyoutBase::ESCKeyReleased);
}

void ToolButtonWithWidgetMenu::DisconnectFlyout(QWidget* content)
{
    if (!qobject_cast<FlyoutBase*>(content))
        return;
    disconnect(this, nullptr, content, nullptr);
    disconnect(content, nullptr, this, nullptr);
}

void ToolButtonWithWidgetMenu::ReleaseContent()
{
    QWidget* content = d_widget.content;
    if (!content)
        return;
    if (d_widget.arrowedWindow && d_widget.arrowedWindow->AttachedWidget() == content)
        d_widget.arrowedWindow->DetachWidget();
    DisconnectFlyout(content);
    if (auto* floating = qobject_cast<FloatingWidget*>(content->parentWidget()))
        floating->removeWidget(content);
    content->hide();
    QWidget* previousParent = d_widget.contentPreviousParent;
    content->setParent(previousParent);
    // A content made without a parent (or whose parent is gone) has no owner
    // but this button; kept, it would linger as a hidden top-level window.
    // Deferred, as the content may be emitting the signal that led here.
    if (!previousParent)
        content->deleteLater();
    d_widget.content = nullptr;
    d_widget.contentPreviousParent = nullptr;
    SetMenuWidget(nullptr);
}

void ToolButtonWithWidgetMenu::SetMenu(QWidget* content, bool arrowed)
{
    if (!content)
        return;
    if (content != d_widget.content) {
        ReleaseContent();
        d_widget.content = content;
        d_widget.contentPreviousParent = content->parentWidget();
        ConnectFlyout(content);
    }
    if (arrowed && d_widget.arrowedWindow) {
        d_widget.arrowedWindow->AttachWidget(content);
        SetMenuWidget(d_widget.arrowedWindow);
    } else {
        if (d_widget.arrowedWindow && d_widget.arrowedWindow->AttachedWidget() == content)
            d_widget.arrowedWindow->DetachWidget();
        SetMenuWidget(content);
    }
    QWidget* menu = d_widget.menu;
    if (ToolBar* toolbar = d_widget.toolbar) {
        if (auto* floating = qobject_cast<FloatingWidget*>(toolbar->parentWidget()))
            floating->addWidget(menu);
    }
    if (d_widget.posCalculator)
        d_widget.posCalculator->SetWidget(menu);
    menu->hide();
}

void ToolButtonWithWidgetMenu::SetMenuParameters(bool shadow,
                                                 const ArrowedWindow::SArrowParam& arrow,
                                                 EDirection direction, int baseOffset,
                                                 EWidgetsAlign alignment,
                                                 const QPoint& additionalOffset)
{
    if (ArrowedWindow* window = d_widget.arrowedWindow) {
        window->SetArrow(arrow);
        window->EnableShadow(shadow);
    }
    if (d_widget.posCalculator) {
        SetPosParameters(*d_widget.posCalculator, direction, baseOffset, alignment,
                         additionalOffset);
    }
}

ArrowedWindow* ToolButtonWithWidgetMenu::GetArrowedWindow() const
{
    return d_widget.arrowedWindow;
}

QWidget* ToolButtonWithWidgetMenu::GetContent() const
{
    return d_widget.content;
}

QWidget* ToolButtonWithWidgetMenu::ExtendController() const
{
    return d_widget.extendController;
}

void ToolButtonWithWidgetMenu::SetExtendController(QWidget* controller)
{
    if (controller)
        d_widget.extendController = controller;
}

QPoint ToolButtonWithWidgetMenu::GetMenuPosition()
{
    QWidget* menu = d_widget.menu;
    WidgetPosCalculator* calculator = d_widget.posCalculator;
    if (!menu || !calculator)
        return QPoint();
    const bool arrowed = d_widget.arrowedWindow && menu == d_widget.arrowedWindow;
    const QPoint arrowPoint = arrowed ? d_widget.arrowedWindow->GetArrowPoint() : QPoint(0, 0);
    menu->adjustSize();
    calculator->SetWidget(menu);
    calculator->SetRefWidget(d_widget.extendController ? d_widget.extendController.data()
                                                       : static_cast<QWidget*>(this));
    QPoint position;
    if (!calculator->GetPosition(position, menu->rect(), arrowed, arrowPoint))
        return QPoint(0, 0);
    return position;
}

void ToolButtonWithWidgetMenu::ClickedHandler()
{
    QWidget* menu = d_widget.menu;
    if (!menu)
        return;
    if (!menu->isVisible()) {
        if (d_widget.extendController)
            OnRequestShowMenu();
        else
            ShowMenu();
    } else if (!d_widget.noHideMenuOnClick) {
        HideMenu();
    }
    update();
}

void ToolButtonWithWidgetMenu::OnRequestShowMenu()
{
    auto* controller = qobject_cast<ToolButtonWithButtonMenu*>(d_widget.extendController.data());
    if (!controller)
        return;
    controller->OnEnterExtendMode(this);
    ShowMenu();
}

void ToolButtonWithWidgetMenu::ShowMenu()
{
    auto* controller = qobject_cast<ToolButtonWithButtonMenu*>(d_widget.extendController.data());
    if (controller && controller->IsInExtendMode()) {
        controller->SetSavedMenuOwner(this);
        if (d_widget.toolbar) {
            if (ToolBar* base = d_widget.toolbar->GetBaseToolBar())
                base->SetActiveButton(this);
        }
        if (TooltipObject* tooltip = controller->GetTooltipObject())
            tooltip->SetEnableTooltip(false);
    }
    ToolButtonWithMenu::ShowMenu();
    OnFlyoutMoved();
}

void ToolButtonWithWidgetMenu::HideMenu()
{
    RememberOpenMenu();
    ToolButtonWithMenu::HideMenu();
}

void ToolButtonWithWidgetMenu::CloseMenu()
{
    if (qobject_cast<FlyoutBase*>(d_widget.content.data()))
        emit CloseFlyout();
    else if (d_widget.menu)
        d_widget.menu->hide();
    ToolBar* toolbar = d_widget.toolbar;
    if (!toolbar)
        return;
    ToolBar* target = toolbar;
    if (ToolButton* parentButton = toolbar->GetParentButton()) {
        ToolBar* parentToolBar = parentButton->GetToolBar();
        if (parentToolBar && parentToolBar != toolbar)
            target = parentToolBar->GetBaseToolBar();
    }
    if (target && target->GetActiveButton() == this)
        target->SetActiveButton(nullptr);
}

void ToolButtonWithWidgetMenu::OnFlyoutClosed()
{
    if (auto* controller =
            qobject_cast<ToolButtonWithButtonMenu*>(d_widget.extendController.data())) {
        controller->OnExitExtendMode();
    } else if (isCheckable()) {
        setChecked(false);
    }
    emit ButtonMenuVisibilityChange(this, false);
}

void ToolButtonWithWidgetMenu::OnFlyoutResized()
{
    if (d_widget.menu)
        d_widget.menu->move(GetMenuPosition());
    OnFlyoutMoved();
}

void ToolButtonWithWidgetMenu::OnFlyoutSubWidgetVisibilityChanged(bool /*visible*/)
{
    OnFlyoutResized();
}

void ToolButtonWithWidgetMenu::OnFlyoutSetPartialBackgroundColor(bool enable, QRect rect,
                                                                 QColor colour)
{
    if (d_widget.arrowedWindow)
        d_widget.arrowedWindow->SetPartialBackgroundColor(enable, rect, colour);
}

void ToolButtonWithWidgetMenu::OnFlyoutMoved()
{
    ArrowedWindow* window = d_widget.arrowedWindow;
    auto* flyout = qobject_cast<FlyoutBase*>(d_widget.content.data());
    if (!window || !flyout)
        return;
    auto* info = qobject_cast<InfoDialog*>(flyout->InfoDialog());
    if (!info)
        return;
    const QRect bounds = window->GetBounds();
    const QRect frame = window->geometry();
    info->move(frame.left() + bounds.left(), frame.bottom() + bounds.top());
    info->SetMaxWidthForAllAdvancedWidgets(bounds.width());
}

} // namespace Kvl::UiBase
