/*
 * Runs the graphics system's delete tool on the selection taken at the start. prepareExecution
 * lets updateSelection change the selection before the base class takes it; onExecuteAsync then
 * runs the tool, lets the selection go and reports the result to finishSelection. Both hooks are
 * empty here and exist for subclasses.
 */
#include "DeleteCommand.h"

#include <app_edit/workspace/GraphicsSystem.h>
#include <common_res/String.h>
#include <ui_base/command/State.h>
#include <ui_base/toolkit/QtUiToolkit.h>

#include <QKeySequence>

namespace Kvl::AppEdit {

DeleteCommand::DeleteCommand(EditableMeshVC* controller) : EditSelectionCommand(controller)
{
    setObjectName(commandId());
    setIcon(Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(QStringLiteral("ap_delete")));
    setText(Kvl::Resource::String::MESH_DELETE_BUTTON_TEXT);
    setToolTip(Kvl::Resource::String::MESH_DELETE_TOOLTIP);
    setCheckable(false);
    setShortcuts(QKeySequence::Delete);
    setExecutionQoS(Mavix::Core::eQoSBackground);
    enableExecutionNotification(true);
    setEnabled(false);
}

DeleteCommand::~DeleteCommand() = default;

Kvl::UiBase::CommandState DeleteCommand::defaultCommandState() const
{
    using Kvl::UiBase::State;
    return Kvl::UiBase::CommandState(State(State::Off), State(State::Off));
}

void DeleteCommand::prepareExecution()
{
    // The order matters: the base class takes whatever is selected at that moment, so a later
    // change would not reach the tool.
    updateSelection();
    EditSelectionCommand::prepareExecution();
}

void DeleteCommand::updateSelection() {}

void DeleteCommand::finishSelection(bool) {}

bool DeleteCommand::onExecuteAsync(bool)
{
    const int32_t status =
        GraphicsSystem::RunViewportTool(getView(), Mavix::Graphics::EQvmToolKind::Delete, takenSelection());
    releaseSelection();
    const bool succeeded = GraphicsSystem::Succeeded(status);
    // Called after success and failure alike, so a subclass can drop what it kept in
    // updateSelection.
    finishSelection(succeeded);
    setEndMessage(succeeded ? QString() : QString(Kvl::Resource::String::MESH_DELETE_OPERATION_FAIL_INDICATOR));
    return succeeded;
}

} // namespace Kvl::AppEdit
