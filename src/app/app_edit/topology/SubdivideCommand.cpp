/*
 * Sets up the subdivide action, which starts disabled and is not checkable, and runs its viewport
 * tool. onExecuteAsync passes the taken selection to the tool, then turns the returned status into
 * both the end message and the result.
 */
#include "SubdivideCommand.h"

#include <app_edit/workspace/GraphicsSystem.h>
#include <common_res/String.h>
#include <ui_base/command/State.h>
#include <ui_base/toolkit/QtUiToolkit.h>

namespace Kvl::AppEdit {

SubdivideCommand::SubdivideCommand(EditableMeshVC* controller) : EditSelectionCommand(controller)
{
    setObjectName(commandId());
    setIcon(Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(QStringLiteral("ap_subdivide")));
    setText(Kvl::Resource::String::MESH_REFINE_OPTION_SUBDIVIDE_BUTTON_TEXT);
    setToolTip(Kvl::Resource::String::MESH_REFINE_SUBDIVIDE_TOOLTIP);
    setCheckable(false);
    setExecutionQoS(Mavix::Core::eQoSBackground);
    enableExecutionNotification(true);
    setEnabled(false);
}

SubdivideCommand::~SubdivideCommand() = default;

Kvl::UiBase::CommandState SubdivideCommand::defaultCommandState() const
{
    using Kvl::UiBase::State;
    return Kvl::UiBase::CommandState(State(State::Off), State(State::Off));
}

bool SubdivideCommand::onExecuteAsync(bool)
{
    // The selection is released only after the tool has returned, since the call uses it, and
    // before the status is examined, so that success and failure both give it up.
    const int32_t status =
        GraphicsSystem::RunViewportTool(getView(), Mavix::Graphics::EQvmToolKind::Subdivide, takenSelection());
    releaseSelection();
    const bool succeeded = GraphicsSystem::Succeeded(status);
    setEndMessage(succeeded ? Kvl::Resource::String::MESH_SUBDIVIDE_OPERATION_FINISH_INDICATOR
                            : Kvl::Resource::String::MESH_SUBDIVIDE_OPERATION_FAIL_INDICATOR);
    return succeeded;
}

} // namespace Kvl::AppEdit
