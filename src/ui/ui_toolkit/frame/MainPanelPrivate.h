#pragma once

#include <ui_base/menu/MenuBuilder.h>
#include <ui_base/panel/FloatingWidget.h>
#include <ui_toolkit/frame/ICloudSession.h>
#include <ui_toolkit/frame/MainWindow.h>
#include <ui_toolkit/frame/MoveBar.h>
#include <ui_toolkit/frame/NubeoSigninMenu.h>
#include <ui_toolkit/frame/SystemButtons.h>

#include <QPointer>

namespace Kvl::UiToolkit {

class MainPanelPrivate {
public:
    explicit MainPanelPrivate(MainWindow* window)
        : mainWindow(window), container(window ? new Kvl::UiBase::FloatingWidget(window) : nullptr)
    {}
    // The controls belong to the container, and the container to the window.
    virtual ~MainPanelPrivate() = default;

    // All guarded: the window and the menu are the program's, and the
    // container dies with the window, possibly before the panel.
    QPointer<MainWindow> mainWindow;
    QPointer<Kvl::UiBase::MenuBuilder> menu;
    QPointer<SystemButtons> systemButtons;
    QPointer<NubeoSigninMenu> signInMenu;
    QPointer<MoveBar> moveBar;
    QPointer<Kvl::UiBase::FloatingWidget> container;
    // The session whose announcements the panel hears.
    QPointer<ICloudSession> session;
};

} // namespace Kvl::UiToolkit
