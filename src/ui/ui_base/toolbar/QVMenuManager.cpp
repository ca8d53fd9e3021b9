/*
 * Keeps a table of buttons and their menus and puts it into force or takes it out again through
 * LinkButtonMenu. In click mode that sets or clears each button's Qt menu, and Qt does the rest.
 * In hover mode it installs this object as event filter on buttons and menus: entering a button
 * places and shows its menu, leaving starts a one-shot timer, and its timeout hides every menu.
 * Table, mode and timer live in the private object, which also does the placing and showing.
 */
#include <ui_base/toolbar/QVMenuManager.h>
#include <ui_base/toolbar/QVMenuManagerPrivate.h>

#include <QAbstractButton>
#include <QEvent>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace Kvl::UiBase {

const QString QVMenuManager::BUTTON_ORIGINAL_STYLE = QStringLiteral("OriginalStyle");
const QString QVMenuManager::BUTTON_ALTERNATE_STYLE = QStringLiteral("AlternateStyle");

namespace {

// A null menu takes the button's menu away. Buttons that are neither push nor tool buttons are
// left unchanged.
void SetButtonMenu(QAbstractButton* button, QMenu* menu)
{
    if (auto* pushButton = qobject_cast<QPushButton*>(button)) {
        pushButton->setMenu(menu);
    } else if (auto* toolButton = qobject_cast<QToolButton*>(button)) {
        toolButton->setMenu(menu);
        toolButton->setPopupMode(QToolButton::InstantPopup);
    }
}

} // namespace

QVMenuManager::QVMenuManager(QMainWindow* mainWindow, int menuOffset, bool hoverMode, QObject* parent)
    : QObject(parent), d(std::make_unique<QVMenuManagerPrivate>(mainWindow, menuOffset, hoverMode))
{
    Initialize();
}

QVMenuManager::~QVMenuManager() = default;

void QVMenuManager::Initialize()
{
    // Click mode needs neither timer nor main window filter.
    if (!d->hoverMode)
        return;
    d->hideTimer = new QTimer(this);
    d->hideTimer->setInterval(d->hideDelay);
    d->hideTimer->setSingleShot(true);
    connect(d->hideTimer, &QTimer::timeout, this, &QVMenuManager::OnMenuHideTimerTimeOut);
    // This filter stays for the manager's lifetime; Start and Stop touch only the linked buttons
    // and menus.
    if (d->mainWindow)
        d->mainWindow->installEventFilter(this);
}

void QVMenuManager::AddButtonMenuLinkage(QAbstractButton* button, QMenu* menu)
{
    if (!button)
        return;
    // Take the old links away while the table still names the menu being
    // replaced, so that no filter is left on it.
    const bool relink = d->started;
    if (relink)
        LinkButtonMenu(false);

    // Connects a button just once however often it is relinked, since Qt::UniqueConnection does
    // not work with lambdas.
    if (!d->links.contains(button)) {
        // The button is already being destroyed here, so its pointer serves only as a key and must
        // not be dereferenced.
        connect(button, &QObject::destroyed, this, [this, button]() { d->links.remove(button); });
    }
    d->links.insert(button, menu);

    if (menu) {
        // Two buttons may share a menu, and a menu may be linked again; it must still report each
        // choice once.
        connect(menu, &QMenu::triggered, this, &QVMenuManager::OnMenuActionTriggered, Qt::UniqueConnection);
        // A popup window would grab the mouse, and other buttons would no longer get the Enter
        // events that switch menus. Changing the flags also hides the menu if it is open.
        if (d->hoverMode)
            menu->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    }

    if (relink)
        LinkButtonMenu(true);
}

QMenu* QVMenuManager::GetMenu(QAbstractButton* button) const
{
    return d->MenuOf(button);
}

QAbstractButton* QVMenuManager::FindButton(const QString& text) const
{
    for (auto it = d->links.cbegin(); it != d->links.cend(); ++it) {
        // An exact comparison that includes mnemonic marks: "File" does not find a button whose
        // text is "&File".
        if (it.key()->text() == text)
            return it.key();
    }
    return nullptr;
}

void QVMenuManager::Start()
{
    // Calling this twice does no harm, as Qt keeps one entry per filter object.
    LinkButtonMenu(true);
    d->started = true;
}

void QVMenuManager::Stop()
{
    LinkButtonMenu(false);
    d->started = false;
}

bool QVMenuManager::IsStarted() const
{
    return d->started;
}

void QVMenuManager::LinkButtonMenu(bool link)
{
    for (auto it = d->links.cbegin(); it != d->links.cend(); ++it) {
        QAbstractButton* button = it.key();
        QMenu* menu = it.value();
        if (!d->hoverMode) {
            SetButtonMenu(button, link ? menu : nullptr);
            continue;
        }
        // The tree is read at the time of the call, so a submenu added later is not watched until
        // the links are made again. Unlink before removing submenus, or they keep the filter.
        QList<QWidget*> watched = QVMenuManagerPrivate::MenuTree(menu);
        // A button without a menu is watched too, so that entering it can close another button's
        // menu.
        watched.prepend(button);
        for (QWidget* widget : watched) {
            if (link)
                widget->installEventFilter(this);
            else
                widget->removeEventFilter(this);
        }
    }
}

bool QVMenuManager::eventFilter(QObject* watched, QEvent* event)
{
    if (!d->hoverMode)
        return QObject::eventFilter(watched, event);

    auto* button = qobject_cast<QAbstractButton*>(watched);
    // For the main window both pointers are null, so only its mouse moves have an effect below.
    auto* menu = button ? nullptr : qobject_cast<QMenu*>(watched);
    switch (event->type()) {
    case QEvent::MouseMove:
        if (d->IsPointerOverLinkedWidgets())
            d->StopHideTimer();
        else
            d->StartHideTimer();
        break;
    case QEvent::Enter:
        if (button || menu)
            d->StopHideTimer();
        if (button) {
            if (d->MenuOf(button)) {
                // Placed before it is shown, so the menu does not appear at its old position
                // first.
                d->PlaceMenuUnderButton(button);
                d->ShowOnlyMenuOf(button);
            } else {
                // Lets another button's open menu close after the delay.
                d->StartHideTimer();
            }
            button->update();
        }
        break;
    case QEvent::Leave:
        // On the way from button to menu this starts the timer, and the menu's Enter stops it if
        // the pointer arrives within the delay.
        if (button || menu)
            d->StartHideTimer();
        break;
    case QEvent::Show:
        if (menu) {
            // Submenus come here as well, but no button is linked to them directly, so the style
            // switch finds nothing to do.
            d->SwitchButtonStyle(menu, BUTTON_ALTERNATE_STYLE);
            menu->setEnabled(true);
        }
        break;
    case QEvent::Hide:
        if (menu) {
            d->SwitchButtonStyle(menu, BUTTON_ORIGINAL_STYLE);
        } else if (button) {
            if (QMenu* buttonMenu = d->MenuOf(button))
                buttonMenu->setEnabled(false);
        }
        break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

void QVMenuManager::OnMenuActionTriggered()
{
    // QMenu also emits triggered for actions chosen in its submenus, so the sender is the linked
    // top menu and hiding it closes the whole tree.
    auto* menu = qobject_cast<QMenu*>(sender());
    if (!menu)
        return;
    menu->hide();
    // Only hover mode enables a menu again when it next shows; a click-mode
    // menu disabled here would open greyed out from then on.
    if (d->hoverMode)
        menu->setEnabled(false);
}

void QVMenuManager::OnMenuHideTimerTimeOut()
{
    d->HideAllMenus();
}

} // namespace Kvl::UiBase
