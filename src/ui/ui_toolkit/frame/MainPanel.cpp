/*
 * Builds the title-bar controls, places them and passes state on to them. Construction creates the
 * move bar, sign-in menu and system buttons, filters the main window's events and listens for
 * cloud session changes. Window resizes, sign-in changes and SetWidgetsVisible then lead to
 * OnResize, which places the controls in the order in which their positions depend on one another.
 * The private pointers are guarded because the window, the container or a control can be gone
 * while the panel still exists.
 */
#include <common_res/String.h>
#include <ui_toolkit/frame/ICloudSession.h>
#include <ui_toolkit/frame/MainPanel.h>
#include <ui_toolkit/frame/MainPanelPrivate.h>

#include <QEasingCurve>
#include <QEvent>
#include <QMetaObject>

namespace Kvl::UiToolkit {

using Kvl::UiBase::EShowControl;
using Kvl::UiBase::EShowControls;

namespace {

constexpr int kMoveBarHiddenHeight = 10;
constexpr int kMoveBarShownHeight = 30;
constexpr int kMoveBarAnimationMs = 300;
constexpr int kTitleLeftGap = 5;
constexpr int kTitleRightGap = 6;

const char kSignInMenuName[] = "Nubeo";

// The signature is the bare normalised form, such as "OnMoveBarDoubleClicked()", without the
// prefix the SLOT macro adds. Slots inherited from base classes are found too.
bool hasSlot(const QObject* receiver, const char* signature)
{
    return receiver && receiver->metaObject()->indexOfSlot(signature) >= 0;
}

// The last part of a path in either separator's form.
QString fileNameOf(const QString& path)
{
    // lastIndexOf gives -1 for a missing separator, so a bare name is returned whole from index 0.
    // In "C:\a/b.txt" the separators are at 2 and 4; the larger one wins and the result is
    // "b.txt". A path that ends in a separator gives an empty name.
    const int separator = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(separator + 1);
}

} // namespace

MainPanel::MainPanel(MainWindow* window, QWidget* parent) : MainPanel(*new MainPanelPrivate(window), parent) {}

// Takes ownership of d, which d_ptr deletes with the panel.
MainPanel::MainPanel(MainPanelPrivate& d, QWidget* parent) : QWidget(parent, Qt::FramelessWindowHint), d_ptr(&d)
{
    // Virtual calls made during construction stop at this class, so a derived class's Initialize
    // or AddMoveBar is not reached from here.
    Initialize();
}

MainPanel::~MainPanel()
{
    Q_D(MainPanel);
    if (d->mainWindow)
        d->mainWindow->removeEventFilter(this);
    // Passing null only detaches. The private data is still alive here, as members are destroyed
    // after the destructor's body.
    HearSession(nullptr);
}

void MainPanel::Initialize()
{
    Q_D(MainPanel);
    resize(0, 0);
    setAttribute(Qt::WA_MouseTracking);
    if (d->mainWindow)
        d->mainWindow->installEventFilter(this);
    setObjectName(QStringLiteral("mainpanel"));

    AddMoveBar();

    // Without a main window there is no container, and the controls stay children of this host.
    QWidget* host = parentWidget() ? parentWidget() : this;
    d->signInMenu = new NubeoSigninMenu(QString::fromLatin1(kSignInMenuName), d->mainWindow, host);
    d->signInMenu->setFocusPolicy(Qt::NoFocus);
    d->systemButtons = new SystemButtons(d->mainWindow, host);
    d->systemButtons->setFocusPolicy(Qt::NoFocus);
    if (d->container) {
        // The title bar takes clicks, never the keyboard: a window manager
        // that gave it the focus would take the window's shortcuts away.
        d->container->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
        d->container->setAttribute(Qt::WA_ShowWithoutActivating);
        d->container->addWidget(d->signInMenu);
        d->container->addWidget(d->systemButtons);
        d->container->show();
    }

    connect(&CloudSessionAnnouncer::Instance(), &CloudSessionAnnouncer::CurrentChanged, this,
            &MainPanel::OnCloudSessionChanged);
    HearSession(ICloudSession::Current());
}

// Only one session is heard: the one left would otherwise still move the menu.
void MainPanel::HearSession(ICloudSession* session)
{
    Q_D(MainPanel);
    // The disconnect names the same slots as the connect below, since string-based connections are
    // matched by signature. A destroyed session reads as null here, and Qt has already dropped its
    // connections.
    if (d->session)
        d->session->RegisterSignInAndOutNotifications(false, this, SLOT(onSignedIn()), SLOT(onSignedOut()));
    d->session = session;
    if (session)
        session->RegisterSignInAndOutNotifications(true, this, SLOT(onSignedIn()), SLOT(onSignedOut()));
}

// A session installed later may be signed in already: its state is read now.
void MainPanel::OnCloudSessionChanged()
{
    ICloudSession* session = ICloudSession::Current();
    // Runs before SetSignIn so that later announcements come from the session whose name is being
    // shown. When the session was destroyed, both it and the name are empty, which gives the
    // signed-out look.
    HearSession(session);
    SetSignIn(session ? session->GetLoginUserName() : QString());
}

void MainPanel::AddMoveBar()
{
    Q_D(MainPanel);
    d->moveBar = new MoveBar(d->mainWindow, parentWidget());
    d->moveBar->resize(d->moveBar->width(), kMoveBarShownHeight);
    // The bar starts in the shown state, so the height of 30 set around this call agrees with the
    // state machine's first state.
    d->moveBar->AddStates(kMoveBarHiddenHeight, kMoveBarShownHeight, kMoveBarAnimationMs, QEasingCurve::Linear,
                          kMoveBarAnimationMs, QEasingCurve::Linear);
    d->moveBar->SetHeight(kMoveBarShownHeight);
    d->moveBar->update();
    d->moveBar->SetEnabled(true);
    if (d->container)
        d->container->addWidget(d->moveBar);
    // The bar's enabled flag and these connections must agree from the start, because SetEnabled
    // touches the connections only when the flag changes.
    connectMoveBarSignalSlots(true);
}

void MainPanel::connectMoveBarSignalSlots(bool connect)
{
    Q_D(MainPanel);
    MoveBar* bar = d->moveBar;
    if (!bar)
        return;
    // By name: a window without the slot gets no connection.
    if (hasSlot(d->mainWindow, "OnMoveBarDoubleClicked()")) {
        if (connect)
            QObject::connect(bar, SIGNAL(DoubleClicked()), d->mainWindow.data(), SLOT(OnMoveBarDoubleClicked()),
                             Qt::UniqueConnection);
        else
            QObject::disconnect(bar, SIGNAL(DoubleClicked()), d->mainWindow.data(), SLOT(OnMoveBarDoubleClicked()));
    }
    // Qt::UniqueConnection makes a repeated connect harmless: each signal still calls its slot
    // once.
    if (connect) {
        QObject::connect(bar, &MoveBar::MoveBarShowing, this, &MainPanel::OnMoveBarShow, Qt::UniqueConnection);
        QObject::connect(bar, &MoveBar::MoveBarHiding, this, &MainPanel::OnMoveBarHide, Qt::UniqueConnection);
    } else {
        QObject::disconnect(bar, &MoveBar::MoveBarShowing, this, &MainPanel::OnMoveBarShow);
        QObject::disconnect(bar, &MoveBar::MoveBarHiding, this, &MainPanel::OnMoveBarHide);
    }
}

void MainPanel::RaiseMe()
{
    Q_D(MainPanel);
    // The bar spans the whole width, so it is raised first; raised after the others, it would
    // cover them and take their clicks.
    if (d->moveBar)
        d->moveBar->raise();
    if (d->signInMenu)
        d->signInMenu->raise();
    if (d->systemButtons)
        d->systemButtons->raise();
    if (d->menu)
        d->menu->raise();
}

void MainPanel::ShowMoveBar()
{
    Q_D(MainPanel);
    if (d->moveBar)
        d->moveBar->ShowMe();
}

void MainPanel::HideMoveBar()
{
    Q_D(MainPanel);
    if (d->moveBar)
        d->moveBar->HideMe();
}

void MainPanel::PinMoveBar()
{
    Q_D(MainPanel);
    if (d->moveBar)
        d->moveBar->PinMe();
}

void MainPanel::UnpinMoveBar()
{
    Q_D(MainPanel);
    if (d->moveBar)
        d->moveBar->UnpinMe();
}

void MainPanel::SetTitle(const QString& path)
{
    Q_D(MainPanel);
    // For example, "C:/Work/Part.TXT" becomes "part.txt".
    if (d->moveBar)
        d->moveBar->SetTitlePath(fileNameOf(path).toLower());
}

void MainPanel::SetSignIn(QString userName)
{
    Q_D(MainPanel);
    if (d->signInMenu)
        d->signInMenu->SetSignInStatus(userName);
    // OnResize sets these bounds again once the menu is in place, but it returns early without a
    // main window; the title is then updated by this call alone.
    UpdateMoveBarMaxTitleBounds(SystemButtonsPos());
    OnResize();
}

void MainPanel::onSignedIn()
{
    // LoggedIn() carries no name, so it is asked of the current session, which may be null by now.
    ICloudSession* session = ICloudSession::Current();
    SetSignIn(session ? session->GetLoginUserName() : QString());
}

void MainPanel::onSignedOut()
{
    SetSignIn(QString());
}

QPoint MainPanel::SystemButtonsPos() const
{
    Q_D(const MainPanel);
    return d->systemButtons ? d->systemButtons->pos() : QPoint(0, 0);
}

void MainPanel::OnResize()
{
    Q_D(MainPanel);
    MainWindow* window = d->mainWindow;
    if (!window)
        return;
    const int width = window->width();
    if (d->container) {
        // The flags are handed over because setParent with a parent alone would reset them and
        // turn the container into an ordinary child widget.
        if (d->container->parentWidget() != window)
            d->container->setParent(window, d->container->windowFlags());
        // geometry() leaves out any window frame, so the container covers the client area only.
        d->container->setGeometry(window->geometry());
    }
    QPoint buttonsPos(0, 0);
    if (d->systemButtons) {
        // Right-aligned: in a window 1000 wide, buttons 120 wide go to x = 880. The sign-in menu
        // and the title bounds are both worked out from this position.
        d->systemButtons->move(width - d->systemButtons->width(), 0);
        buttonsPos = d->systemButtons->pos();
        if (d->moveBar) {
            // The area begins at the buttons' left edge and is as wide as the window, so it runs
            // past the bar's right end and leaves no draggable strip beside the buttons.
            d->moveBar->OnSetNonHitArea(d->systemButtons, QRect(buttonsPos, QSize(width, d->moveBar->height())));
        }
    }
    if (d->moveBar) {
        d->moveBar->setGeometry(0, 0, width, d->moveBar->height());
        if (d->menu)
            d->moveBar->OnSetNonHitArea(d->menu, QRect(d->menu->pos(), d->menu->size()));
    }
    // The order matters: the menu is placed against the buttons just moved, and the title bounds
    // are then read from the menu's new left edge.
    SetSignInMenuPosition();
    UpdateMoveBarMaxTitleBounds(buttonsPos);
    RaiseMe();
}

void MainPanel::SetSignInMenuPosition()
{
    Q_D(MainPanel);
    if (!d->signInMenu)
        return;
    const int buttonsLeft = SystemButtonsPos().x();
    // With the buttons at 880 and a menu 90 wide, the menu goes to 880 - 90 - 8 = 782.
    d->signInMenu->move(buttonsLeft - d->signInMenu->width() - SIGN_IN_MENU_GAP, SIGN_IN_MENU_TOP);
}

QRect MainPanel::GetMaximumTitleBounds(const QPoint& buttonsPos)
{
    Q_D(MainPanel);
    if (!d->moveBar)
        return QRect();
    // Without an application menu the title may start at the panel's own left edge.
    const int left = d->menu ? d->menu->geometry().right() : geometry().left();
    const int right = d->signInMenu ? d->signInMenu->geometry().left() : buttonsPos.x();
    const QRect bar = d->moveBar->rect();
    // QRect's corner points are inclusive. An application menu at 0 and 200 wide has its right
    // edge at 199, so the title starts at 204; with the sign-in menu at 782 it ends at 776, a
    // width of 573. When the controls leave no room the width is not positive, which the move bar
    // treats as zero.
    return QRect(QPoint(left + kTitleLeftGap, bar.top()), QPoint(right - kTitleRightGap, bar.bottom()));
}

void MainPanel::UpdateMoveBarMaxTitleBounds(const QPoint& buttonsPos)
{
    Q_D(MainPanel);
    if (d->moveBar)
        d->moveBar->SetMaximumTitleBounds(GetMaximumTitleBounds(buttonsPos));
}

bool MainPanel::AreWidgetsVisible(EShowControls flags) const
{
    Q_D(const MainPanel);
    if (!d->mainWindow || !d->container || !d->container->isVisible())
        return false;
    // With no flag set, the container's own visibility is the answer. A missing application menu
    // is passed over, while any other missing control that is asked for makes the result false.
    bool visible = true;
    if (flags.testFlag(Kvl::UiBase::eShowControlSystemButtons))
        visible = d->systemButtons && d->systemButtons->isVisible();
    if (flags.testFlag(Kvl::UiBase::eShowControlApplicationMenu) && d->menu)
        visible = visible && d->menu->isVisible();
    if (flags.testFlag(Kvl::UiBase::eShowControlSignInMenu))
        visible = visible && d->signInMenu && d->signInMenu->isVisible();
    if (flags.testFlag(Kvl::UiBase::eShowControlMoveBar))
        visible = visible && d->moveBar && d->moveBar->isVisible();
    return visible;
}

void MainPanel::SetWidgetsVisible(bool visible, EShowControls flags)
{
    Q_D(MainPanel);
    if (!d->mainWindow)
        return;
    // A control cannot be visible inside a hidden container, so showing any brings the container
    // up. Hiding leaves the container alone, since other controls may still be showing in it.
    if (visible && d->container)
        d->container->setVisible(true);
    if (flags.testFlag(Kvl::UiBase::eShowControlSystemButtons) && d->systemButtons)
        d->systemButtons->setVisible(visible);
    if (flags.testFlag(Kvl::UiBase::eShowControlApplicationMenu) && d->menu)
        d->menu->setVisible(visible);
    if (flags.testFlag(Kvl::UiBase::eShowControlSignInMenu) && d->signInMenu)
        d->signInMenu->setVisible(visible);
    if (flags.testFlag(Kvl::UiBase::eShowControlMoveBar) && d->moveBar)
        d->moveBar->setVisible(visible);
    // The controls are placed and raised again, so the ones just shown appear in their proper
    // place and stacking order.
    if (visible)
        OnResize();
}

void MainPanel::SetEnabled(bool enabled, EShowControls flags)
{
    Q_D(MainPanel);
    if (flags.testFlag(Kvl::UiBase::eShowControlSystemButtons) && d->systemButtons)
        d->systemButtons->setEnabled(enabled);
    if (flags.testFlag(Kvl::UiBase::eShowControlApplicationMenu) && d->menu)
        d->menu->setEnabled(enabled);
    // Workspace buttons are part of the application menu and are found there by their text.
    if (flags.testFlag(Kvl::UiBase::eShowControlWorkspaceButtons) && d->menu) {
        d->menu->SetButtonEnabled(Kvl::Resource::String::DASHBOARD_WORKSPACE_TEXT, enabled);
        d->menu->SetButtonEnabled(Kvl::Resource::String::MESHEDITOR_WORKSPACE_TEXT, enabled);
    }
    if (flags.testFlag(Kvl::UiBase::eShowControlSignInMenu) && d->signInMenu)
        d->signInMenu->setEnabled(enabled);
    // Comparing first keeps flag and connections in step: a second SetEnabled(false) changes
    // nothing.
    if (flags.testFlag(Kvl::UiBase::eShowControlMoveBar) && d->moveBar && d->moveBar->IsEnabled() != enabled) {
        d->moveBar->SetEnabled(enabled);
        connectMoveBarSignalSlots(enabled);
    }
}

void MainPanel::SetVisible(bool visible)
{
    Q_D(MainPanel);
    // Controls disappear with their container but keep their own hidden state, so one hidden
    // through SetWidgetsVisible stays hidden when the container returns.
    if (d->container)
        d->container->setVisible(visible);
}

Kvl::UiBase::MenuBuilder* MainPanel::Menu() const
{
    Q_D(const MainPanel);
    return d->menu.data();
}

void MainPanel::Menu(Kvl::UiBase::MenuBuilder* menu)
{
    Q_D(MainPanel);
    if (menu == d->menu.data())
        return;
    // The previous menu is only hidden, not deleted, because the program owns it.
    if (d->menu)
        d->menu->hide();
    d->menu = menu;
    if (!menu)
        return;
    if (d->container && menu->parentWidget() != d->container.data())
        d->container->addWidget(menu);
    // A widget given a new parent is hidden by Qt, so it has to be shown explicitly.
    menu->show();
}

MoveBar* MainPanel::GetMoveBar() const
{
    Q_D(const MainPanel);
    return d->moveBar.data();
}

SystemButtons* MainPanel::GetSystemButtons() const
{
    Q_D(const MainPanel);
    return d->systemButtons.data();
}

NubeoSigninMenu* MainPanel::GetSignInMenu() const
{
    Q_D(const MainPanel);
    return d->signInMenu.data();
}

Kvl::UiBase::FloatingWidget* MainPanel::Container() const
{
    Q_D(const MainPanel);
    return d->container.data();
}

bool MainPanel::eventFilter(QObject* watched, QEvent* event)
{
    Q_D(MainPanel);
    // Qt sends the resize event after the new size is set, so OnResize reads the current width.
    // The event is not consumed, and the window still handles it itself.
    if (watched == d->mainWindow.data() && event->type() == QEvent::Resize)
        OnResize();
    return QWidget::eventFilter(watched, event);
}

void MainPanel::OnShowFullScreen(bool) {}

void MainPanel::OnMoveBarShow() {}

void MainPanel::OnMoveBarHide() {}

} // namespace Kvl::UiToolkit
