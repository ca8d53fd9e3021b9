/*
 * Runs the hole fill tool on the taken selection in the background and leaves the choice of fill
 * mode to the derived command through applyFillMode().
 */
#include "HoleFillCommand.h"

#include <Mavix/Graphics/IFillTool.h>
#include <Mavix/Graphics/ITool.h>
#include <app_edit/workspace/GraphicsSystem.h>
#include <common_res/String.h>
#include <ui_base/command/State.h>

namespace Kvl::AppEdit {

HoleFillCommand::HoleFillCommand(EditableMeshVC* controller) : EditSelectionCommand(controller)
{
    setCheckable(false);
    setExecutionQoS(Mavix::Core::eQoSBackground);
    enableExecutionNotification(true);
    setEnabled(false);
}

HoleFillCommand::~HoleFillCommand() = default;

Kvl::UiBase::CommandState HoleFillCommand::defaultCommandState() const
{
    using Kvl::UiBase::State;
    return Kvl::UiBase::CommandState(State(State::Off), State(State::Off));
}

bool HoleFillCommand::onExecuteAsync(bool)
{
    const int32_t status = GraphicsSystem::RunViewportTool(
        getView(), Mavix::Graphics::EQvmToolKind::HoleFill, takenSelection(), [this](Mavix::Graphics::ITool& tool) {
            // The callback gets a general tool; one that is not a fill tool cannot take a mode, so
            // false is returned for it.
            auto* fill = dynamic_cast<Mavix::Graphics::IFillTool*>(&tool);
            if (fill != nullptr)
                applyFillMode(*fill);
            return fill != nullptr;
        });
    // The selection is released after the run, whatever the status, because the tool works on it
    // until then.
    releaseSelection();
    const bool succeeded = GraphicsSystem::Succeeded(status);
    setEndMessage(succeeded ? QString() : QString(Kvl::Resource::String::MESH_FILL_OPERATION_FAIL_INDICATOR));
    return succeeded;
}

} // namespace Kvl::AppEdit
