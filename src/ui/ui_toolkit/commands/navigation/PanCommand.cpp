/*
 * Connects a checkable button to a Pan tool on the left mouse button. The command itself stores no
 * tool; the controller's stack is what Switch consults.
 */
#include "LeftButtonTool.h"

#include <common_res/String.h>
#include <ui_base/toolkit/QtUiToolkit.h>
#include <ui_toolkit/commands/navigation/PanCommand.h>
#include <ui_toolkit/tools/Pan.h>

namespace Kvl::UiToolkit {

PanCommand::PanCommand(MeshViewController* controller) : NavCommand(controller)
{
    setObjectName(commandId());
    setIcon(Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(QStringLiteral("tp_pan")));
    setText(Kvl::Resource::String::NAVIGATION_PAN_BUTTON_TEXT);
    setToolTip(Kvl::Resource::String::NAVIGATION_PAN_TOOLTIP);
}

PanCommand::~PanCommand() = default;

QString PanCommand::baseGroupName() const
{
    return QStringLiteral("springloaded");
}

bool PanCommand::onExecuteAsync(bool checked)
{
    // Since no tool is kept here, checking creates a new Pan unless one is already on top.
    LeftButtonTool::Switch<Pan>(getViewController(), checked);
    return true;
}

} // namespace Kvl::UiToolkit
