/*
 * Gives derived navigation commands their checkable state, main-thread execution and the
 * navigation tag, which is appended to the inherited tags.
 */
#include <common_res/String.h>
#include <ui_toolkit/commands/navigation/NavCommand.h>

namespace Kvl::UiToolkit {

NavCommand::NavCommand(MeshViewController* controller) : MeshCommand(controller)
{
    setCheckable(true);
    setExecutionQoS(Mavix::Core::eQoSMain);
}

NavCommand::~NavCommand() = default;

QStringList NavCommand::commandTags() const
{
    return MeshCommand::commandTags() << Kvl::Resource::String::TAG_NAVIGATION;
}

} // namespace Kvl::UiToolkit
