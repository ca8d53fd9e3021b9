/*
 * Sets the name, icon and texts of the smooth fill command and picks its fill mode; everything
 * else comes from HoleFillCommand.
 */
#include "SmoothHoleFillCommand.h"

#include <Mavix/Graphics/IFillTool.h>
#include <common_res/String.h>
#include <ui_base/toolkit/QtUiToolkit.h>

namespace Kvl::AppEdit {

SmoothHoleFillCommand::SmoothHoleFillCommand(EditableMeshVC* controller) : HoleFillCommand(controller)
{
    setObjectName(commandId());
    setIcon(Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(QStringLiteral("ap_smoothfill")));
    setText(Kvl::Resource::String::MESH_FILL_OPTION_SMOOTH_BUTTON_TEXT);
    setToolTip(Kvl::Resource::String::MESH_SMOOTHFILL_TOOLTIP);
}

SmoothHoleFillCommand::~SmoothHoleFillCommand() = default;

void SmoothHoleFillCommand::applyFillMode(Mavix::Graphics::IFillTool& tool) const
{
    // Touches nothing but the mode, so the tool's other settings stay as the caller left them.
    tool.setFillMode(Mavix::Graphics::eFillSmooth);
}

} // namespace Kvl::AppEdit
