#include <Mavix/Graphics/QvmScene.h>
#include <ui_toolkit/commands/ResetCommand.h>
#include <ui_toolkit/meshview/MeshViewController.h>

#include <QKeySequence>

namespace Kvl::UiToolkit {

ResetCommand::ResetCommand(MeshViewController* controller) : MeshCommand(controller)
{
    setObjectName(className());
    setShortcut(QKeySequence(Qt::Key_F5));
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
