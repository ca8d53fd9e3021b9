/*
 * Connects a checkable button to a Zoom tool on the left mouse button. Its group name is the one
 * the orbit and pan commands return.
 */
#include "LeftButtonTool.h"

#include <common_res/String.h>
#include <ui_base/toolkit/QtUiToolkit.h>
#include <ui_toolkit/commands/navigation/ZoomCommand.h>
#include <ui_toolkit/tools/Zoom.h>

namespace Kvl::UiToolkit {

ZoomCommand::ZoomCommand(MeshViewController* controller) : NavCommand(controller)
{
    setObjectName(commandId());
    setIcon(Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(QStringLiteral("tp_zoom")));
    setText(Kvl::Resource::String::NAVIGATION_ZOOM_BUTTON_TEXT);
    setToolTip(Kvl::Resource::String::NAVIGATION_ZOOM_TOOLTIP);
}

ZoomCommand::~ZoomCommand() = default;

QString ZoomCommand::baseGroupName() const
{
    return QStringLiteral("springloaded");
}

bool ZoomCommand::onExecuteAsync(bool checked)
{
    // Only the top of the stack is examined, so a Zoom buried under another tool is not removed by
    // unchecking.
    LeftButtonTool::Switch<Zoom>(getViewController(), checked);
    return true;
}

} // namespace Kvl::UiToolkit
