#pragma once

#include <ui_base/toolkit/ScopedConnection.h>
#include <ui_toolkit/frame/MainPanel.h>

#include <QPointer>
#include <QRect>
#include <QSharedPointer>
#include <QStackedWidget>

namespace Kvl::UiToolkit {

class MainWindowPrivate {
public:
    virtual ~MainWindowPrivate() = default;
    virtual void Initialize() {}

    // Both belong to the program; guarded so that a page change or a raise
    // after either is gone never reaches freed memory.
    QPointer<QStackedWidget> mainContainer;
    QPointer<MainPanel> mainPanel;
    // Releasing the last handle breaks container currentChanged -> OnRaiseHUD.
    QSharedPointer<Kvl::UiBase::ScopedConnection> raiseConnection;
    int busyCount = 0;
    QRect savedNormalGeometry;
    bool fullScreen = false;
};

} // namespace Kvl::UiToolkit
