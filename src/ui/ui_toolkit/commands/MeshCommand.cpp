/*
 * Gives commands access to the mesh view's parts and keeps the scene referenced for executions
 * that run off the main thread. onExecute pins the scene before the base dispatches the work,
 * getScene3D hands that pinned scene to a worker, and an observer added in the constructor unpins
 * it when an execution ends. The pinned pointer and its counter are shared between threads and are
 * touched only under the mutex.
 */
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
    // The scene of the dispatched executions: a worker reads it instead of the
    // view's pointer, which the main thread may swap meanwhile. Released once
    // the last execution in flight has ended.
    mutable std::mutex pinMutex;
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> pinnedScene;
    // Raised by pin and lowered by unpin: two overlapping executions take it 1, 2, 1, 0, and only
    // the last change releases the scene.
    int executionsInFlight = 0;

    // Hears the end of each execution (on the main thread, after the work).
    class PinRelease : public Kvl::UiBase::CommandStateProtocol {
    public:
        explicit PinRelease(MeshCommandPrivate& owner) : m_owner(owner) {}
        void commandEndedExecuting(Kvl::UiBase::CommandBase*, bool) override { m_owner.unpin(); }

    private:
        MeshCommandPrivate& m_owner;
    };
    std::shared_ptr<PinRelease> pinRelease = std::make_shared<PinRelease>(*this);

    void pin(Mavix::Graphics::QvmScene* scene)
    {
        const std::lock_guard<std::mutex> lock(pinMutex);
        pinnedScene = scene;
        ++executionsInFlight;
    }

    void unpin()
    {
        // Declared outside the inner block, so it is destroyed after the lock guard.
        Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> released;
        {
            const std::lock_guard<std::mutex> lock(pinMutex);
            // The zero test keeps the counter from going negative when an execution ends that
            // pinned nothing, as those with main-thread QoS do.
            if (executionsInFlight == 0 || --executionsInFlight > 0)
                return;
            released = std::move(pinnedScene);
        }
        // The scene may go with this reference: never under the lock.
    }
};

namespace {

bool IsMainThread()
{
    // Without an application object the caller counts as being on the main thread.
    const QCoreApplication* app = QCoreApplication::instance();
    return app == nullptr || QThread::currentThread() == app->thread();
}

} // namespace

MeshCommand::MeshCommand(MeshViewController* controller)
    : Kvl::UiBase::CommandBase(controller), d(std::make_unique<MeshCommandPrivate>())
{
    addObserver(d->pinRelease, false);
}

MeshCommand::~MeshCommand() = default;

QStringList MeshCommand::commandTags() const
{
    return CommandBase::commandTags() << Kvl::Resource::String::TAG_MESH;
}

void MeshCommand::setViewController(Kvl::UiBase::CmdsViewController* controller)
{
    // A controller of another kind is ignored, and so is null, because the cast then yields null;
    // the previous controller stays.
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
        // A plain pointer: the pin holds the reference during the execution, so a worker must not
        // keep it for later. Null when nothing is pinned.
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
    // Checked before pinning: a refused execution never reaches the base, so a pin taken for it
    // would have no end to release it.
    if (requiresMainModel && !MeshViewAccess::HasMainModel(getScene3D()))
        return false;
    // Must precede the base call, since the worker may ask for the scene as soon as it is
    // dispatched.
    if (executionQoS() != Mavix::Core::eQoSMain)
        d->pin(getScene3D());
    return CommandBase::onExecute(checked);
}

bool MeshCommand::onExecute()
{
    // Goes through the overload above, so the model check and the pin apply here too.
    return onExecute(false);
}

} // namespace Kvl::UiToolkit
