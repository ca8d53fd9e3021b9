#pragma once

#include "kvl_ui_base_export.h"

#include <ui_base/command/CmdMgr.h>
#include <ui_base/tool/ToolStack.h>
#include <ui_base/view/BaseViewController.h>

#include <memory>

class QCursor;

namespace Kvl::UiBase {

class BaseView;
class CommandBase;
class CommandGroup;
class InteractiveTool;
class CmdsViewControllerPrivate;

// A view controller that carries commands and interactive tools: it is its own
// command manager and its own tool stack. Once its view has loaded it registers
// the commands the app plug-ins contribute. The view's input goes first to the
// running command when that command is a ViewResponder, then to the tool of the
// event's mouse button. While a command with execution notification executes,
// a busy cursor and the command's texts are shown; the view's cursor follows
// the left-button tool and any operating tool.
//
// Like every shared object of the framework, the controller must be owned
// through a shared pointer (its view does that) before commands or tools are
// added to it.
class KVL_UI_BASE_EXPORT CmdsViewController : public BaseViewController, public ToolStack, public CmdMgr {
    Q_OBJECT

public:
    // No view and no standard groups: the three group accessors answer null.
    CmdsViewController();
    // The view (not null) owns the controller; the three standard groups are
    // made here. Derived controllers fill them and add them to the manager.
    explicit CmdsViewController(BaseView* view);
    ~CmdsViewController() override;

    CmdsViewController(const CmdsViewController&) = delete;
    CmdsViewController& operator=(const CmdsViewController&) = delete;

    // Not owned by the caller; null for a controller made without a view, or
    // once the manager that took the group over has released it.
    CommandGroup* ActionPanelGroup() const;
    // Its commands may be checked together (not exclusive).
    CommandGroup* ToolPanelGroup() const;
    CommandGroup* DynamicToolPanelGroup() const;

    // Registers the apps' commands, in load order, after the base operation.
    void viewDidLoad() override;
    // Unchecks and removes every command, then answers the base operation.
    bool viewWillClose() override;

    // Input: the running command first when it is a ViewResponder, then the tools.
    bool mouseDoubleClick(QMouseEvent* event) override;
    bool mouseMove(QMouseEvent* event) override;
    bool mousePress(QMouseEvent* event) override;
    bool mouseRelease(QMouseEvent* event) override;
    bool mouseWheel(QWheelEvent* event) override;
    bool mouseEnter(QEvent* event) override;
    bool mouseLeave(QEvent* event) override;
    bool mouseDragEnter(QDragEnterEvent* event) override;
    bool mouseDragLeave(QDragLeaveEvent* event) override;
    bool mouseDragMove(QDragMoveEvent* event) override;
    bool mouseDrop(QDropEvent* event) override;
    bool keyPress(QKeyEvent* event) override;
    bool keyRelease(QKeyEvent* event) override;

    // Busy cursor and notification texts of commands that ask for them.
    void commandBeganExecuting(CommandBase* command, bool checked) override;
    void commandEndedExecuting(CommandBase* command, bool checked) override;

    // The view's cursor following the tools.
    void toolActivated(InteractiveTool* tool) override;
    void toolDeactivated(InteractiveTool* tool) override;
    void toolBeganOperating(InteractiveTool* tool) override;
    void toolEndedOperating(InteractiveTool* tool) override;
    void toolSuspended(InteractiveTool* tool) override;
    void toolResumed(InteractiveTool* tool) override;
    void toolCursorChange(InteractiveTool* tool) override;

    // The view cursors saved by tool activations and operations, last on top.
    int savedCursorCount() const;

private:
    std::unique_ptr<CmdsViewControllerPrivate> d;
};

} // namespace Kvl::UiBase
