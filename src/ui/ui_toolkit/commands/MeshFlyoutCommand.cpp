/*
 * Runs the life of a command that works through a flyout panel over the mesh view. onBeforeExecute
 * lets it run only with a mesh controller and a main model. onBegin then marks it active, may ask
 * the user, readies the panel, connects to the view and observes its scene before handing over to
 * the subclass through onSafeBegin. onFinalize takes this apart again, dropping the connections
 * first and the active flag last. Both methods depend on that flag, which makes a repeated begin
 * or a late finalize do nothing.
 */
#include <Mavix/Graphics/QvmSelectionManager.h>
#include <common_res/String.h>
#include <ui_base/button/ToolButton.h>
#include <ui_base/dialog/TaskDialog.h>
#include <ui_base/flyout/FlyoutBase.h>
#include <ui_base/toolkit/ScopedConnection.h>
#include <ui_base/view/CmdsViewController.h>
#include <ui_toolkit/commands/MeshFlyoutCommand.h>
#include <ui_toolkit/commands/MeshViewAccess.h>
#include <ui_toolkit/meshview/MeshView.h>
#include <ui_toolkit/meshview/MeshViewController.h>

#include <QList>
#include <QMetaObject>
#include <QSharedPointer>
#include <QWidget>

namespace Kvl::UiToolkit {

class MeshFlyoutCommandPrivate {
public:
    // Filled by safeConnect and emptied by onFinalize, so a connection kept here lasts for one
    // activation at most.
    QList<QSharedPointer<Kvl::UiBase::ScopedConnection>> safeConnections;
    bool promptToContinue = false;
    QPair<QString, QString> promptTexts;
    bool clickAnywhereToDismiss = false;
};

namespace {

// Written in Qt's normalized form, without spaces or the prefix that SIGNAL() adds, because
// indexOfSignal compares against exactly that form.
const char* const MOUSE_PRESSED_SIGNAL = "MousePressed(bool)";

// Lets onBegin test the view before connecting by name. A null object simply has no signal.
bool HasSignal(const QObject* object, const char* normalizedSignature)
{
    return object != nullptr && object->metaObject()->indexOfSignal(normalizedSignature) >= 0;
}

} // namespace

// With a null controller, or one that has no view, the command is still built but is added to no
// widget as an action.
MeshFlyoutCommand::MeshFlyoutCommand(QWidget* flyoutWidget, MeshViewController* controller)
    : Kvl::UiBase::FlyoutCommand(flyoutWidget, controller), d(std::make_unique<MeshFlyoutCommandPrivate>())
{
    // The view offers no scene-reset signal: a swap reaches an active command
    // through sceneWillChange alone.
    if (MeshView* view = getView())
        view->addAction(this);
}

MeshFlyoutCommand::~MeshFlyoutCommand() = default;

QStringList MeshFlyoutCommand::commandTags() const
{
    return FlyoutCommand::commandTags() << Kvl::Resource::String::TAG_MESH << Kvl::Resource::String::TAG_EDIT;
}

// Ignoring a foreign controller keeps the last mesh controller in place, so the getters below
// don't turn null because of it.
void MeshFlyoutCommand::setViewController(Kvl::UiBase::CmdsViewController* controller)
{
    if (MeshViewAccess::Controller(controller) != nullptr)
        FlyoutCommand::setViewController(controller);
}

bool MeshFlyoutCommand::clickAnywhereToDismiss() const
{
    return d->clickAnywhereToDismiss;
}

void MeshFlyoutCommand::setClickAnywhereToDismiss(bool dismiss)
{
    d->clickAnywhereToDismiss = dismiss;
}

MeshViewController* MeshFlyoutCommand::getViewController() const
{
    return MeshViewAccess::Controller(CommandBase::getViewController());
}

MeshView* MeshFlyoutCommand::getView() const
{
    return MeshViewAccess::View(getViewController());
}

Mavix::Graphics::QvmScene* MeshFlyoutCommand::getScene3D() const
{
    return MeshViewAccess::Scene(getView());
}

Mavix::Graphics::CameraController* MeshFlyoutCommand::getCameraController() const
{
    return MeshViewAccess::Camera(getView());
}

Mavix::Graphics::IRenderSettingController* MeshFlyoutCommand::getRenderController() const
{
    return MeshViewAccess::RenderSettings(getView());
}

Mavix::Graphics::QvmSelectionManager* MeshFlyoutCommand::getSelectionManager() const
{
    return MeshViewAccess::Selection(getView());
}

// The controller and model are tested before the base class is asked, so a refusal here leaves the
// base untouched. The scene needs no null check of its own, as HasMainModel answers false for
// null.
bool MeshFlyoutCommand::onBeforeExecute()
{
    if (getViewController() == nullptr || !MeshViewAccess::HasMainModel(getScene3D()))
        return false;
    return FlyoutCommand::onBeforeExecute();
}

// Called by onFinalize after the base has finished, while the command still counts as active.
// Without a viewport there is no selection manager and nothing is refreshed.
void MeshFlyoutCommand::onRestoreView()
{
    if (Mavix::Graphics::QvmSelectionManager* selection = getSelectionManager())
        selection->refresh();
}

// Neither scene is used: the swap alone ends the command. It arrives only while
// registerForSceneChanges has the command observing the view.
void MeshFlyoutCommand::sceneWillChange(Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene>,
                                        Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene>)
{
    if (Kvl::UiBase::FlyoutBase* panel = flyout())
        panel->CloseMe();
}

// Connects by signature text, so a misspelt signal or slot shows up only at run time, as false.
// The failed connection object dies on return instead of entering the list.
bool MeshFlyoutCommand::safeConnect(const QObject* sender, const char* signal, const QObject* receiver,
                                    const char* method, Qt::ConnectionType type)
{
    auto connection = QSharedPointer<Kvl::UiBase::ScopedConnection>::create(sender, signal, receiver, method, type);
    if (!connection->IsConnected())
        return false;
    d->safeConnections.append(connection);
    return true;
}

bool MeshFlyoutCommand::promptToContinue() const
{
    return d->promptToContinue;
}

void MeshFlyoutCommand::setPromptToContinue(bool prompt)
{
    d->promptToContinue = prompt;
}

const QPair<QString, QString>& MeshFlyoutCommand::promptToContinueText() const
{
    return d->promptTexts;
}

void MeshFlyoutCommand::setPromptToContinueText(const QPair<QString, QString>& texts)
{
    d->promptTexts = texts;
}

// Compares with Yes alone, so whatever else the dialog returns counts as a refusal. The question
// is parented to the flyout widget's parent, or to nothing when there is no widget.
bool MeshFlyoutCommand::askToContinue()
{
    QWidget* widget = simpleFlyout();
    const int answer = Kvl::UiBase::TaskDialog::showMessage(
        widget != nullptr ? widget->parentWidget() : nullptr, d->promptTexts.first, d->promptTexts.second,
        UiToolkit::EDialogButtons_NoYes, UiToolkit::EDialogIcon_Warning);
    return answer == UiToolkit::EDialogResult_Yes;
}

// Adding and removing pass through the same checks. Asking for a shared pointer to an object that
// no shared_ptr owns would throw std::bad_weak_ptr, hence the test on the weak reference first.
void MeshFlyoutCommand::registerForSceneChanges(bool add)
{
    MeshView* view = getView();
    // Only an owned command can be observed through a weak reference.
    if (view == nullptr || weak_from_this().expired())
        return;
    std::shared_ptr<MeshViewSceneChangeProtocol> self = shared_from_this_as<MeshViewSceneChangeProtocol>();
    if (add)
        view->addObserver(self, true);
    else
        view->removeObserver(self);
}

void MeshFlyoutCommand::onBegin()
{
    if (isActive())
        return;
    // Marked first, so a trigger while the question is open starts nothing.
    setIsActive(true);
    // A refusal returns before anything is connected or registered, so the active flag is all that
    // has to be undone.
    if (d->promptToContinue && !askToContinue()) {
        Kvl::UiBase::FlyoutBase* panel = flyout();
        if (auto* button = panel != nullptr ? qobject_cast<Kvl::UiBase::ToolButton*>(panel->ToolButton()) : nullptr)
            button->SuppressClickedHandler(true);
        setIsActive(false);
        return;
    }
    // The panel is enabled and taken out of busy mode at each accepted begin, before the subclass
    // hook can use it.
    if (Kvl::UiBase::FlyoutBase* panel = flyout()) {
        panel->setEnabled(true);
        panel->OnExitBusyMode();
    }
    MeshView* view = getView();
    // HasSignal also covers a missing view, so safeConnect never gets a null sender here.
    if (d->clickAnywhereToDismiss && HasSignal(view, MOUSE_PRESSED_SIGNAL))
        safeConnect(view, SIGNAL(MousePressed(bool)), this, SLOT(onMeshViewMousePressed(bool)));
    // Observing starts before the base and the subclass begin, so a scene swap during their work
    // already reaches sceneWillChange.
    registerForSceneChanges(true);
    FlyoutCommand::onBegin();
    onSafeBegin();
}

void MeshFlyoutCommand::onFinalize()
{
    if (!isActive())
        return;
    // Dropped first, so these connections can't call into the subclass while onSafeFinalize takes
    // its state apart.
    d->safeConnections.clear();
    onSafeFinalize();
    FlyoutCommand::onFinalize();
    onRestoreView();
    registerForSceneChanges(false);
    // Cleared last: an onBegin that arrives during the steps above still finds the command active
    // and returns.
    setIsActive(false);
}

void MeshFlyoutCommand::onMeshViewMousePressed(bool pressed)
{
    // The signal reports press and release alike; only the press ends the command.
    if (pressed)
        onExitCommand();
}

} // namespace Kvl::UiToolkit
