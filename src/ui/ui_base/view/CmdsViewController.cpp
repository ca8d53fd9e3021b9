#include "CmdsViewController.h"

#include "CmdsViewControllerPrivate.h"

#include <Mavix/Core/Dispatch.h>
#include <app_service/appapi/IAppManager.h>
#include <app_service/service/ApplicationService.h>
#include <common_res/String.h>
#include <ui_base/command/CommandBase.h>
#include <ui_base/command/CommandGroup.h>
#include <ui_base/tool/InteractiveTool.h>
#include <ui_base/view/BaseView.h>

#include <QActionGroup>
#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>

#include <exception>

namespace Kvl::UiBase {

namespace {

constexpr int kNotificationInterval = 3000;

CommandGroup* makeStandardGroup(const QString& toolTip, const QString& objectName)
{
    return new CommandGroup(QString(), toolTip, objectName);
}

// A group nobody took into shared ownership would otherwise be leaked.
void deleteIfUnowned(CommandGroup* group)
{
    if (group != nullptr && group->weak_from_this().expired())
        delete group;
}

EToolActivationButton buttonOf(const QMouseEvent* event)
{
    return static_cast<EToolActivationButton>(event->button());
}

// Right before middle before left; left also when no button is held.
EToolActivationButton moveButtonOf(const QMouseEvent* event)
{
    const Qt::MouseButtons held = event->buttons();
    if (held & Qt::RightButton)
        return EToolActivationButton_Right;
    if (held & Qt::MiddleButton)
        return EToolActivationButton_Middle;
    return EToolActivationButton_Left;
}

// Runs the call on the main queue, where the completions of executions are
// queued too, so that a beginning and an end sent from a worker stay in order.
// Skipped when the controller or the command has gone by then.
template<class Call>
void onMainQueue(CmdsViewController* controller, CommandBase* command, Call call)
{
    QPointer<CmdsViewController> guardedController(controller);
    QPointer<CommandBase> guardedCommand(command);
    (void)Mavix::Core::dispatchAsync(
        [guardedController, guardedCommand, call]() {
            if (guardedController && guardedCommand)
                call(*guardedController, guardedCommand.data());
        },
        Mavix::Core::eQoSMain);
}

} // namespace

CmdsViewController::CmdsViewController()
    : BaseViewController(), ToolStack(), CmdMgr(), d(std::make_unique<CmdsViewControllerPrivate>())
{}

CmdsViewController::CmdsViewController(BaseView* view)
    : BaseViewController(view), ToolStack(), CmdMgr(), d(std::make_unique<CmdsViewControllerPrivate>())
{
    namespace Str = Kvl::Resource::String;
    d->actionPanelGroup = makeStandardGroup(Str::ACTIONS_GROUP_TEXT, Str::COMMAND_ACTIONPANEL_GROUP_ID);
    d->toolPanelGroup = makeStandardGroup(Str::TOOLS_GROUP_TEXT, Str::COMMAND_TOOLPANEL_GROUP_ID);
    d->dynamicToolPanelGroup =
        makeStandardGroup(Str::DYNAMIC_TOOLS_GROUP_TEXT, Str::COMMAND_DYNAMIC_TOOLPANEL_GROUP_ID);
    // Tools of the tool panel may be switched on together.
    if (QActionGroup* actions = d->toolPanelGroup->groupActionGroup())
        actions->setExclusive(false);
}

CmdsViewController::~CmdsViewController()
{
    // Executions still marked busy would leave the busy cursor up for good.
    for (int count : qAsConst(d->notifiedExecutions)) {
        for (int i = 0; i < count && QApplication::overrideCursor() != nullptr; ++i)
            QApplication::restoreOverrideCursor();
    }
    deleteIfUnowned(d->actionPanelGroup);
    deleteIfUnowned(d->toolPanelGroup);
    deleteIfUnowned(d->dynamicToolPanelGroup);
}

CommandGroup* CmdsViewController::ActionPanelGroup() const
{
    return d->actionPanelGroup;
}

CommandGroup* CmdsViewController::ToolPanelGroup() const
{
    return d->toolPanelGroup;
}

CommandGroup* CmdsViewController::DynamicToolPanelGroup() const
{
    return d->dynamicToolPanelGroup;
}

int CmdsViewController::savedCursorCount() const
{
    return d->savedCursors.size();
}

void CmdsViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    const QList<CommandBase*> commands =
        Kvl::Services::ApplicationService::GetInstance().GetAppManager().createCommands(this);
    for (CommandBase* command : commands) {
        if (command == nullptr)
            continue;
        // App code is foreign: a command the manager refuses (or throws on, as
        // for a missing id) is not left behind half-owned.
        CommandBase* registered = nullptr;
        try {
            registered = addCommand(command);
        } catch (const std::exception& error) {
            qWarning("An app command was not registered: %s", error.what());
        }
        if (registered == nullptr && command->weak_from_this().expired())
            delete command;
    }
}

// The inactive context is applied at once, groups first: queued (setContext),
// it would run after the removal below and find no command left to uncheck.
bool CmdsViewController::viewWillClose()
{
    const CommandContext inactive = inactiveContext();
    for (const bool groups : {true, false}) {
        for (auto entry = inactive.get().cbegin(); entry != inactive.get().cend(); ++entry) {
            CommandBase* command = findCommand(entry.key());
            if (command != nullptr && (qobject_cast<CommandGroup*>(command) != nullptr) == groups)
                command->setCommandState(entry.value());
        }
    }
    removeAllCommands();
    return BaseViewController::viewWillClose();
}

// Input routing. The running command is held for the whole operation, so that
// it cannot go while its own handler runs.

bool CmdsViewController::mouseDoubleClick(QMouseEvent* event)
{
    const std::shared_ptr<CommandBase> running = runningCommand();
    if (auto* responder = dynamic_cast<ViewResponder*>(running.get()); responder && responder->mouseDoubleClick(event))
        return true;
    const std::shared_ptr<InteractiveTool> operating = getOperatingTool();
    const std::shared_ptr<InteractiveTool> tool = getTool(buttonOf(event));
    if (operating && operating != tool)
        operating->endOperation();
    return tool->mouseDoubleClick(event);
}

bool CmdsViewController::mousePress(QMouseEvent* event)
{
    const std::shared_ptr<CommandBase> running = runningCommand();
    if (auto* responder = dynamic_cast<ViewResponder*>(running.get()); responder && responder->mousePress(event))
        return true;
    const EToolActivationButton button = buttonOf(event);
    const std::shared_ptr<InteractiveTool> operating = getOperatingTool();
    const std::shared_ptr<InteractiveTool> tool = getTool(button);
    if (operating && operating != tool)
        operating->endOperation();
    if (button == EToolActivationButton_Right) {
        // Kept until a drag shows that the press was meant for the right tool.
        delete pendingRightPress;
        pendingRightPress = new QMouseEvent(*event);
        return false;
    }
    return tool->mousePress(event);
}

bool CmdsViewController::mouseMove(QMouseEvent* event)
{
    const std::shared_ptr<CommandBase> running = runningCommand();
    if (auto* responder = dynamic_cast<ViewResponder*>(running.get()); responder && responder->mouseMove(event))
        return true;
    const EToolActivationButton button = moveButtonOf(event);
    if (const std::shared_ptr<InteractiveTool> operating = getOperatingTool())
        return operating->mouseMove(event);
    const std::shared_ptr<InteractiveTool> tool = getTool(button);
    if (button == EToolActivationButton_Right && pendingRightPress != nullptr) {
        QMouseEvent* press = pendingRightPress;
        pendingRightPress = nullptr;
        (void)tool->mousePress(press);
        delete press;
    }
    return tool->mouseMove(event);
}

bool CmdsViewController::mouseRelease(QMouseEvent* event)
{
    const std::shared_ptr<CommandBase> running = runningCommand();
    if (auto* responder = dynamic_cast<ViewResponder*>(running.get()); responder && responder->mouseRelease(event))
        return true;
    delete pendingRightPress;
    pendingRightPress = nullptr;
    if (const std::shared_ptr<InteractiveTool> operating = getOperatingTool())
        return operating->mouseRelease(event);
    return false;
}

bool CmdsViewController::mouseWheel(QWheelEvent* event)
{
    const std::shared_ptr<CommandBase> running = runningCommand();
    if (auto* responder = dynamic_cast<ViewResponder*>(running.get()); responder && responder->mouseWheel(event))
        return true;
    const std::shared_ptr<InteractiveTool> wheelTool = getTool(EToolActivationButton_Wheel);
    const std::shared_ptr<InteractiveTool> leftTool = getTool(EToolActivationButton_Left);
    const std::shared_ptr<InteractiveTool> operating = getOperatingTool();
    if (operating && operating != wheelTool)
        return false;
    if (leftTool->mouseWheel(event))
        return true;
    return wheelTool->mouseWheel(event);
}

bool CmdsViewController::mouseEnter(QEvent* event)
{
    const std::shared_ptr<CommandBase> running = runningCommand();
    auto* responder = dynamic_cast<ViewResponder*>(running.get());
    return responder != nullptr && responder->mouseEnter(event);
}

bool CmdsViewController::mouseLeave(QEvent* event)
{
    const std::shared_ptr<CommandBase> running = runningCommand();
    auto* responder = dynamic_cast<ViewResponder*>(running.get());
    return responder != nullptr && responder->mouseLeave(event);
}

bool CmdsViewController::mouseDragEnter(QDragEnterEvent* event)
{
    const std::shared_ptr<CommandBase> running = runningCommand();
    auto* responder = dynamic_cast<ViewResponder*>(running.get());
    return responder != nullptr && responder->mouseDragEnter(event);
}

bool CmdsViewController::mouseDragLeave(QDragLeaveEvent* event)
{
    const std::shared_ptr<CommandBase> running = runningCommand();
    auto* responder = dynamic_cast<ViewResponder*>(running.get());
    return responder != nullptr && responder->mouseDragLeave(event);
}

bool CmdsViewController::mouseDragMove(QDragMoveEvent* event)
{
    const std::shared_ptr<CommandBase> running = runningCommand();
    auto* responder = dynamic_cast<ViewResponder*>(running.get());
    return responder != nullptr && responder->mouseDragMove(event);
}

bool CmdsViewController::mouseDrop(QDropEvent* event)
{
    const std::shared_ptr<CommandBase> running = runningCommand();
    auto* responder = dynamic_cast<ViewResponder*>(running.get());
    return responder != nullptr && responder->mouseDrop(event);
}

bool CmdsViewController::keyPress(QKeyEvent* event)
{
    const std::shared_ptr<CommandBase> running = runningCommand();
    if (auto* responder = dynamic_cast<ViewResponder*>(running.get()); responder && responder->keyPress(event))
        return true;
    return getTool(EToolActivationButton_Left)->keyPress(event);
}

bool CmdsViewController::keyRelease(QKeyEvent* event)
{
    const std::shared_ptr<CommandBase> running = runningCommand();
    if (auto* responder = dynamic_cast<ViewResponder*>(running.get()); responder && responder->keyRelease(event))
        return true;
    return getTool(EToolActivationButton_Left)->keyRelease(event);
}

// Execution notifications. Cursor and notification bar belong to the GUI
// thread; a notification from elsewhere is carried there, in order.

void CmdsViewController::commandBeganExecuting(CommandBase* command, bool checked)
{
    if (command == nullptr)
        return;
    if (!Mavix::Core::isMainThread()) {
        onMainQueue(this, command, [checked](CmdsViewController& self, CommandBase* live) {
            self.commandBeganExecuting(live, checked);
        });
        return;
    }
    if (!command->isExecutionNotificationEnabled())
        return;
    ++d->notifiedExecutions[command];
    QApplication::setOverrideCursor(Qt::BusyCursor);
    const QString beginText = command->getExecutionNotificationMessage(CommandBase::ExecutionBegin);
    if (!beginText.isEmpty())
        showNotification(beginText, ENotificationFadeOption_FadeInPulse, kNotificationInterval, false);
}

// What the beginning pushed is popped, whatever the command's setting says now.
void CmdsViewController::commandEndedExecuting(CommandBase* command, bool checked)
{
    if (command == nullptr)
        return;
    if (!Mavix::Core::isMainThread()) {
        onMainQueue(this, command, [checked](CmdsViewController& self, CommandBase* live) {
            self.commandEndedExecuting(live, checked);
        });
        return;
    }
    auto pending = d->notifiedExecutions.find(command);
    if (pending == d->notifiedExecutions.end())
        return;
    if (--pending.value() == 0)
        d->notifiedExecutions.erase(pending);
    QApplication::restoreOverrideCursor();
    const QString beginText = command->getExecutionNotificationMessage(CommandBase::ExecutionBegin);
    const QString endText = command->getExecutionNotificationMessage(CommandBase::ExecutionEnd);
    if (!endText.isEmpty()) {
        // At once over the beginning text; faded in when nothing was shown.
        const ENotificationFadeOption fade =
            beginText.isEmpty() ? ENotificationFadeOption_FadeInFadeOut : ENotificationFadeOption_FadeOutOnly;
        showNotification(endText, fade, kNotificationInterval, false);
    } else if (!beginText.isEmpty()) {
        hideNotification();
    }
}

// The view's cursor following the tools. Without a view there is no cursor to
// follow, and nothing is saved or restored.

namespace {

void pushCursor(QVector<QCursor>& saved, BaseView* view, const QCursor& next)
{
    saved.append(view->cursor());
    view->setCursor(next);
}

void restoreCursor(QVector<QCursor>& saved, BaseView* view)
{
    if (saved.isEmpty()) {
        view->setCursor(Qt::ArrowCursor);
        return;
    }
    view->setCursor(saved.takeLast());
}

} // namespace

void CmdsViewController::toolActivated(InteractiveTool* tool)
{
    BaseView* view = getView();
    if (view != nullptr && tool != nullptr && tool == getTool(EToolActivationButton_Left).get())
        pushCursor(d->savedCursors, view, tool->getIdleCursor());
}

void CmdsViewController::toolResumed(InteractiveTool* tool)
{
    toolActivated(tool);
}

void CmdsViewController::toolDeactivated(InteractiveTool* tool)
{
    BaseView* view = getView();
    if (view != nullptr && tool != nullptr && tool == getTool(EToolActivationButton_Left).get())
        restoreCursor(d->savedCursors, view);
}

void CmdsViewController::toolSuspended(InteractiveTool* tool)
{
    toolDeactivated(tool);
}

// The stack's own handling first: it suspends the left tool (restoring its
// cursor) before the operating cursor is pushed.
void CmdsViewController::toolBeganOperating(InteractiveTool* tool)
{
    ToolStack::toolBeganOperating(tool);
    BaseView* view = getView();
    if (view != nullptr && tool != nullptr)
        pushCursor(d->savedCursors, view, tool->getOperatingCursor());
}

// The operating cursor goes first; the stack then resumes the left tool, which
// pushes again and shows its idle cursor.
void CmdsViewController::toolEndedOperating(InteractiveTool* tool)
{
    if (BaseView* view = getView(); view != nullptr && tool != nullptr)
        restoreCursor(d->savedCursors, view);
    ToolStack::toolEndedOperating(tool);
}

void CmdsViewController::toolCursorChange(InteractiveTool* tool)
{
    if (BaseView* view = getView(); view != nullptr && tool != nullptr)
        view->setCursor(tool->getOperatingCursor());
}

} // namespace Kvl::UiBase
