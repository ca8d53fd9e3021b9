/*
 * Ties the checked state of one navigation button to a Move tool on the left mouse button. The
 * constructor only sets up the button; the stack handling is left to LeftButtonTool::Switch.
 */
#include "LeftButtonTool.h"

#include <common_res/String.h>
#include <ui_base/toolkit/QtUiToolkit.h>
#include <ui_toolkit/commands/navigation/FirstPersonNavigationCommand.h>
#include <ui_toolkit/tools/Move.h>

namespace Kvl::UiToolkit {

FirstPersonNavigationCommand::FirstPersonNavigationCommand(MeshViewController* controller) : NavCommand(controller)
{
    setObjectName(commandId());
    setIcon(Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(QStringLiteral("tp_firstperson")));
    setText(Kvl::Resource::String::NAVIGATION_FPSNAV_BUTTON_TEXT);
    setToolTip(Kvl::Resource::String::NAVIGATION_FPSNAV_TOOLTIP);
}

FirstPersonNavigationCommand::~FirstPersonNavigationCommand() = default;

QString FirstPersonNavigationCommand::baseGroupName() const
{
    return QStringLiteral("navigationmodes");
}

bool FirstPersonNavigationCommand::onExecuteAsync(bool checked)
{
    // The test is by tool type: checking twice leaves a single Move, and a null controller makes
    // this a no-op that still returns true.
    LeftButtonTool::Switch<Move>(getViewController(), checked);
    return true;
}

} // namespace Kvl::UiToolkit
