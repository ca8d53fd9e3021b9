#pragma once

#include "kvl_ui_toolkit_export.h"

#include <ui_base/command/CmdMgrProtocol.h>
#include <ui_base/command/CommandStateProtocol.h>
#include <ui_base/view/BaseViewController.h>
#include <ui_base/view/PresentViewProtocol.h>

#include <QEvent>
#include <QString>

#include <memory>

class QObject;

namespace Kvl::UiBase {
class ActionPanel;
class BaseView;
class CmdMgr;
class CommandBag;
class CommandBase;
class ToolBar;
} // namespace Kvl::UiBase

namespace Kvl::UiToolkit {

class ActionPanelVCPrivate;

// Hosts one view controller (the main view) between two floating command
// panels: the tool panel at the bottom and the action panel at the left. The
// panels show the hosted controller's "actionpanel", "toolpanel" and
// "dynamic_toolpanel" groups and follow its command manager as commands come
// and go. The host also presents what the hosted controller presents, can
// show a back button that dismisses it, and always shows the feedback button.
// Main thread only.
class KVL_UI_TOOLKIT_EXPORT ActionPanelVC : public UiBase::BaseViewController,
                                            public UiBase::CmdMgrProtocol,
                                            public UiBase::CommandStateProtocol,
                                            public UiBase::PresentViewProtocol {
    Q_OBJECT

public:
    ActionPanelVC();
    ~ActionPanelVC() override;

    ActionPanelVC(const ActionPanelVC&) = delete;
    ActionPanelVC& operator=(const ActionPanelVC&) = delete;

    UiBase::ToolBar* getToolPanel() const;
    void enableToolPanel(bool enable);
    bool isToolPanelEnabled() const;
    UiBase::ActionPanel* getActionPanel() const;
    UiBase::BaseView* getMainView() const;
    // The main view's controller; null while it has none.
    UiBase::BaseViewController* getMainViewController() const;

    // Replaces the hosted view: the old one is unhooked and closed. Null, the
    // current main view and the host's own view change nothing.
    virtual void setMainView(UiBase::BaseView* view);
    // The controller's view becomes the main view; null changes nothing.
    virtual void setMainViewController(UiBase::BaseViewController* controller);
    // Read by viewDidLoad only: a flag set later adds no button.
    virtual bool backButton() const;
    virtual void setBackButton(bool show);
    // Closes the open leaf menus of both panels.
    virtual bool hidePopups();

    // Own view, panels, main view and the running flyout; never consumes.
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Takes the hosted view along to the new own view; null changes nothing.
    void setView(UiBase::BaseView* view) override;
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;
    bool viewWillClose() override;
    // Turns the back button of a presented host on, then presents as the base does.
    bool presentViewController(UiBase::BaseViewController* controller, UiBase::ETransitionDirection direction) override;
    // Refused, changing nothing, while the hosted controller may not shut down.
    bool dismissViewController() override;

    // The hosted command manager's registrations.
    void commandAdded(UiBase::CmdMgr* manager, UiBase::CommandBase* command) override;
    void commandRemoved(UiBase::CmdMgr* manager, QString id) override;

    // The action-panel commands' interactive phases.
    void commandBegan(UiBase::CommandBase* command) override;
    void commandEnded(UiBase::CommandBase* command) override;
    void commandBeganExecuting(UiBase::CommandBase* command, bool checked) override;
    void commandEndedExecuting(UiBase::CommandBase* command, bool checked) override;

protected:
    // Undo exactly what hookUpMainContent did, also when the main view has
    // since lost its controller or got another one.
    virtual void unhookMainContent();
    virtual void hookUpMainContent();

private:
    void initButtonSize(UiBase::ToolBar* panel, bool actionPanel);
    void initToolPanel();
    void hookDynamicCommandsProtocolWithToolbarManager(const UiBase::CommandBag& bag, bool hook);
    void activateTopLevelParentWindowWhenNeeded();
    void placeMainViewInOwnView();
    void addBackButton();
    void addFeedbackButton();
    void onKeyReleasedInOwnView(QEvent* event);
    void onApplicationEvent(QEvent::Type type);

    std::unique_ptr<ActionPanelVCPrivate> d;
};

} // namespace Kvl::UiToolkit
