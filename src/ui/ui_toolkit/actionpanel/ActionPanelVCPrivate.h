#pragma once

#include <ui_base/command/CommandGroup.h>
#include <ui_base/panel/FloatingWidget.h>
#include <ui_base/toolbar/ActionPanel.h>
#include <ui_base/toolbar/ToolBar.h>
#include <ui_base/toolbar/ToolbarManager.h>
#include <ui_base/view/BaseView.h>

#include <QObject>
#include <QPointer>

#include <memory>

namespace Kvl::UiBase {
class BaseViewController;
class CmdMgr;
} // namespace Kvl::UiBase

namespace Kvl::UiToolkit {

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
    // The virtual group of the back button, when viewDidLoad made one.
    std::shared_ptr<UiBase::CommandGroup> backButtonGroup;

    // What hookUpMainContent delegated to this host, remembered apart from the
    // main view so that unhooking reaches them even after the view was given
    // another controller. Weak: the host never keeps them alive.
    std::weak_ptr<UiBase::BaseViewController> hookedController;
    std::weak_ptr<UiBase::CmdMgr> hookedManager;
};

} // namespace Kvl::UiToolkit
