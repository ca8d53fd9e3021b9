/*
 * Turns triggers, toggles and state changes of a Qt action into executions of the command's work.
 * The triggered and toggled signals meet in onExecute, which announces the beginning and then
 * either runs the work at once or hands it to a kernel queue. On the queued path the caller pushes
 * the execution context, the worker asks for the hold on workspace switching, does the work and
 * queues the completion, and that completion pops the context, announces the end and lets the hold
 * go. The other methods are mostly accessors over the private data object.
 */
#include "ui_base/command/CommandBase.h"

#include "ui_base/command/CmdMgr.h"
#include "ui_base/command/CommandBasePrivate.h"
#include "ui_base/toolkit/QtUiToolkit.h"
#include "ui_base/view/BaseView.h"
#include "ui_base/view/CmdsViewController.h"

#include <Mavix/Core/Dispatch.h>
#include <Mavix/Core/ILogger.h>
#include <Mavix/Core/Kernel.h>
#include <app_service/service/ApplicationService.h>

#include <QPointer>

#include <exception>
#include <functional>
#include <string>

namespace Kvl::UiBase {

namespace {

using Mavix::Core::dispatchAsync;
using Mavix::Core::eQoSMain;

// Queued executions still running, counted on the main thread only. Workspace
// switching stays off until the last of them has completed, so that one
// completion cannot re-enable it under another execution's work.
int pendingQueuedExecutions = 0;

void holdWorkspaceSwitching()
{
    ++pendingQueuedExecutions;
    Kvl::Services::ApplicationService::GetInstance().EnableWorkspaceSwitching(false);
}

void releaseWorkspaceSwitching()
{
    if (pendingQueuedExecutions > 0)
        --pendingQueuedExecutions;
    // With two executions running the count is 2: the first completion brings it to 1 and
    // switching stays off, the second brings it to 0 and turns it on again.
    if (pendingQueuedExecutions == 0)
        Kvl::Services::ApplicationService::GetInstance().EnableWorkspaceSwitching(true);
}

void logFailedWork(const QString& commandClass, const char* what)
{
    // The two-argument arg fills both places in one pass, so a "%1" inside the exception text is
    // left as it is.
    const QString text = QStringLiteral("Command %1 failed: %2").arg(commandClass, QString::fromUtf8(what));
    Mavix::Core::Kernel::Instance().Logger()->LogText(Mavix::Core::eLogError, text.toStdWString());
}

// The work of a command, with its failures turned into a false result: an
// exception must not leave a worker without queueing the completion.
bool runWork(CommandBase& command, bool checked)
{
    try {
        return command.onExecuteAsync(checked);
    } catch (const std::exception& error) {
        logFailedWork(QString::fromLatin1(command.metaObject()->className()), error.what());
    } catch (...) {
        // Catches what does not derive from std::exception; there is no text to read from it,
        // hence the fixed one.
        logFailedWork(QString::fromLatin1(command.metaObject()->className()), "unknown exception");
    }
    return false;
}

} // namespace

// d is created in the initializer list because getView reads the controller from it. The
// connections let both user actions and programmatic toggles reach the execution slots.
CommandBase::CommandBase(CmdsViewController* controller)
    : QAction(nullptr), d(std::make_unique<CommandBasePrivate>(controller))
{
    CommandState::registerMetaType();
    if (BaseView* view = getView())
        view->addAction(this);
    connect(this, &QAction::triggered, this, &CommandBase::onTriggered);
    connect(this, &QAction::toggled, this, &CommandBase::onToggled);
}

CommandBase::~CommandBase()
{
    disconnect(this, nullptr, this, nullptr);
}

// QObject::setParent is not virtual, so this empty override takes effect for calls made through
// the command type, not through a QObject pointer.
void CommandBase::setParent(QObject* /*parent*/) {}

// Asks the virtual commandTags, so a subclass that overrides the list alone is matched here too.
bool CommandBase::hasTag(const QString& tag) const
{
    const QStringList tags = commandTags();
    return tags.contains(tag, Qt::CaseInsensitive);
}

QStringList CommandBase::commandTags() const
{
    return {};
}

CommandState CommandBase::defaultCommandState() const
{
    return CommandState(State::On, State::Off);
}

CommandState CommandBase::commandState() const
{
    return CommandState(isEnabled() ? State::On : State::Off, isChecked() ? State::On : State::Off);
}

// The enabled flag is applied before the checked one, because setChecked emits toggled and so runs
// onToggled before it returns. Example: {Unchanged, On} on an unchecked checkable action leaves
// the enabled flag alone and executes the command with checked true.
void CommandBase::setCommandState(const CommandState& state)
{
    if (state.enabled != State::Unchanged) {
        const bool enable = state.enabled == State::On;
        if (enable != isEnabled())
            QAction::setEnabled(enable);
    }
    // Setting an unchanged flag again is skipped, so reapplying a context never
    // executes a checkable command a second time.
    if (state.checked != State::Unchanged && isCheckable()) {
        const bool check = state.checked == State::On;
        if (check != isChecked())
            QAction::setChecked(check);
    }
}

// Stores the pointer and nothing more; unlike the constructor, it does not add the action to the
// new controller's view.
void CommandBase::setViewController(CmdsViewController* controller)
{
    d->viewController = controller;
}

Mavix::Core::EQualityOfService CommandBase::executionQoS() const
{
    return d->executionQoS;
}

void CommandBase::setExecutionQoS(Mavix::Core::EQualityOfService qos)
{
    d->executionQoS = qos;
}

bool CommandBase::isExecutionNotificationEnabled() const
{
    return d->executionNotificationEnabled;
}

void CommandBase::enableExecutionNotification(bool enable)
{
    d->executionNotificationEnabled = enable;
}

QString CommandBase::getExecutionNotificationMessage(ENotification which) const
{
    const int index = static_cast<int>(which);
    if (index < 0 || index >= d->notificationTexts.size())
        return QString();
    return d->notificationTexts.at(index);
}

void CommandBase::setExecutionNotificationMessage(ENotification which, const QString& text)
{
    const int index = static_cast<int>(which);
    if (index < 0)
        return;
    // Texts may be set in either order: setting ExecutionEnd (1) first grows the list to two
    // entries, and entry 0 stays a null string, which reads like a text never set.
    if (index >= d->notificationTexts.size())
        d->notificationTexts.resize(index + 1);
    d->notificationTexts[index] = text;
}

bool CommandBase::hasCommand(const QString& id) const
{
    return commandId() == id;
}

// Relies on the virtual hasCommand, so overriding that changes which ids are answered here, but
// the result is still this object or null.
CommandBase* CommandBase::getCommand(const QString& id)
{
    return hasCommand(id) ? this : nullptr;
}

CommandGroup* CommandBase::commandGroup() const
{
    return d->commandGroup;
}

void CommandBase::setCommandGroup(CommandGroup* group)
{
    d->commandGroup = group;
}

ToolButton* CommandBase::toolButton() const
{
    return d->toolButton.data();
}

void CommandBase::setToolButton(ToolButton* button)
{
    if (d->toolButton.data() != button)
        d->toolButton = button;
}

QString CommandBase::baseGroupName() const
{
    return d->baseGroupName;
}

void CommandBase::setBaseGroupName(const QString& name)
{
    d->baseGroupName = name;
}

bool CommandBase::isAttached() const
{
    return d->attached;
}

void CommandBase::setAttached(bool attached)
{
    d->attached = attached;
}

void CommandBase::addAttachedCommandGroupName(const QString& name)
{
    if (!d->attachedGroupNames.contains(name))
        d->attachedGroupNames.append(name);
}

void CommandBase::removeAttachedCommandGroupName(const QString& name)
{
    d->attachedGroupNames.removeOne(name);
}

QStringList CommandBase::attachedCommandGroupNames() const
{
    return d->attachedGroupNames;
}

// Hands out the stored list itself, not a copy. Edits through the reference go past the duplicate
// check of addAttachedCommandGroupName, so the caller has to keep the names unique.
QStringList& CommandBase::attachedCommandGroupName() const
{
    return d->attachedGroupNames;
}

CmdsViewController* CommandBase::getViewController() const
{
    return d->viewController;
}

BaseView* CommandBase::getView() const
{
    return d->viewController != nullptr ? d->viewController->getView() : nullptr;
}

CommandContext CommandBase::getExecutionCommandContext() const
{
    return CommandContext();
}

void CommandBase::onTriggered(bool checked)
{
    // A checkable action's user action also toggles it; the toggle executes.
    if (isCheckable())
        return;
    emit toBeTriggered(checked);
    (void)onExecute(checked);
}

// Also reached without a user action: setCommandState calls setChecked, whose toggled signal
// arrives here, so applying a state can start an execution.
void CommandBase::onToggled(bool checked)
{
    if (!isCheckable())
        return;
    emit toBeToggled(checked);
    (void)onExecute(checked);
}

bool CommandBase::onExecute(bool checked)
{
    traceExecution(checked, true);
    broadcast(&CommandStateProtocol::commandBeganExecuting, this, checked);
    if (executionQoS() == eQoSMain)
        return executeInline(checked);
    return executeQueued(checked);
}

// Since runWork turns exceptions into false, the end is traced and broadcast after failed work as
// well.
bool CommandBase::executeInline(bool checked)
{
    const bool result = runWork(*this, checked);
    traceExecution(checked, false);
    broadcast(&CommandStateProtocol::commandEndedExecuting, this, checked);
    return result;
}

// The result tells whether the work was accepted, not whether it succeeded; the worker drops what
// runWork returns.
bool CommandBase::executeQueued(bool checked)
{
    const CommandContext context = getExecutionCommandContext();
    QPointer<CmdsViewController> controller = d->viewController;
    // Remembered so that the pop matches the push even though the controller may be gone by then.
    // Without a push the token is a filler 0 that is never popped.
    const bool pushed = !context.get().isEmpty() && controller;
    const CmdMgr::ContextToken token = pushed ? static_cast<CmdMgr*>(controller.data())->pushContext(context) : 0;

    // The completion keeps an owned command alive until it has run on the main
    // thread, so that closing the view meanwhile cannot free it under the work;
    // it takes back exactly the context this execution pushed.
    QPointer<CommandBase> self(this);
    // Null when no shared_ptr owns the command; the completion then has just the QPointer to tell
    // whether it still exists.
    std::shared_ptr<CommandBase> keepAlive = Mavix::Objects::SharedObject<CommandBase>::weak_from_this().lock();
    std::function<void()> completion = [self, keepAlive, controller, pushed, token, checked]() {
        if (pushed && controller)
            static_cast<CmdMgr*>(controller.data())->popContext(token);
        if (CommandBase* command = self.data()) {
            command->traceExecution(checked, false);
            command->broadcast(&CommandStateProtocol::commandEndedExecuting, command, checked);
        }
        // Outside the check on the command: the hold must end even if the command is gone, or
        // switching would stay off.
        releaseWorkspaceSwitching();
    };

    // The worker only hands the completion on: it never copies or releases the
    // guards, which belong to the main thread.
    CommandBase* command = this;
    // The hold has to reach the main queue ahead of the completion. Run the other way round, the
    // release would find a count of 0 and the later hold would leave it at 1, with switching off.
    auto work = [command, checked, completion = std::move(completion)]() mutable {
        (void)dispatchAsync(&holdWorkspaceSwitching, eQoSMain);
        (void)runWork(*command, checked);
        (void)dispatchAsync(std::move(completion), eQoSMain);
        // A moved-from std::function has an unspecified value, so it is emptied explicitly.
        completion = nullptr;
    };
    const bool accepted = dispatchAsync(std::move(work), executionQoS());
    if (!accepted) {
        // No work will run and no completion will come: end the execution here.
        if (pushed && controller)
            static_cast<CmdMgr*>(controller.data())->popContext(token);
        // There is no hold to release on this path, because the work that never ran is what would
        // have queued it.
        traceExecution(checked, false);
        broadcast(&CommandStateProtocol::commandEndedExecuting, this, checked);
    }
    return accepted;
}

void CommandBase::traceExecution(bool checked, bool beginning) const
{
    static const QString beginFormat = QStringLiteral("CMD BEGIN %1(%2)");
    static const QString endFormat = QStringLiteral("CMD END   %1(%2)");
    const QString className = QString::fromLatin1(metaObject()->className());
    const QString flag = checked ? QStringLiteral("true") : QStringLiteral("false");
    // For a class named Foo and checked true, the beginning reads "CMD BEGIN Foo(true)".
    const QString text =
        (beginning ? beginFormat : endFormat).arg(className, 0, QLatin1Char(' ')).arg(flag, 0, QLatin1Char(' '));
    (void)Kvl::Services::ApplicationService::GetInstance().Kernel().ProfilerWaypoint(text.toStdWString());
}

void CommandBase::updateIconSize(const QSize& size)
{
    QtUiToolkit::Instance().UpdateIconSize(this, size);
}

} // namespace Kvl::UiBase
