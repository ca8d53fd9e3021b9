#pragma once

#include <ui_base/command/CommandGroup.h>
#include <ui_base/panel/FloatingWidget.h>
#include <ui_base/toolbar/ActionPanel.h>
#include <ui_base/toolbar/ToolBar.h>
#include <ui_base/toolbar/ToolbarManager.h>
#include <ui_base/view/BaseView.h>

#include <QEvent>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <utility>

namespace Kvl::UiBase {
class BaseViewController;
class CmdMgr;
} // namespace Kvl::UiBase

namespace Kvl::UiToolkit {

// Watches the whole application for its activation and for pointer moves
// anywhere in it. Kept apart from the controller's own filter: an application
// filter also sees every event of the objects the controller filters, which
// would then be handled twice (a modifier release posted twice, say).
class ApplicationWatcher : public QObject {
public:
    using Handler = std::function<void(QEvent::Type)>;

    ApplicationWatcher(Handler handler, QObject* parent) : QObject(parent), handler(std::move(handler)) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ApplicationActivate:
        case QEvent::ApplicationDeactivate:
        case QEvent::MouseMove: handler(event->type()); break;
        default: break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    Handler handler;
};

class ActionPanelVCPrivate {
public:
    QPointer<UiBase::FloatingWidget> actionPanelContainer;
    QPointer<UiBase::ActionPanel> actionPanel;
    QPointer<UiBase::FloatingWidget> toolPanelContainer;
    QPointer<UiBase::ToolBar> toolPanel;
    QPointer<UiBase::BaseView> mainView;
    QPointer<UiBase::ToolbarManager> toolbarManager;
    bool backButton = false;
    // Guarded: a flyout may be destroyed before its command ends.
    QPointer<QObject> watchedFlyout;
    bool applicationInactive = false;
    QPointer<ApplicationWatcher> applicationWatcher;
    // The virtual group of the back button, when viewDidLoad made one.
    std::shared_ptr<UiBase::CommandGroup> backButtonGroup;

    // What hookUpMainContent delegated to this host, remembered apart from the
    // main view so that unhooking reaches them even after the view was given
    // another controller. Weak: the host never keeps them alive.
    std::weak_ptr<UiBase::BaseViewController> hookedController;
    std::weak_ptr<UiBase::CmdMgr> hookedManager;
};

} // namespace Kvl::UiToolkit
