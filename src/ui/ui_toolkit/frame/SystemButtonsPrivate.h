#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QShortcut>
#include <QToolButton>

namespace Kvl::UiToolkit {

class SystemButtonsPrivate {
public:
    SystemButtonsPrivate(QMainWindow* window, QWidget* host) : mainWindow(window), host(host) {}
    virtual ~SystemButtonsPrivate() = default;

    // The window outlives its buttons in the frame, but a caller's window is
    // guarded all the same: a click after it is gone does nothing.
    QPointer<QMainWindow> mainWindow;
    QPointer<QWidget> host;
    // Children of the widget.
    QToolButton* maximizeButton = nullptr;
    QToolButton* minimizeButton = nullptr;
    QToolButton* fullScreenButton = nullptr;
    QToolButton* closeButton = nullptr;
    QShortcut* escapeShortcut = nullptr;
};

} // namespace Kvl::UiToolkit
