/*
 * Gives the one-click hole fill its flat variant: the constructor sets the name, icon and texts,
 * and the base class does the run.
 */
#include "FlatHoleFillCommand.h"

#include <Mavix/Graphics/IFillTool.h>
#include <common_res/String.h>
#include <ui_base/toolkit/QtUiToolkit.h>

namespace Kvl::AppEdit {

FlatHoleFillCommand::FlatHoleFillCommand(EditableMeshVC* controller) : HoleFillCommand(controller)
{
    setObjectName(commandId());
    setIcon(Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(QStringLiteral("ap_flatfill")));
    setText(Kvl::Resource::String::MESH_FILL_OPTION_FLAT_BUTTON_TEXT);
    setToolTip(Kvl::Resource::String::MESH_FLATFILL_TOOLTIP);
}

FlatHoleFillCommand::~FlatHoleFillCommand() = default;

// Called by the base class during its run, on the tool that is about to fill.
void FlatHoleFillCommand::applyFillMode(Mavix::Graphics::IFillTool& tool) const
{
    tool.setFillMode(Mavix::Graphics::eFillFlat);
}

} // namespace Kvl::AppEdit
