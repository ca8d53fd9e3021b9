#pragma once

#include "kvl_ui_base_export.h"

#include <ui_base/command/CommandBase.h>
#include <ui_base/command/CommandContext.h>

#include <QStringList>

#include <memory>

class QEvent;
class QWidget;

namespace Kvl::UiBase {

class CmdsViewController;
class FlyoutBase;
class FlyoutCommandPrivate;

// The base of commands that work through a panel opening beside their tool
// button. Triggering (or switching on a checkable command) begins the command
// instead of executing it: the begin context is pushed on the controller's
// command manager, commandBegan is announced and the tool button is asked to
// open the panel. The panel's Apply executes the command, Close (or switching
// the action off) finalizes it: the context is popped and commandEnded is
// announced. While begun, the command is its manager's running command.
//
// A panel that is a FlyoutBase drives the command through its signals; any
// other widget is a simple flyout that gets neither a context nor wiring.
// Applying runs on eQoSBackground, with execution notification on.
class KVL_UI_BASE_EXPORT FlyoutCommand : public CommandBase {
    Q_OBJECT

public:
    ~FlyoutCommand() override;

    // The flyout widget as a FlyoutBase, null when it is none.
    virtual FlyoutBase* flyout() const;
    // The flyout widget as given at construction; not owned.
    virtual QWidget* simpleFlyout() const;
    // True when the widget is no FlyoutBase (a missing widget counts as simple).
    virtual bool isSimpleFlyout() const;
    virtual bool isActive() const;

    // The base tags followed by the flyout tag.
    QStringList commandTags() const override;

public slots:
    // False, and nothing runs, when onBeforeExecute refuses.
    bool onExecute(bool checked = false) override;

protected:
    explicit FlyoutCommand(QWidget* flyoutWidget = nullptr, CmdsViewController* controller = nullptr);

    // Keeps the panel's enabled state equal to the command's.
    bool event(QEvent* event) override;

    // Subclasses set the flag when they begin and clear it when they finalize;
    // the base reads it only in onExitCommand.
    void setIsActive(bool active);

    // The context applied while the panel is open; empty by default.
    virtual CommandContext getBeginCommandContext() const;
    // Asked before each apply; false cancels the execution.
    virtual bool onBeforeExecute();

protected slots:
    virtual void onBegin();
    virtual void onFinalize();
    // Called when the panel's reset button is pressed; nothing by default.
    virtual void onReset();
    // Closes an open, visible panel from outside (which finalizes the command).
    virtual void onExitCommand();
    // Called on Escape in the panel; nothing by default.
    virtual void onESCKeyReleased();

private slots:
    void onTriggered(bool checked) override;
    void onToggled(bool checked) override;

private:
    void connectFlyout();
    void keepCheckedStateInSavedContexts(CmdsViewController& controller);

    std::unique_ptr<FlyoutCommandPrivate> d;
};

} // namespace Kvl::UiBase
