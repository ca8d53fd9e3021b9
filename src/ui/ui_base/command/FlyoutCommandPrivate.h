#pragma once

#include <ui_base/command/CmdMgr.h>

#include <QPointer>
#include <QWidget>

namespace Kvl::UiBase {

class FlyoutCommandPrivate {
public:
    explicit FlyoutCommandPrivate(QWidget* widget) : flyoutWidget(widget) {}

    // Not owned; guarded, as the panel may go before the command.
    QPointer<QWidget> flyoutWidget;
    // Kept by subclasses through setIsActive.
    bool active = false;
    // Between a begin and its finalize: the begin context is on the manager's
    // stack (for a FlyoutBase panel) and commandBegan has been announced.
    bool open = false;
    // The begin context pushed on the manager; taken back by this token alone.
    bool contextPushed = false;
    CmdMgr::ContextToken contextToken = 0;
};

} // namespace Kvl::UiBase
