/*
 * Lays out a row of four picture buttons that act on a QMainWindow and mirror its mode. An event
 * filter on the window leads each resize or state change to UpdateButtonStats, which restyles the
 * buttons and emits ShowFullScreen. That signal switches the Escape shortcut and reaches the
 * OnShowFullScreen slots of window and host. Where the window is a MainWindow, minimising,
 * maximising and restoring go through its own methods. The window is held by a guarded pointer, so
 * handlers test it before use.
 */
#include <common_res/String.h>
#include <common_res/Styles.h>
#include <ui_toolkit/frame/MainWindow.h>
#include <ui_toolkit/frame/SystemButtons.h>
#include <ui_toolkit/frame/SystemButtonsPrivate.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QMetaObject>
#include <QPainter>

namespace Kvl::UiToolkit {

namespace {

namespace Str = Kvl::Resource::String;

const QString kFullScreenImage = QStringLiteral(":/resources/images/sys_fullscreen_18.png");
const QString kFullScreenHoverImage = QStringLiteral(":/resources/images/sys_fullscreen_hover_18.png");
const QString kFullScreenRestoreImage = QStringLiteral(":/resources/images/sys_fullscreen_restore_18.png");
const QString kFullScreenRestoreHoverImage = QStringLiteral(":/resources/images/sys_fullscreen_restore_hover_18.png");
const QString kMinimizeImage = QStringLiteral(":/resources/images/sys_minimize_18.png");
const QString kMinimizeHoverImage = QStringLiteral(":/resources/images/sys_minimize_hover_18.png");
const QString kMaximizeImage = QStringLiteral(":/resources/images/sys_maximize_18.png");
const QString kMaximizeHoverImage = QStringLiteral(":/resources/images/sys_maximize_hover_18.png");
const QString kRestoreImage = QStringLiteral(":/resources/images/sys_restore_18.png");
const QString kRestoreHoverImage = QStringLiteral(":/resources/images/sys_restore_hover_18.png");
constexpr qreal kGroundRadius = 3.0;
const QString kCloseImage = QStringLiteral(":/resources/images/sys_window_close_18.png");
const QString kCloseHoverImage = QStringLiteral(":/resources/images/sys_window_close_hover_18.png");

constexpr int kButtonSize = 24;

// Each arg() call fills the lowest-numbered place marker left, so the normal image goes in first
// and the hover image second. Chaining works because the resource paths contain no percent markers
// themselves.
QString buttonStyle(const QString& styleTemplate, const QString& normalImage, const QString& hoverImage)
{
    return styleTemplate.arg(normalImage).arg(hoverImage);
}

QString systemStyle(const QString& normalImage, const QString& hoverImage)
{
    return buttonStyle(Kvl::Resource::Styles::Instance().ToolButtonSystem(), normalImage, hoverImage);
}

// Makes the buttons a sibling of host rather than its child; a null host, or one without a parent,
// gives a widget with no parent.
QWidget* parentOfHost(QWidget* host)
{
    return host ? host->parentWidget() : nullptr;
}

} // namespace

SystemButtons::SystemButtons(QMainWindow* window, QWidget* host)
    : SystemButtons(*new SystemButtonsPrivate(window, host), host)
{}

// Takes ownership of d through d_ptr, so it must be allocated with new and not be shared.
SystemButtons::SystemButtons(SystemButtonsPrivate& d, QWidget* host)
    : QWidget(parentOfHost(host), Qt::FramelessWindowHint), d_ptr(&d)
{
    Initialize();
}

// Defined here, where SystemButtonsPrivate is a complete type, because d_ptr deletes it. The
// guarded pointer is null if the window was destroyed first, and then there is no filter to
// remove.
SystemButtons::~SystemButtons()
{
    Q_D(SystemButtons);
    if (d->mainWindow)
        d->mainWindow->removeEventFilter(this);
}

void SystemButtons::Initialize()
{
    Q_D(SystemButtons);
    setAttribute(Qt::WA_TranslucentBackground);
    // The layout must exist before the first AddButton call, which appends to layout(); the order
    // of those calls is the order in the row.
    auto* layout = new QHBoxLayout(this);
    // With four 24-pixel buttons and no spacing, the row asks for 1 + 4 * 24 + 1 = 98 by 26
    // pixels.
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);

    const Kvl::Resource::Styles& styles = Kvl::Resource::Styles::Instance();
    d->fullScreenButton =
        AddButton(styles.ToolButtonSystem(), kFullScreenImage, kFullScreenHoverImage, SLOT(OnClickedFullscreen(bool)));
    d->minimizeButton =
        AddButton(styles.ToolButtonSystem(), kMinimizeImage, kMinimizeHoverImage, SLOT(OnClickedMinimize(bool)));
    d->maximizeButton =
        AddButton(styles.ToolButtonSystem(), kMaximizeImage, kMaximizeHoverImage, SLOT(OnClickedMaximize(bool)));
    d->closeButton =
        AddButton(styles.ToolButtonSystemClose(), kCloseImage, kCloseHoverImage, SLOT(OnClickedClose(bool)));
    // The buttons show only pictures; these are the names screen readers say.
    d->fullScreenButton->setAccessibleName(Str::FULL_SCREEN_BUTTON_TEXT);
    d->minimizeButton->setAccessibleName(Str::MINIMIZE_BUTTON_TEXT);
    d->maximizeButton->setAccessibleName(Str::MAXIMIZE_BUTTON_TEXT);
    d->closeButton->setAccessibleName(Str::CLOSE_BUTTON_TEXT);

    d->escapeShortcut = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    d->escapeShortcut->setContext(Qt::ApplicationShortcut);
    // What the shortcut page says of it.
    d->escapeShortcut->setWhatsThis(Str::LEAVE_FULL_SCREEN_KEY_TEXT);
    // With application-wide context an enabled shortcut would take Escape from other widgets too,
    // so it stays off until OnFullscreenModeChanged reports full screen.
    d->escapeShortcut->setEnabled(false);
    connect(d->escapeShortcut, &QShortcut::activated, this, &SystemButtons::OnExitFullscreen);

    connect(this, &SystemButtons::ShowFullScreen, this, &SystemButtons::OnFullscreenModeChanged);
    ConnectShowFullScreenTo(d->mainWindow);
    // The main panel hands in its window as host: one connection, so that
    // the window hears each change once.
    if (d->host != d->mainWindow)
        ConnectShowFullScreenTo(d->host);

    // Installed last, because the filter leads to UpdateButtonStats, which uses the button
    // pointers without testing them.
    if (d->mainWindow)
        d->mainWindow->installEventFilter(this);
}

// Connects receivers known just as QObject, hence the lookup by signature at run time. One that
// lacks the slot is passed over quietly, where a string-based connect would print a warning.
void SystemButtons::ConnectShowFullScreenTo(QObject* receiver)
{
    if (!receiver)
        return;
    // indexOfSlot compares normalised signatures; the result is computed once and shared by later
    // calls.
    static const QByteArray slot = QMetaObject::normalizedSignature("OnShowFullScreen(bool)");
    if (receiver->metaObject()->indexOfSlot(slot.constData()) < 0)
        return;
    connect(this, SIGNAL(ShowFullScreen(bool)), receiver, SLOT(OnShowFullScreen(bool)));
}

QToolButton* SystemButtons::AddButton(const QString& styleTemplate, const QString& normalImage,
                                      const QString& hoverImage, const char* slot)
{
    auto* button = new QToolButton(this);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAttribute(Qt::WA_TranslucentBackground);
    button->setAutoFillBackground(false);
    button->setFixedSize(kButtonSize, kButtonSize);
    QPalette palette = button->palette();
    palette.setBrush(QPalette::Button, Qt::NoBrush);
    button->setPalette(palette);
    button->setStyleSheet(buttonStyle(styleTemplate, normalImage, hoverImage));
    // The slot arrives as SLOT() text, so the string form of connect is needed and the named slot
    // must accept a bool or nothing.
    connect(button, SIGNAL(clicked(bool)), this, slot);
    layout()->addWidget(button);
    return button;
}

// Reads the mode from the window instead of remembering clicks, so it may be called at any time
// and repeatedly.
void SystemButtons::UpdateButtonStats()
{
    Q_D(SystemButtons);
    if (!d->mainWindow)
        return;
    const bool maximized = d->mainWindow->isMaximized();
    d->maximizeButton->setStyleSheet(maximized ? systemStyle(kRestoreImage, kRestoreHoverImage)
                                               : systemStyle(kMaximizeImage, kMaximizeHoverImage));
    d->maximizeButton->setAccessibleName(maximized ? Str::RESTORE_BUTTON_TEXT : Str::MAXIMIZE_BUTTON_TEXT);
    const bool fullScreen = d->mainWindow->isFullScreen();
    // Sent on every call, not just on a change: resizing an ordinary window sends false again and
    // again, so receivers must tolerate repeats.
    emit ShowFullScreen(fullScreen);
    d->fullScreenButton->setStyleSheet(fullScreen ? systemStyle(kFullScreenRestoreImage, kFullScreenRestoreHoverImage)
                                                  : systemStyle(kFullScreenImage, kFullScreenHoverImage));
    d->fullScreenButton->setAccessibleName(fullScreen ? Str::EXIT_FULL_SCREEN_BUTTON_TEXT
                                                      : Str::FULL_SCREEN_BUTTON_TEXT);
}

bool SystemButtons::eventFilter(QObject* watched, QEvent* event)
{
    Q_D(SystemButtons);
    // A change of mode that keeps the size (a window already as large as the
    // available area, say) must refresh the images too.
    if (watched == d->mainWindow.data()
        && (event->type() == QEvent::Resize || event->type() == QEvent::WindowStateChange)) {
        UpdateButtonStats();
    }
    // The filter just watches; the base class's answer lets the window go on to handle the event
    // itself.
    return QWidget::eventFilter(watched, event);
}

QToolButton* SystemButtons::FullScreenButton() const
{
    Q_D(const SystemButtons);
    return d->fullScreenButton;
}

QToolButton* SystemButtons::MinimizeButton() const
{
    Q_D(const SystemButtons);
    return d->minimizeButton;
}

QToolButton* SystemButtons::MaximizeButton() const
{
    Q_D(const SystemButtons);
    return d->maximizeButton;
}

QToolButton* SystemButtons::CloseButton() const
{
    Q_D(const SystemButtons);
    return d->closeButton;
}

QShortcut* SystemButtons::EscapeShortcut() const
{
    Q_D(const SystemButtons);
    return d->escapeShortcut;
}

void SystemButtons::OnClickedMinimize(bool)
{
    // qobject_cast gives null for a null pointer as well, so one test covers a window that is gone
    // and one that is not a MainWindow.
    Q_D(SystemButtons);
    if (auto* window = qobject_cast<MainWindow*>(d->mainWindow.data()))
        window->ShowMinimized();
}

void SystemButtons::OnClickedMaximize(bool)
{
    Q_D(SystemButtons);
    QMainWindow* window = d->mainWindow;
    if (!window)
        return;
    auto* main = qobject_cast<MainWindow*>(window);
    if (window->isMaximized()) {
        if (main)
            main->ShowNormal();
        else
            window->showNormal();
    } else {
        if (main)
            main->ShowMaximized();
        else
            window->showMaximized();
    }
    // Refreshes at once; the event filter may run the same update again for this change, which
    // does no harm.
    UpdateButtonStats();
}

void SystemButtons::OnClickedFullscreen(bool)
{
    Q_D(SystemButtons);
    if (!d->mainWindow)
        return;
    // Leaving takes the same path as the Escape shortcut, so both end full screen alike.
    if (d->mainWindow->isFullScreen())
        OnExitFullscreen();
    else
        d->mainWindow->showFullScreen();
    UpdateButtonStats();
}

// Does not touch the images itself: the window's state change reaches eventFilter, which updates
// them.
void SystemButtons::OnEnterFullscreen()
{
    Q_D(SystemButtons);
    if (d->mainWindow)
        d->mainWindow->showFullScreen();
}

void SystemButtons::OnExitFullscreen()
{
    Q_D(SystemButtons);
    QMainWindow* window = d->mainWindow;
    if (!window)
        return;
    if (auto* main = qobject_cast<MainWindow*>(window))
        main->ShowNormal();
    else
        window->showNormal();
}

// Connected to this object's own ShowFullScreen signal, so the shortcut follows the mode however
// it was changed.
void SystemButtons::OnFullscreenModeChanged(bool fullScreen)
{
    Q_D(SystemButtons);
    d->escapeShortcut->setEnabled(fullScreen);
}

// close() sends a close event that the window may refuse, so nothing here assumes it is gone
// afterwards.
void SystemButtons::OnClickedClose(bool)
{
    Q_D(SystemButtons);
    if (d->mainWindow)
        d->mainWindow->close();
}

// The buttons stand on a ground of their own, as the title does: their light
// marks read on the editor's white view as on the dark dashboard.
void SystemButtons::paintEvent(QPaintEvent*)
{
    // The widget's background is translucent, so the corners outside the rounded rectangle stay
    // clear; the child buttons are drawn on top.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Kvl::Resource::Styles::Instance().ColorCaptionBack());
    painter.drawRoundedRect(QRectF(rect()), kGroundRadius, kGroundRadius);
}

} // namespace Kvl::UiToolkit
