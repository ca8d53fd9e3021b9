#include <Hwx/Objects/AutoPtr.h>
#include <Mavix/Graphics/QvmScene.h>
#include <common_res/String.h>
#include <ui_toolkit/commands/MeshCommand.h>
#include <ui_toolkit/commands/MeshViewAccess.h>
#include <ui_toolkit/meshview/MeshViewController.h>

#include <QCoreApplication>
#include <QThread>

#include <mutex>

namespace Kvl::UiToolkit {

class MeshCommandPrivate {
public:
    // The scene of the latest dispatched execution: a worker reads it instead
    // of the view's pointer, which the main thread may swap meanwhile.
    mutable std::mutex pinMutex;
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> pinnedScene;
};

namespace {

bool IsMainThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app == nullptr || QThread::currentThread() == app->thread();
}

} // namespace

MeshCommand::MeshCommand(MeshViewController* controller)
    : Kvl::UiBase::CommandBase(controller), d(std::make_unique<MeshCommandPrivate>())
{}

MeshCommand::~MeshCommand() = default;

QStringList MeshCommand::commandTags() const
{
    return CommandBase::commandTags() << Kvl::Resource::String::TAG_MESH;
}

void MeshCommand::setViewController(Kvl::UiBase::CmdsViewController* controller)
{
    if (dynamic_cast<MeshViewController*>(controller) != nullptr)
        CommandBase::setViewController(controller);
}

MeshViewController* MeshCommand::getViewController() const
{
    return MeshViewAccess::Controller(CommandBase::getViewController());
}

MeshView* MeshCommand::getView() const
{
    return MeshViewAccess::View(getViewController());
}

Mavix::Graphics::QvmScene* MeshCommand::getScene3D() const
{
    if (!IsMainThread()) {
        const std::lock_guard<std::mutex> lock(d->pinMutex);
        return d->pinnedScene.get();
    }
    return MeshViewAccess::Scene(getView());
}

Mavix::Graphics::CameraController* MeshCommand::getCameraController() const
{
    return MeshViewAccess::Camera(getView());
}

Mavix::Graphics::IRenderSettingController* MeshCommand::getRenderController() const
{
    return MeshViewAccess::RenderSettings(getView());
}

Mavix::Graphics::QvmSelectionManager* MeshCommand::getSelectionManager() const
{
    return MeshViewAccess::Selection(getView());
}

bool MeshCommand::onExecute(bool checked)
{
    if (requiresMainModel && !MeshViewAccess::HasMainModel(getScene3D()))
        return false;
    if (executionQoS() != Mavix::Core::eQoSMain) {
        const std::lock_guard<std::mutex> lock(d->pinMutex);
        d->pinnedScene = getScene3D();
    }
    return CommandBase::onExecute(checked);
}

bool MeshCommand::onExecute()
{
    return onExecute(false);
}

} // namespace Kvl::UiToolkit
