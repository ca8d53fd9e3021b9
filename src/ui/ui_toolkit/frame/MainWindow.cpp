#include <ui_base/window/UiUtils.h>
#include <ui_toolkit/frame/FrameEdgeResizer.h>
#include <ui_toolkit/frame/MainWindow.h>
#include <ui_toolkit/frame/MainWindowPrivate.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace Kvl::UiToolkit {

namespace {

// The screen that holds most of the window: its centre decides, as a window
// manager would; a window off every screen falls back to its own screen.
QScreen* screenOf(const QWidget& window)
{
    if (QScreen* screen = QGuiApplication::screenAt(window.frameGeometry().center()))
        return screen;
    if (window.windowHandle() && window.windowHandle()->screen())
        return window.windowHandle()->screen();
    return QGuiApplication::primaryScreen();
}

} // namespace

MainWindow::MainWindow(QWidget* parent, Qt::WindowFlags flags) : MainWindow(*new MainWindowPrivate, parent, flags) {}

MainWindow::MainWindow(MainWindowPrivate& d, QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags), d_ptr(&d)
{
    d_ptr->Initialize();
    // A child of the window; idle unless the window is frameless.
    new FrameEdgeResizer(this);
    Kvl::UiBase::loadToolkitStyleSheet();
}

MainWindow::~MainWindow() = default;

MainWindow* MainWindow::FindMainWindow(QWidget* widget)
{
    if (widget) {
        for (QWidget* w = widget->parentWidget(); w; w = w->parentWidget()) {
            if (auto* window = qobject_cast<MainWindow*>(w))
                return window;
        }
        return nullptr;
    }
    const QWidgetList topLevels = QApplication::topLevelWidgets();
    for (QWidget* w : topLevels) {
        if (auto* window = qobject_cast<MainWindow*>(w))
            return window;
    }
    return nullptr;
}

QStackedWidget* MainWindow::MainContainer()
{
    Q_D(MainWindow);
    return d->mainContainer.data();
}

void MainWindow::SetMainContainer(QStackedWidget* container)
{
    Q_D(MainWindow);
    d->mainContainer = container;
    if (!container) {
        d->raiseConnection.reset();
        return;
    }
    d->raiseConnection = QSharedPointer<Kvl::UiBase::ScopedConnection>::create(container, SIGNAL(currentChanged(int)),
                                                                               this, SLOT(OnRaiseHUD()));
}

void MainWindow::ShowControls(bool) {}

void MainWindow::SetBusyMode(bool busy)
{
    Q_D(MainWindow);
    if (busy) {
        if (d->busyCount == 0)
            EnterBusyMode();
        ++d->busyCount;
        return;
    }
    if (d->busyCount == 0)
        return;
    if (--d->busyCount == 0)
        ExitBusyMode();
}

bool MainWindow::IsInBusyMode()
{
    Q_D(MainWindow);
    return d->busyCount > 0;
}

bool MainWindow::IsInFullScreenMode()
{
    Q_D(MainWindow);
    return d->fullScreen;
}

MainPanel* MainWindow::GetMainPanel() const
{
    Q_D(const MainWindow);
    return d->mainPanel.data();
}

void MainWindow::EnterBusyMode() {}

void MainWindow::ExitBusyMode() {}

void MainWindow::SetFullScreenMode(bool fullScreen)
{
    Q_D(MainWindow);
    d->fullScreen = fullScreen;
}

void MainWindow::SetMainPanel(MainPanel* panel)
{
    Q_D(MainWindow);
    d->mainPanel = panel;
}

void MainWindow::OnRaiseHUD()
{
    Q_D(MainWindow);
    if (d->mainPanel)
        d->mainPanel->RaiseMe();
}

void MainWindow::ShowMinimized()
{
    showMinimized();
}

void MainWindow::ShowMaximized()
{
    Q_D(MainWindow);
    if (!d->savedNormalGeometry.isValid())
        d->savedNormalGeometry = normalGeometry();
    const QRect available = screenOf(*this)->availableGeometry();
    setMaximumSize(available.size());
    // The window is given the area itself, less its frame, before it is
    // maximised: an X display without a window manager has nobody to act on
    // the request, and moving or resizing a maximised window takes its
    // maximised state away. A frameless window's frame is its client area.
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    const QMargins frameMargins(client.left() - frame.left(), client.top() - frame.top(),
                                frame.right() - client.right(), frame.bottom() - client.bottom());
    setGeometry(available.marginsRemoved(frameMargins));
    showMaximized();
}

void MainWindow::ShowNormal()
{
    Q_D(MainWindow);
    showNormal();
    if (d->savedNormalGeometry.isValid())
        setGeometry(d->savedNormalGeometry);
    d->savedNormalGeometry = QRect();
}

QRect MainWindow::SavedNormalGeometry() const
{
    Q_D(const MainWindow);
    return d->savedNormalGeometry;
}

} // namespace Kvl::UiToolkit
