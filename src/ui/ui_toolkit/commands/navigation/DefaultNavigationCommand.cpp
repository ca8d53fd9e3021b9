/*
 * Sets up the label, icon and group of a navigation command whose execution does no work.
 * Checkability and execution on the main thread come from the NavCommand constructor.
 */
#include <common_res/String.h>
#include <ui_base/toolkit/QtUiToolkit.h>
#include <ui_toolkit/commands/navigation/DefaultNavigationCommand.h>

namespace Kvl::UiToolkit {

DefaultNavigationCommand::DefaultNavigationCommand(MeshViewController* controller) : NavCommand(controller)
{
    setObjectName(commandId());
    setIcon(Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(QStringLiteral("tp_defaultnav")));
    setText(Kvl::Resource::String::NAVIGATION_DEFNAV_BUTTON_TEXT);
    setToolTip(Kvl::Resource::String::NAVIGATION_DEFNAV_TOOLTIP);
}

DefaultNavigationCommand::~DefaultNavigationCommand() = default;

QString DefaultNavigationCommand::baseGroupName() const
{
    return QStringLiteral("defaultnav");
}

// The flag is ignored, so a tool already on the left button stays there.
bool DefaultNavigationCommand::onExecuteAsync(bool)
{
    return true;
}

} // namespace Kvl::UiToolkit
