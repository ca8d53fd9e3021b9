/*
 * Connects a checkable button to an Orbit tool on the left mouse button. Execution passes the
 * checked state to LeftButtonTool::Switch, which pushes or pops the tool.
 */
#include "LeftButtonTool.h"

#include <common_res/String.h>
#include <ui_base/toolkit/QtUiToolkit.h>
#include <ui_toolkit/commands/navigation/OrbitCommand.h>
#include <ui_toolkit/tools/Orbit.h>

namespace Kvl::UiToolkit {

OrbitCommand::OrbitCommand(MeshViewController* controller) : NavCommand(controller)
{
    setObjectName(commandId());
    setIcon(Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(QStringLiteral("tp_orbit")));
    setText(Kvl::Resource::String::NAVIGATION_ORBIT_BUTTON_TEXT);
    setToolTip(Kvl::Resource::String::NAVIGATION_ORBIT_TOOLTIP);
}

OrbitCommand::~OrbitCommand() = default;

QString OrbitCommand::baseGroupName() const
{
    return QStringLiteral("springloaded");
}

bool OrbitCommand::onExecuteAsync(bool checked)
{
    // Unchecking while another tool covers the Orbit pops nothing, so that other tool keeps the
    // button.
    LeftButtonTool::Switch<Orbit>(getViewController(), checked);
    return true;
}

} // namespace Kvl::UiToolkit
