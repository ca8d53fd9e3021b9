/*
 * Does for panel commands what EditCommand does for one-click edits: a run enters the workspace's
 * gate in onExecute and leaves it when the observer hears the end. Two contexts are built here:
 * the begin context switches selection commands off, the execution context switches edit and
 * document commands off. A derived command hooks in through onSafeBegin and onRunEnded.
 */
#include "EditFlyoutCommand.h"

#include "EditGate.h"

#include <Mavix/Graphics/QvmSelectionManager.h>
#include <app_edit/workspace/EditableMeshVC.h>
#include <common_res/String.h>
#include <ui_base/command/CmdMgr.h>
#include <ui_base/command/CommandContext.h>
#include <ui_base/command/CommandState.h>
#include <ui_base/command/CommandStateProtocol.h>
#include <ui_base/command/State.h>

namespace Kvl::AppEdit {

namespace {

constexpr int kRefusalInterval = 3000;

} // namespace

// Hears the command's own execution: the gate opens when it has ended.
class EditFlyoutCommand::EndWatcher : public Kvl::UiBase::CommandStateProtocol {
public:
    explicit EndWatcher(EditFlyoutCommand& command) : m_command(command) {}
    void commandBeganExecuting(Kvl::UiBase::CommandBase*, bool) override { m_command.m_began = true; }
    void commandEndedExecuting(Kvl::UiBase::CommandBase*, bool) override
    {
        // In this order an override of onRunEnded can start another run; tryEnter would refuse it
        // while this one still held the gate.
        m_command.leaveGate();
        m_command.onRunEnded();
    }

private:
    EditFlyoutCommand& m_command;
};

EditFlyoutCommand::EditFlyoutCommand(QWidget* flyoutWidget, EditableMeshVC* controller)
    : MeshFlyoutCommand(flyoutWidget, controller), m_watcher(std::make_shared<EndWatcher>(*this))
{
    addObserver(m_watcher, false);
}

EditFlyoutCommand::~EditFlyoutCommand()
{
    // Detached first, as in EditCommand; a command destroyed during its run then gives the gate
    // back.
    removeObserver(m_watcher);
    leaveGate();
}

EditableMeshVC* EditFlyoutCommand::editViewController() const
{
    return dynamic_cast<EditableMeshVC*>(Kvl::UiBase::CommandBase::getViewController());
}

QStringList EditFlyoutCommand::commandTags() const
{
    return MeshFlyoutCommand::commandTags() << Kvl::Resource::String::TAG_EDIT;
}

EditGate* EditFlyoutCommand::gate() const
{
    EditableMeshVC* controller = editViewController();
    return controller != nullptr ? &controller->editGate() : nullptr;
}

void EditFlyoutCommand::onRunEnded() {}

void EditFlyoutCommand::leaveGate()
{
    if (!m_holdsGate)
        return;
    m_holdsGate = false;
    if (EditGate* editGate = gate())
        editGate->leave(this);
}

bool EditFlyoutCommand::onExecute(bool checked)
{
    EditGate* editGate = gate();
    if (editGate == nullptr)
        return MeshFlyoutCommand::onExecute(checked);
    // tryEnter also fails when this command is itself the holder, so a second call during its own
    // run gets the notice too.
    if (!editGate->tryEnter(this)) {
        if (EditableMeshVC* controller = editViewController())
            controller->showNotification(Kvl::Resource::String::EDIT_ALREADY_RUNNING_TEXT,
                                         Kvl::UiBase::ENotificationFadeOption_FadeInFadeOut, kRefusalInterval, false);
        // Returns before the flags are touched: if this command is the one running, they still
        // describe that run.
        return false;
    }
    m_holdsGate = true;
    m_began = false;
    const bool result = MeshFlyoutCommand::onExecute(checked);
    // No begin notice means no end notice, so the gate is opened here. After a begin it stays shut
    // past this return until the end is heard, unless the end already came during the base call.
    if (!m_began)
        leaveGate();
    return result;
}

Kvl::UiBase::CommandContext EditFlyoutCommand::getBeginCommandContext() const
{
    using Kvl::UiBase::State;
    Kvl::UiBase::CommandContext context = MeshFlyoutCommand::getBeginCommandContext();
    auto* manager = dynamic_cast<Kvl::UiBase::CmdMgr*>(Kvl::UiBase::CommandBase::getViewController());
    if (manager == nullptr)
        return context;
    Kvl::UiBase::CommandContext selection = manager->disabledContext(Kvl::Resource::String::TAG_SELECTION);
    // Both states go to Off, not just the first. This is done on the selection context before the
    // merge, because after it the overwrite would reach the base's entries as well.
    selection.overwrite(Kvl::UiBase::CommandState(State(State::Off), State(State::Off)));
    context |= selection;
    return context;
}

Kvl::UiBase::CommandContext EditFlyoutCommand::getExecutionCommandContext() const
{
    auto* manager = dynamic_cast<Kvl::UiBase::CmdMgr*>(Kvl::UiBase::CommandBase::getViewController());
    if (manager == nullptr)
        return Kvl::UiBase::CommandContext();
    Kvl::UiBase::CommandContext context = manager->disabledContext(Kvl::Resource::String::TAG_EDIT);
    context |= manager->disabledContext(Kvl::Resource::String::TAG_DOCUMENT);
    return context;
}

void EditFlyoutCommand::onSafeBegin()
{
    // Skipped without a selection manager. An override that does not call this method leaves
    // isolation and selection as they are.
    if (Mavix::Graphics::QvmSelectionManager* selection = getSelectionManager()) {
        selection->endIsolation();
        selection->clearSelection();
    }
}

void EditFlyoutCommand::setEndMessage(const QString& text)
{
    setExecutionNotificationMessage(ExecutionEnd, text);
}

} // namespace Kvl::AppEdit
