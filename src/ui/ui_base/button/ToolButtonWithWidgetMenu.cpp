/*
 * Gives a tool button a popup with arbitrary content, either framed in an arrowed window or bare.
 * SetMenu remembers the content's parent and ReleaseContent gives the content back to it, so the
 * two have to stay mirror images. A click leads to ShowMenu or HideMenu; with an extend
 * controller, opening goes through OnRequestShowMenu first and the popup is placed beside the
 * controller. When the content is a FlyoutBase, signals in both directions carry closing, resizing
 * and the Escape key.
 */
#include <ui_base/button/ToolButtonWithButtonMenu.h>
#include <ui_base/button/ToolButtonWithWidgetMenu.h>
#include <ui_base/button/ToolButtonWithWidgetMenuPrivate.h>
#include <ui_base/flyout/FlyoutBase.h>
#include <ui_base/panel/FloatingWidget.h>
#include <ui_base/toolbar/ToolBar.h>
#include <ui_base/tooltip/InfoDialog.h>
#include <ui_base/tooltip/TooltipObject.h>
#include <ui_base/window/WidgetPosCalculator.h>

namespace Kvl::UiBase {

ToolButtonWithWidgetMenuPrivate::~ToolButtonWithWidgetMenuPrivate() = default;

ToolButtonWithWidgetMenuPrivate* ToolButtonWithWidgetMenu::d_func() const
{
    return static_cast<ToolButtonWithWidgetMenuPrivate*>(d_ptr);
}

ToolButtonWithWidgetMenu::ToolButtonWithWidgetMenu(QAction* action, ToolBar* toolbar, QWidget* menu, QWidget* parent)
    : ToolButtonWithWidgetMenu(*new ToolButtonWithWidgetMenuPrivate, action, toolbar, menu, parent)
{}

ToolButtonWithWidgetMenu::ToolButtonWithWidgetMenu(ToolButtonWithWidgetMenuPrivate& d, QAction* action,
                                                   ToolBar* toolbar, QWidget* menu, QWidget* parent)
    : ToolButtonWithMenu(d, action, toolbar, parent)
{
    // The arrowed window has to exist before SetMenu, which would otherwise use the content bare.
    // A null menu leaves the button without a popup, and clicks then do nothing.
    Initialize();
    SetMenu(menu, true);
}

ToolButtonWithWidgetMenu::~ToolButtonWithWidgetMenu()
{
    // A flyout made with a parent outlives its button: it goes back there.
    ReleaseContent();
    // Comes last, since Qt deletes child widgets with their parent: content still inside the
    // window would go with it.
    delete d_func()->arrowedWindow.data();
}

void ToolButtonWithWidgetMenu::Initialize()
{
    delete d_func()->arrowedWindow.data();
    d_func()->arrowedWindow = new ArrowedWindow(this);
    d_func()->arrowedWindow->SetBorder(Qt::gray, 0, Qt::SolidLine, Qt::BevelJoin);
    d_func()->arrowedWindow->hide();
}

// Does nothing for content that is not a flyout. SetMenu calls it only when the content changes; a
// second run for the same flyout would double the connections and so the reactions.
void ToolButtonWithWidgetMenu::ConnectFlyout(QWidget* content)
{
    auto* flyout = qobject_cast<FlyoutBase*>(content);
    if (!flyout)
        return;
    // Closing makes a round trip: this button's CloseFlyout sets off the flyout's own CloseFlyout,
    // which in turn runs OnFlyoutClosed.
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
    // The null arguments are wildcards: each call cuts the links between the two objects in one
    // direction, whatever the signal.
    disconnect(this, nullptr, content, nullptr);
    disconnect(content, nullptr, this, nullptr);
}

void ToolButtonWithWidgetMenu::ReleaseContent()
{
    QWidget* content = d_func()->content;
    if (!content)
        return;
    if (d_func()->arrowedWindow && d_func()->arrowedWindow->AttachedWidget() == content)
        d_func()->arrowedWindow->DetachWidget();
    DisconnectFlyout(content);
    if (auto* floating = qobject_cast<FloatingWidget*>(content->parentWidget()))
        floating->removeWidget(content);
    content->hide();
    QWidget* previousParent = d_func()->contentPreviousParent;
    content->setParent(previousParent);
    // A content made without a parent (or whose parent is gone) has no owner
    // but this button; kept, it would linger as a hidden top-level window.
    // Deferred, as the content may be emitting the signal that led here.
    if (!previousParent)
        content->deleteLater();
    d_func()->content = nullptr;
    d_func()->contentPreviousParent = nullptr;
    SetMenuWidget(nullptr);
}

void ToolButtonWithWidgetMenu::SetMenu(QWidget* content, bool arrowed)
{
    if (!content)
        return;
    // The same content may come again with another arrowed value; it then changes its frame
    // without being released or connected twice.
    if (content != d_func()->content) {
        ReleaseContent();
        d_func()->content = content;
        // Noted before AttachWidget and addWidget below, which may give the content another
        // parent.
        d_func()->contentPreviousParent = content->parentWidget();
        ConnectFlyout(content);
    }
    if (arrowed && d_func()->arrowedWindow) {
        d_func()->arrowedWindow->AttachWidget(content);
        SetMenuWidget(d_func()->arrowedWindow);
    } else {
        if (d_func()->arrowedWindow && d_func()->arrowedWindow->AttachedWidget() == content)
            d_func()->arrowedWindow->DetachWidget();
        SetMenuWidget(content);
    }
    QWidget* menu = d_func()->menu;
    if (ToolBar* toolbar = d_func()->toolbar) {
        if (auto* floating = qobject_cast<FloatingWidget*>(toolbar->parentWidget()))
            floating->addWidget(menu);
    }
    if (d_func()->posCalculator)
        d_func()->posCalculator->SetWidget(menu);
    // The popup ends up closed even if it was open before; ShowMenu is what opens it.
    menu->hide();
}

void ToolButtonWithWidgetMenu::SetMenuParameters(bool shadow, const ArrowedWindow::SArrowParam& arrow,
                                                 EDirection direction, int baseOffset, EWidgetsAlign alignment,
                                                 const QPoint& additionalOffset)
{
    if (ArrowedWindow* window = d_func()->arrowedWindow) {
        window->SetArrow(arrow);
        window->EnableShadow(shadow);
    }
    if (d_func()->posCalculator) {
        SetPosParameters(*d_func()->posCalculator, direction, baseOffset, alignment, additionalOffset);
    }
}

ArrowedWindow* ToolButtonWithWidgetMenu::GetArrowedWindow() const
{
    return d_func()->arrowedWindow;
}

QWidget* ToolButtonWithWidgetMenu::GetContent() const
{
    return d_func()->content;
}

QWidget* ToolButtonWithWidgetMenu::ExtendController() const
{
    return d_func()->extendController;
}

void ToolButtonWithWidgetMenu::SetExtendController(QWidget* controller)
{
    if (controller)
        d_func()->extendController = controller;
}

QPoint ToolButtonWithWidgetMenu::GetMenuPosition()
{
    QWidget* menu = d_func()->menu;
    WidgetPosCalculator* calculator = d_func()->posCalculator;
    if (!menu || !calculator)
        return QPoint();
    const bool arrowed = d_func()->arrowedWindow && menu == d_func()->arrowedWindow;
    const QPoint arrowPoint = arrowed ? d_func()->arrowedWindow->GetArrowPoint() : QPoint(0, 0);
    // Sized first, because the rectangle passed to GetPosition has to be the one the popup will be
    // shown with.
    menu->adjustSize();
    calculator->SetWidget(menu);
    // Chosen on each call, as the controller may be set after construction. With one, the popup
    // goes beside the controller rather than beside this button.
    calculator->SetRefWidget(d_func()->extendController ? d_func()->extendController.data()
                                                        : static_cast<QWidget*>(this));
    QPoint position;
    if (!calculator->GetPosition(position, menu->rect(), arrowed, arrowPoint))
        return QPoint(0, 0);
    return position;
}

void ToolButtonWithWidgetMenu::ClickedHandler()
{
    QWidget* menu = d_func()->menu;
    if (!menu)
        return;
    if (!menu->isVisible()) {
        if (d_func()->extendController)
            OnRequestShowMenu();
        else
            ShowMenu();
    } else if (!d_func()->noHideMenuOnClick) {
        HideMenu();
    }
    update();
}

void ToolButtonWithWidgetMenu::OnRequestShowMenu()
{
    auto* controller = qobject_cast<ToolButtonWithButtonMenu*>(d_func()->extendController.data());
    if (!controller)
        return;
    // ShowMenu tests IsInExtendMode, so the controller has to be told first.
    controller->OnEnterExtendMode(this);
    ShowMenu();
}

void ToolButtonWithWidgetMenu::ShowMenu()
{
    auto* controller = qobject_cast<ToolButtonWithButtonMenu*>(d_func()->extendController.data());
    if (controller && controller->IsInExtendMode()) {
        controller->SetSavedMenuOwner(this);
        if (d_func()->toolbar) {
            if (ToolBar* base = d_func()->toolbar->GetBaseToolBar())
                base->SetActiveButton(this);
        }
        // The base ShowMenu silences only this button's own tooltip, so the controller's is
        // handled here.
        if (TooltipObject* tooltip = controller->GetTooltipObject())
            tooltip->SetEnableTooltip(false);
    }
    ToolButtonWithMenu::ShowMenu();
    // Follows the base call, which has moved the popup: the info dialog is placed from the popup's
    // new geometry.
    OnFlyoutMoved();
}

void ToolButtonWithWidgetMenu::HideMenu()
{
    RememberOpenMenu();
    ToolButtonWithMenu::HideMenu();
}

void ToolButtonWithWidgetMenu::CloseMenu()
{
    if (qobject_cast<FlyoutBase*>(d_func()->content.data()))
        emit CloseFlyout();
    else if (d_func()->menu)
        d_func()->menu->hide();
    ToolBar* toolbar = d_func()->toolbar;
    if (!toolbar)
        return;
    // The button may sit in a sub-toolbar. If its parent button belongs to another toolbar, the
    // active button is looked up on that toolbar's base toolbar, otherwise on its own.
    ToolBar* target = toolbar;
    if (ToolButton* parentButton = toolbar->GetParentButton()) {
        ToolBar* parentToolBar = parentButton->GetToolBar();
        if (parentToolBar && parentToolBar != toolbar)
            target = parentToolBar->GetBaseToolBar();
    }
    // Another button may have become active meanwhile, and its state must stay.
    if (target && target->GetActiveButton() == this)
        target->SetActiveButton(nullptr);
}

// Serves closing and cancelling alike. With a controller, the controller leaves extend mode and
// this button's check mark is not touched here.
void ToolButtonWithWidgetMenu::OnFlyoutClosed()
{
    if (auto* controller = qobject_cast<ToolButtonWithButtonMenu*>(d_func()->extendController.data())) {
        controller->OnExitExtendMode();
    } else if (isCheckable()) {
        setChecked(false);
    }
    emit ButtonMenuVisibilityChange(this, false);
}

// A new size can change the position, so the popup is placed again before the info dialog that
// follows it.
void ToolButtonWithWidgetMenu::OnFlyoutResized()
{
    if (d_func()->menu)
        d_func()->menu->move(GetMenuPosition());
    OnFlyoutMoved();
}

void ToolButtonWithWidgetMenu::OnFlyoutSubWidgetVisibilityChanged(bool /*visible*/)
{
    OnFlyoutResized();
}

void ToolButtonWithWidgetMenu::OnFlyoutSetPartialBackgroundColor(bool enable, QRect rect, QColor colour)
{
    if (d_func()->arrowedWindow)
        d_func()->arrowedWindow->SetPartialBackgroundColor(enable, rect, colour);
}

void ToolButtonWithWidgetMenu::OnFlyoutMoved()
{
    ArrowedWindow* window = d_func()->arrowedWindow;
    auto* flyout = qobject_cast<FlyoutBase*>(d_func()->content.data());
    if (!window || !flyout)
        return;
    auto* info = qobject_cast<InfoDialog*>(flyout->InfoDialog());
    if (!info)
        return;
    // The bounds act as an offset from the frame. With a frame whose left is 100 and bottom 299,
    // and bounds at (8, 8) with width 240, the dialog moves to (108, 307) and its advanced widgets
    // get a maximum width of 240.
    const QRect bounds = window->GetBounds();
    const QRect frame = window->geometry();
    info->move(frame.left() + bounds.left(), frame.bottom() + bounds.top());
    info->SetMaxWidthForAllAdvancedWidgets(bounds.width());
}

} // namespace Kvl::UiBase
