#include <Mavix/Graphics/QvmScene.h>
#include <ui_toolkit/commands/ResetCommand.h>
#include <ui_toolkit/meshview/MeshViewController.h>

#include <QKeySequence>

namespace Kvl::UiToolkit {

ResetCommand::ResetCommand(MeshViewController* controller) : MeshCommand(controller)
{
    setObjectName(className());
    setShortcut(QKeySequence(Qt::Key_F5));
    // Reached only by its key, with no text of its own: the shortcut page
    // reads what it does from the tool tip.
    setToolTip(tr("Put every tool back as it was at the start"));
}

ResetCommand::~ResetCommand() = default;

Kvl::UiBase::CommandState ResetCommand::defaultCommandState() const
{
    return Kvl::UiBase::CommandState(Kvl::UiBase::State::On, Kvl::UiBase::State::Off);
}

bool ResetCommand::onExecuteAsync(bool)
{
    MeshViewController* controller = getViewController();
    Mavix::Graphics::QvmScene* scene = getScene3D();
    if (controller == nullptr || scene == nullptr)
        return false;
    controller->resetContext();
    scene->notifyObservers();
    return false;
}

} // namespace Kvl::UiToolkit
