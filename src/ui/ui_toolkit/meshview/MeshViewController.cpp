#include "MeshViewController.h"

#include "MeshView.h"
#include "MeshViewControllerPrivate.h"
#include "document/MeshDocumentOperation.h"

#include <Mavix/Graphics/CameraChangeProtocol.h>
#include <Mavix/Graphics/CameraController.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/QvmSelectionManager.h>
#include <Mavix/Graphics/SelectionIsolationProtocol.h>
#include <Mavix/Graphics/UndoManager.h>
#include <Mavix/Graphics/UndoRedoProtocol.h>
#include <app_service/service/ApplicationService.h>
#include <app_service/service/documents/DocumentService.h>
#include <app_service/service/documents/KvlDocument.h>
#include <common_res/String.h>
#include <ui_base/command/CommandBag.h>
#include <ui_base/command/CommandBase.h>
#include <ui_base/command/CommandGroup.h>
#include <ui_base/tool/InteractiveTool.h>
#include <ui_toolkit/commands/CancelCommand.h>
#include <ui_toolkit/commands/CloseMeshCommand.h>
#include <ui_toolkit/commands/OpenMeshCommand.h>
#include <ui_toolkit/commands/ResetCommand.h>
#include <ui_toolkit/commands/SaveAsMeshCommand.h>
#include <ui_toolkit/commands/SaveMeshCommand.h>
#include <ui_toolkit/commands/display/AmbientOcclusionCommand.h>
#include <ui_toolkit/commands/display/DisplayCamerasCommand.h>
#include <ui_toolkit/commands/display/ShowStatusMsgCommand.h>
#include <ui_toolkit/commands/selection/SelectionOperationCommands.h>
#include <ui_toolkit/tools/Orbit.h>
#include <ui_toolkit/tools/Pan.h>
#include <ui_toolkit/tools/Zoom.h>
#include <ui_widgets/widget3d/Widget3DEventHandler.h>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

#include <exception>

namespace Kvl::UiToolkit {

using Kvl::UiBase::CommandBag;
using Kvl::UiBase::CommandBase;
using Kvl::UiBase::CommandGroup;
using Kvl::UiBase::CommandState;
using Kvl::UiBase::InteractiveTool;
using Kvl::UiBase::State;

namespace {

template<class Protocol>
std::shared_ptr<Protocol> asProtocol(const std::shared_ptr<CommandBase>& command)
{
    return std::dynamic_pointer_cast<Protocol>(command);
}

// Registering removes earlier entries first: a broadcaster keeps duplicates,
// and an observer registered twice would hear every change twice.
template<class Protocol>
void observe(Mavix::Core::Broadcaster<Protocol>* broadcaster, const std::shared_ptr<Protocol>& observer, bool async)
{
    if (broadcaster == nullptr || !observer)
        return;
    broadcaster->removeObserver(observer);
    broadcaster->addObserver(observer, async);
}

template<class Protocol>
void stopObserving(Mavix::Core::Broadcaster<Protocol>* broadcaster, const std::shared_ptr<Protocol>& observer)
{
    if (broadcaster != nullptr && observer)
        broadcaster->removeObserver(observer);
}

Mavix::Core::Broadcaster<Mavix::Graphics::UndoRedoProtocol>* undoBroadcasterOf(Mavix::Graphics::QvmScene* scene)
{
    return scene != nullptr ? scene->undoManager() : nullptr;
}

// The keys that lend a camera tool to the left button while held down.
enum class ECameraKind { eOrbit, ePan, eZoom };
const struct {
    int key;
    ECameraKind kind;
} kSpringLoadedKeys[] = {
    {Qt::Key_C, ECameraKind::eOrbit}, {Qt::Key_X, ECameraKind::ePan}, {Qt::Key_Z, ECameraKind::eZoom}};

bool springLoadedKind(int key, ECameraKind& kind)
{
    for (const auto& entry : kSpringLoadedKeys) {
        if (entry.key == key) {
            kind = entry.kind;
            return true;
        }
    }
    return false;
}

bool isOfSpringLoadedKind(int key, InteractiveTool* tool)
{
    ECameraKind kind{};
    if (!springLoadedKind(key, kind))
        return false;
    switch (kind) {
    case ECameraKind::eOrbit: return dynamic_cast<Orbit*>(tool) != nullptr;
    case ECameraKind::ePan: return dynamic_cast<Pan*>(tool) != nullptr;
    case ECameraKind::eZoom: return dynamic_cast<Zoom*>(tool) != nullptr;
    }
    return false;
}

bool isSpringLoadedKey(int key)
{
    ECameraKind kind{};
    return springLoadedKind(key, kind);
}

// Spring-loaded keys act only when pressed alone and not by auto-repeat.
bool isPlainKeyStroke(const QKeyEvent* event)
{
    return !event->isAutoRepeat() && event->modifiers() == Qt::NoModifier;
}

// The one local file a drag or drop may carry; empty unless it carries exactly one URL.
QString singleLocalFile(const QMimeData* data)
{
    if (data == nullptr || !data->hasUrls())
        return QString();
    const QList<QUrl> urls = data->urls();
    return urls.size() == 1 ? urls.first().toLocalFile() : QString();
}

} // namespace

MeshViewController::MeshViewController()
    : CmdsViewController(new MeshView()), d(std::make_unique<MeshViewControllerPrivate>(this))
{}

// An open still in flight hears nothing more: its reports are dropped.
MeshViewController::~MeshViewController()
{
    d->io.saveGate->close();
    if (d->io.operation)
        d->io.operation->detach();
}

QList<int> MeshViewController::springLoadedKeys()
{
    QList<int> keys;
    for (const auto& entry : kSpringLoadedKeys)
        keys.append(entry.key);
    return keys;
}

std::shared_ptr<InteractiveTool> MeshViewController::makeSpringLoadedTool(int key, MeshView* view)
{
    ECameraKind kind{};
    if (!springLoadedKind(key, kind))
        return {};
    switch (kind) {
    case ECameraKind::eOrbit: return std::make_shared<Orbit>(view);
    case ECameraKind::ePan: return std::make_shared<Pan>(view);
    case ECameraKind::eZoom: return std::make_shared<Zoom>(view);
    }
    return {};
}

// Accessors.

MeshView* MeshViewController::getView() const
{
    return qobject_cast<MeshView*>(CmdsViewController::getView());
}

Kvl::UiWidget::Widget3DEventHandler* MeshViewController::getWidget3DHandler() const
{
    return d->widgetHandler.data();
}

Mavix::Graphics::QvmScene* MeshViewController::getScene3D() const
{
    MeshView* view = getView();
    return view != nullptr ? view->getScene3D() : nullptr;
}

void MeshViewController::setScene3D(Mavix::Graphics::QvmScene* scene)
{
    if (MeshView* view = getView())
        view->setScene3D(scene);
}

Mavix::Graphics::QvmSelectionManager* MeshViewController::getSelectionManager() const
{
    MeshView* view = getView();
    return view != nullptr ? view->getSelectionManager() : nullptr;
}

Mavix::Graphics::CameraController* MeshViewController::getCameraController() const
{
    MeshView* view = getView();
    return view != nullptr ? view->getCameraController() : nullptr;
}

Mavix::Graphics::IRenderSettingController* MeshViewController::getRenderController() const
{
    MeshView* view = getView();
    return view != nullptr ? view->getRenderController() : nullptr;
}

void MeshViewController::setPerspectiveProjection(bool perspective)
{
    if (MeshView* view = getView())
        view->setPerspectiveProjection(perspective);
}

bool MeshViewController::isPerspectiveProjection() const
{
    MeshView* view = getView();
    return view != nullptr && view->isPerspectiveProjection();
}

void MeshViewController::postRender()
{
    if (MeshView* view = getView())
        view->update();
}

// Commands.

CommandBase* MeshViewController::addCommand(CommandBase* command)
{
    if (command == nullptr)
        return nullptr;
    // The manager would keep both, and lookups by id would never find the second.
    if (qobject_cast<CommandGroup*>(command) == nullptr && findCommand(command->commandId()) != nullptr)
        return nullptr;
    CommandBase* registered = CmdMgr::addCommand(command);
    if (registered != nullptr)
        addMeshObserver(registered->shared_from_this());
    return registered;
}

bool MeshViewController::removeCommand(CommandBase* command)
{
    if (command != nullptr && !command->weak_from_this().expired())
        removeMeshObserver(command->shared_from_this());
    return CmdMgr::removeCommand(command);
}

// Mesh observers. Each protocol has its broadcaster: the scene, the selection
// manager, the camera controller and the scene's undo manager. Commands hear
// the camera inline; the rest reach them on the main queue.

void MeshViewController::addMeshObserver(const std::shared_ptr<CommandBase>& command)
{
    if (!command)
        return;
    if (auto* group = qobject_cast<CommandGroup*>(command.get())) {
        // A copy: an observer's registration must not run over a bag that changes.
        const CommandBag children = group->commandBag();
        for (const Kvl::UiBase::CommandBagEntry& child : children)
            addMeshObserver(child.second);
    }
    Mavix::Graphics::QvmScene* scene = getScene3D();
    observe<Mavix::Graphics::SceneModifiedProtocol>(scene, asProtocol<Mavix::Graphics::SceneModifiedProtocol>(command),
                                                    true);
    observe<Mavix::Graphics::SelectionIsolationProtocol>(
        getSelectionManager(), asProtocol<Mavix::Graphics::SelectionIsolationProtocol>(command), true);
    observe<Mavix::Graphics::CameraChangeProtocol>(getCameraController(),
                                                   asProtocol<Mavix::Graphics::CameraChangeProtocol>(command), false);
    observe<Mavix::Graphics::UndoRedoProtocol>(undoBroadcasterOf(scene),
                                               asProtocol<Mavix::Graphics::UndoRedoProtocol>(command), true);
}

void MeshViewController::removeMeshObserver(const std::shared_ptr<CommandBase>& command)
{
    if (!command)
        return;
    if (auto* group = qobject_cast<CommandGroup*>(command.get())) {
        const CommandBag children = group->commandBag();
        for (const Kvl::UiBase::CommandBagEntry& child : children)
            removeMeshObserver(child.second);
    }
    Mavix::Graphics::QvmScene* scene = getScene3D();
    stopObserving<Mavix::Graphics::SceneModifiedProtocol>(scene,
                                                          asProtocol<Mavix::Graphics::SceneModifiedProtocol>(command));
    stopObserving<Mavix::Graphics::SelectionIsolationProtocol>(
        getSelectionManager(), asProtocol<Mavix::Graphics::SelectionIsolationProtocol>(command));
    stopObserving<Mavix::Graphics::CameraChangeProtocol>(getCameraController(),
                                                         asProtocol<Mavix::Graphics::CameraChangeProtocol>(command));
    stopObserving<Mavix::Graphics::UndoRedoProtocol>(undoBroadcasterOf(scene),
                                                     asProtocol<Mavix::Graphics::UndoRedoProtocol>(command));
}

void MeshViewController::addMeshObservers(CommandBag* bag)
{
    observe<Mavix::Graphics::SceneModifiedProtocol>(getScene3D(), selfAs<Mavix::Graphics::SceneModifiedProtocol>(),
                                                    false);
    const CommandBag commands = bag != nullptr ? *bag : commandBagCopy();
    for (const Kvl::UiBase::CommandBagEntry& entry : commands)
        addMeshObserver(entry.second);
}

void MeshViewController::removeMeshObservers(CommandBag* bag)
{
    stopObserving<Mavix::Graphics::SceneModifiedProtocol>(getScene3D(),
                                                          selfAs<Mavix::Graphics::SceneModifiedProtocol>());
    const CommandBag commands = bag != nullptr ? *bag : commandBagCopy();
    for (const Kvl::UiBase::CommandBagEntry& entry : commands)
        removeMeshObserver(entry.second);
}

// 3D widget handler.

QSharedPointer<Kvl::UiWidget::Widget3DEventHandler> MeshViewController::createWidget3DHandler()
{
    MeshView* view = getView();
    if (view == nullptr || view->getViewport() == nullptr)
        return {};
    return QSharedPointer<Kvl::UiWidget::Widget3DEventHandler>::create(view, view->getViewport());
}

void MeshViewController::add3DHandlers()
{
    d->widgetHandler = createWidget3DHandler();
}

void MeshViewController::remove3DHandlers()
{
    d->widgetHandler.reset();
}

// Life cycle.

void MeshViewController::viewDidLoad()
{
    CmdsViewController::viewDidLoad();
    MeshView* view = getView();
    if (view != nullptr)
        observe<MeshViewSceneChangeProtocol>(view, selfAs<MeshViewSceneChangeProtocol>(), false);
    add3DHandlers();
    pushCameraTools(view);
    // Reached by their shortcuts and ids; shown in no bar.
    registerCommand(new ResetCommand(this));
    registerCommand(new CancelCommand(this));
    registerCommand(new ShowStatusMsgCommand(this));
    registerCommand(new IsolateOutsideCommand(this));
    registerCommand(new AmbientOcclusionCommand(this));
    registerCommand(new OpenMeshCommand(this));
    registerCommand(new CloseMeshCommand(this));
    registerCommand(new SaveMeshCommand(this));
    registerCommand(new SaveAsMeshCommand(this));
    initializeUiPanels();
}

void MeshViewController::viewWillAppear()
{
    CmdsViewController::viewWillAppear();
    observe<Mavix::Graphics::SceneModifiedProtocol>(getScene3D(), selfAs<Mavix::Graphics::SceneModifiedProtocol>(),
                                                    false);
    postRender();
}

void MeshViewController::viewWillDisappear()
{
    CmdsViewController::viewWillDisappear();
    stopObserving<Mavix::Graphics::SceneModifiedProtocol>(getScene3D(),
                                                          selfAs<Mavix::Graphics::SceneModifiedProtocol>());
}

// A document that cannot be closed keeps the view, and everything hooked up to it.
bool MeshViewController::viewWillClose()
{
    if (!canShutdown())
        return false;
    removeMeshObservers();
    remove3DHandlers();
    if (MeshView* view = getView())
        stopObserving<MeshViewSceneChangeProtocol>(view, selfAs<MeshViewSceneChangeProtocol>());
    return CmdsViewController::viewWillClose();
}

// The observers and the widget handler belong to the view's viewport and
// scene: they leave the old view before it goes (a parentless old view is
// deleted by the move) and join the new one.
void MeshViewController::setView(Kvl::UiBase::BaseView* view)
{
    auto* meshView = qobject_cast<MeshView*>(view);
    MeshView* current = getView();
    if (meshView == nullptr || meshView == current)
        return;
    const bool loaded = isLoaded();
    if (loaded) {
        removeMeshObservers();
        remove3DHandlers();
        releaseToolsOf(current);
    }
    const std::shared_ptr<MeshViewSceneChangeProtocol> self = selfAs<MeshViewSceneChangeProtocol>();
    stopObserving<MeshViewSceneChangeProtocol>(current, self);
    CmdsViewController::setView(meshView);
    observe<MeshViewSceneChangeProtocol>(meshView, self, false);
    if (loaded) {
        pushCameraTools(meshView);
        add3DHandlers();
        addMeshObservers();
    }
}

bool MeshViewController::canShutdown()
{
    return closeFileSynchronously();
}

// Scene changes.

// Runs inline before the view swaps its scene, so the observers still leave
// the old scene. Until the new document has opened only Open can be used.
void MeshViewController::sceneWillChange(Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> /*oldScene*/,
                                         Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> newScene)
{
    removeMeshObservers();
    remove3DHandlers();

    const std::shared_ptr<Kvl::Data::KvlDocument> document =
        Kvl::Services::DocumentService::GetInstance().getDocumentbyScene(newScene.get());
    Kvl::Services::ApplicationService::GetInstance().setMainWindowTitle(document ? document->getFilePath() : QString());

    Kvl::UiBase::CommandContext locked = inactiveContext() | disabledContext();
    locked.overwrite(OpenMeshCommand::className(), CommandState(State(State::On), State(State::Unchanged)));
    setContext(locked);
}

void MeshViewController::sceneToBeModified(Mavix::Graphics::QvmScene* /*scene*/)
{
    postRender();
}

void MeshViewController::modelModified(Mavix::Graphics::QvmScene* /*scene*/, Hwx::Graphics::QVMRenderNode* /*model*/)
{
    if (Mavix::Graphics::QvmSelectionManager* selection = getSelectionManager())
        selection->refresh();
}

// Input. 3D widgets get the mouse first, but never while a tool is in the
// middle of an operation.

bool MeshViewController::mouseDoubleClick(QMouseEvent* event)
{
    if (offerToWidgets(&Kvl::UiWidget::Widget3DEventHandler::mouseDoubleClick, event))
        return true;
    return CmdsViewController::mouseDoubleClick(event);
}

bool MeshViewController::mouseMove(QMouseEvent* event)
{
    if (offerToWidgets(&Kvl::UiWidget::Widget3DEventHandler::mouseMove, event))
        return true;
    return CmdsViewController::mouseMove(event);
}

bool MeshViewController::mousePress(QMouseEvent* event)
{
    if (offerToWidgets(&Kvl::UiWidget::Widget3DEventHandler::mousePress, event))
        return true;
    return CmdsViewController::mousePress(event);
}

bool MeshViewController::mouseRelease(QMouseEvent* event)
{
    if (offerToWidgets(&Kvl::UiWidget::Widget3DEventHandler::mouseRelease, event))
        return true;
    const bool handled = CmdsViewController::mouseRelease(event);
    endSpringLoadedToolAfterItsDrag();
    return handled;
}

bool MeshViewController::mouseDragEnter(QDragEnterEvent* event)
{
    const QString path = singleLocalFile(event->mimeData());
    if (path.isEmpty() || !Kvl::Services::DocumentService::GetInstance().isDocumentTypeSupported(path))
        return false;
    event->acceptProposedAction();
    return true;
}

// Handled whenever the drop carried a URL, whatever the open answered: the
// open reports its own failures.
bool MeshViewController::mouseDrop(QDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (data == nullptr || !data->hasUrls() || data->urls().isEmpty())
        return false;
    const QString path = data->urls().first().toLocalFile();
    if (!path.isEmpty())
        (void)openFile(path);
    return true;
}

namespace {

// + (or =) and - (or _) resize the camera markers while they are shown.
bool stepCameraMarkers(const MeshViewController& controller, const QKeyEvent* event)
{
    auto* cameras = qobject_cast<DisplayCamerasCommand*>(controller.findCommand(DisplayCamerasCommand::className()));
    if (cameras == nullptr || !cameras->isChecked())
        return false;
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal: cameras->increaseWidgetSize(); return true;
    case Qt::Key_Minus:
    case Qt::Key_Underscore: cameras->decreaseWidgetSize(); return true;
    default: return false;
    }
}

} // namespace

bool MeshViewController::keyPress(QKeyEvent* event)
{
    if (stepCameraMarkers(*this, event))
        return true;
    if (isPlainKeyStroke(event) && isSpringLoadedKey(event->key()))
        beginSpringLoadedTool(event->key());
    const bool handled = CmdsViewController::keyPress(event);
    endSpringLoadedToolAfterItsDrag(); // Esc ends a drag too
    return handled;
}

// Only a plain press lends a tool, but its key may go up with a modifier held
// (Ctrl for a window zoom): the tool is given back all the same.
bool MeshViewController::keyRelease(QKeyEvent* event)
{
    if (!event->isAutoRepeat() && isSpringLoadedKey(event->key()))
        endSpringLoadedTool(event->key());
    return CmdsViewController::keyRelease(event);
}

// Private helpers.

template<class Protocol>
std::shared_ptr<Protocol> MeshViewController::selfAs()
{
    try {
        return Mavix::Objects::SharedObject<Kvl::UiBase::BaseViewController>::shared_from_this_as<Protocol>();
    } catch (const std::bad_weak_ptr&) {
        // Not owned yet, or already being destroyed: nothing can be registered.
        return {};
    }
}

bool MeshViewController::offerToWidgets(bool (Kvl::UiWidget::Widget3DEventHandler::*operation)(QMouseEvent*),
                                        QMouseEvent* event)
{
    if (getOperatingTool())
        return false;
    // Held for the call: a widget's signal may lead to a scene change that drops the handler.
    const QSharedPointer<Kvl::UiWidget::Widget3DEventHandler> handler = d->widgetHandler;
    return handler && ((*handler).*operation)(event);
}

// A tool of the key's kind already on the left button (chosen in the
// navigation bar) is left alone: nothing is pushed, and so nothing popped.
void MeshViewController::beginSpringLoadedTool(int key)
{
    if (d->springLoaded) {
        if (d->springLoaded->key == key)
            d->springLoaded->keyUp = false; // held again before its drag ended
        return;
    }
    if (isOfSpringLoadedKind(key, getTool(Kvl::UiBase::EToolActivationButton_Left).get()))
        return;
    const std::shared_ptr<InteractiveTool> tool = makeSpringLoadedTool(key, getView());
    if (!tool)
        return;
    auto pushed = std::make_unique<SpringLoadedTool>();
    pushed->key = key;
    pushed->context = pushContext(disabledContext() | inactiveContext(Kvl::Resource::String::TAG_SELECTION)
                                  | inactiveContext(Kvl::Resource::String::TAG_NAVIGATION));
    pushed->tool = tool;
    pushTool(Kvl::UiBase::EToolActivationButton_Left, tool);
    d->springLoaded = std::move(pushed);
}

void MeshViewController::endSpringLoadedTool(int key)
{
    if (!d->springLoaded || d->springLoaded->key != key)
        return;
    // A drag keeps the tool that began it: popped midway, the tool would take
    // its drawing with it and leave the camera in the middle of the drag.
    if (const std::shared_ptr<InteractiveTool> lent = d->springLoaded->tool.lock(); lent && lent->isOperating()) {
        d->springLoaded->keyUp = true;
        return;
    }
    const std::unique_ptr<SpringLoadedTool> pushed = std::move(d->springLoaded);
    const std::shared_ptr<InteractiveTool> tool = pushed->tool.lock();
    if (tool && getTool(Kvl::UiBase::EToolActivationButton_Left) == tool)
        (void)popTool(Kvl::UiBase::EToolActivationButton_Left);
    popContext(pushed->context);
}

void MeshViewController::endSpringLoadedToolAfterItsDrag()
{
    if (d->springLoaded && d->springLoaded->keyUp)
        endSpringLoadedTool(d->springLoaded->key);
}

void MeshViewController::pushCameraTools(MeshView* view)
{
    pushTool(Kvl::UiBase::EToolActivationButton_Middle, std::make_shared<Pan>(view));
    pushTool(Kvl::UiBase::EToolActivationButton_Right, std::make_shared<Orbit>(view));
    pushTool(Kvl::UiBase::EToolActivationButton_Wheel, std::make_shared<Zoom>(view));
}

// Tools keep a plain pointer to the view they were made for; none may outlive it.
void MeshViewController::releaseToolsOf(MeshView* view)
{
    if (view == nullptr)
        return;
    if (d->springLoaded) {
        popContext(d->springLoaded->context);
        d->springLoaded.reset();
    }
    for (const auto button : {Kvl::UiBase::EToolActivationButton_Wheel, Kvl::UiBase::EToolActivationButton_Left,
                              Kvl::UiBase::EToolActivationButton_Right, Kvl::UiBase::EToolActivationButton_Middle}) {
        while (getTool(button)->getView() == view)
            (void)popTool(button);
    }
}

void MeshViewController::registerCommand(CommandBase* command)
{
    CommandBase* registered = nullptr;
    try {
        registered = addCommand(command);
    } catch (const std::exception& error) {
        qWarning("A mesh view command was not registered: %s", error.what());
    }
    // A refused command nobody else owns would be leaked.
    if (registered == nullptr && command != nullptr && command->weak_from_this().expired())
        delete command;
}

} // namespace Kvl::UiToolkit
