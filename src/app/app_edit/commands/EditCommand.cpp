/*
 * Runs a one-click edit under the workspace's gate. onExecute enters the gate, calls
 * prepareExecution and hands over to MeshCommand; an EndWatcher, registered as an observer of the
 * command itself, hears the begin and the end, and the end opens the gate. m_holdsGate tells
 * whether this command still has to leave, m_began whether an end can be expected.
 */
#include "EditCommand.h"

#include "EditGate.h"

#include <app_edit/workspace/EditableMeshVC.h>
#include <common_res/String.h>
#include <ui_base/command/CmdMgr.h>
#include <ui_base/command/CommandContext.h>
#include <ui_base/command/CommandState.h>
#include <ui_base/command/CommandStateProtocol.h>
#include <ui_base/command/State.h>
#include <ui_base/view/BaseViewController.h>

namespace Kvl::AppEdit {

namespace {

constexpr int kRefusalInterval = 3000;

} // namespace

// Hears the command's own execution: the gate opens when it has ended.
class EditCommand::EndWatcher : public Kvl::UiBase::CommandStateProtocol {
public:
    explicit EndWatcher(EditCommand& command) : m_command(command) {}
    void commandBeganExecuting(Kvl::UiBase::CommandBase*, bool) override { m_command.m_began = true; }
    void commandEndedExecuting(Kvl::UiBase::CommandBase*, bool) override { m_command.leaveGate(); }

private:
    EditCommand& m_command;
};

EditCommand::EditCommand(EditableMeshVC* controller)
    : MeshCommand(controller), m_watcher(std::make_shared<EndWatcher>(*this))
{
    addObserver(m_watcher, false);
}

EditCommand::~EditCommand()
{
    // The watcher holds a plain reference to this command, so it is detached before anything else
    // goes.
    removeObserver(m_watcher);
    leaveGate();
}

QStringList EditCommand::commandTags() const
{
    return MeshCommand::commandTags() << Kvl::Resource::String::TAG_EDIT;
}

EditableMeshVC* EditCommand::editViewController() const
{
    return dynamic_cast<EditableMeshVC*>(getViewController());
}

EditGate* EditCommand::gate() const
{
    EditableMeshVC* controller = editViewController();
    return controller != nullptr ? &controller->editGate() : nullptr;
}

void EditCommand::leaveGate()
{
    // Called from the end notice, from a run that never began and from the destructor; the flag
    // lets one entry be left once.
    if (!m_holdsGate)
        return;
    m_holdsGate = false;
    if (EditGate* editGate = gate())
        editGate->leave(this);
}

bool EditCommand::onExecute(bool checked)
{
    EditGate* editGate = gate();
    // Without an EditableMeshVC there is no gate: the base runs unguarded and prepareExecution is
    // not called.
    if (editGate == nullptr)
        return MeshCommand::onExecute(checked);
    if (!editGate->tryEnter(this)) {
        if (EditableMeshVC* controller = editViewController())
            controller->showNotification(Kvl::Resource::String::EDIT_ALREADY_RUNNING_TEXT,
                                         Kvl::UiBase::ENotificationFadeOption_FadeInFadeOut, kRefusalInterval, false);
        return false;
    }
    m_holdsGate = true;
    // Still true from an earlier run; without the reset a run that the base refuses would look
    // begun and the gate would stay shut.
    m_began = false;
    prepareExecution();
    const bool result = MeshCommand::onExecute(checked);
    // Refused before it began (no model): no end will come.
    if (!m_began)
        leaveGate();
    return result;
}

void EditCommand::prepareExecution() {}

Kvl::UiBase::CommandContext EditCommand::getExecutionCommandContext() const
{
    Kvl::UiBase::CmdsViewController* controller = Kvl::UiBase::CommandBase::getViewController();
    auto* manager = dynamic_cast<Kvl::UiBase::CmdMgr*>(controller);
    // No CmdMgr, no commands to look up: the empty context disables nothing.
    if (manager == nullptr)
        return Kvl::UiBase::CommandContext();
    Kvl::UiBase::CommandContext context = manager->disabledContext(Kvl::Resource::String::TAG_EDIT);
    context |= manager->disabledContext(Kvl::Resource::String::TAG_DOCUMENT);
    return context;
}

void EditCommand::followEnabled(bool enabled)
{
    using Kvl::UiBase::State;
    auto* manager = dynamic_cast<Kvl::UiBase::CmdMgr*>(Kvl::UiBase::CommandBase::getViewController());
    // Writes the first of the two states; the second is passed as Unchanged and keeps its value.
    if (manager != nullptr)
        manager->updateContextInStack(
            commandId(), Kvl::UiBase::CommandState(State(enabled ? State::On : State::Off), State(State::Unchanged)));
    // A busy gate holds the action back even when this command is the holder; with no gate the
    // action follows at once.
    EditGate* editGate = gate();
    if (editGate == nullptr || !editGate->isBusy())
        setEnabled(enabled);
}

void EditCommand::setEndMessage(const QString& text)
{
    setExecutionNotificationMessage(ExecutionEnd, text);
}

} // namespace Kvl::AppEdit
