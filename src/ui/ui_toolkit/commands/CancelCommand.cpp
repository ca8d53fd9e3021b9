#include <Mavix/Graphics/QvmSelectionManager.h>
#include <ui_base/tool/InteractiveTool.h>
#include <ui_toolkit/commands/CancelCommand.h>
#include <ui_toolkit/commands/navigation/NavCommand.h>
#include <ui_toolkit/commands/navigation/NavCommandGroup.h>
#include <ui_toolkit/meshview/MeshViewController.h>
#include <ui_toolkit/tools/SelectionTool.h>

#include <QKeySequence>

namespace Kvl::UiToolkit {

namespace {

// The last step back: the navigation bar's default mode. A selection tool
// on the left button is the user's choice and stays.
bool CheckDefaultNavigation(MeshViewController& controller)
{
    if (dynamic_cast<SelectionTool*>(controller.getTool(Kvl::UiBase::EToolActivationButton_Left).get()) != nullptr)
        return false;
    auto* group = qobject_cast<NavCommandGroup*>(controller.findCommand(NavCommandGroup::className()));
    if (group == nullptr)
        return false;
    const std::shared_ptr<NavCommand> command = group->getDefaultAction().lock();
    if (!command)
        return false;
    command->setChecked(true);
    return true;
}

} // namespace

CancelCommand::CancelCommand(MeshViewController* controller) : MeshCommand(controller)
{
    setObjectName(className());
    setShortcut(QKeySequence(Qt::Key_Escape));
    // Reached only by its key, with no text of its own: the shortcut page
    // reads what it does from the tool tip.
    setToolTip(tr("Cancel the running operation; else clear the selection; else go back to the navigation "
                  "bar's default mode"));
}

CancelCommand::~CancelCommand() = default;

Kvl::UiBase::CommandState CancelCommand::defaultCommandState() const
{
    return Kvl::UiBase::CommandState(Kvl::UiBase::State::On, Kvl::UiBase::State::Off);
}

// The operation is ended as its release would end it, so the tool's own
// end-of-operation work runs; the restart then drops whatever else it held.
bool CancelCommand::cancelOperatingTool(MeshViewController& controller)
{
    const std::shared_ptr<Kvl::UiBase::InteractiveTool> tool = controller.getOperatingTool();
    if (!tool || !tool->cancelOperation())
        return false;
    tool->deactivate();
    tool->activate();
    return true;
}

bool CancelCommand::clearSelection(MeshViewController& controller)
{
    Mavix::Graphics::QvmSelectionManager* selection = controller.getSelectionManager();
    if (selection == nullptr || !selection->hasSelection())
        return false;
    selection->clearSelection();
    return true;
}

bool CancelCommand::onExecuteAsync(bool)
{
    MeshViewController* controller = getViewController();
    if (controller == nullptr || getScene3D() == nullptr)
        return false;
    if (cancelOperatingTool(*controller))
        return true;
    if (controller->onEsc())
        return true;
    if (clearSelection(*controller))
        return true;
    return CheckDefaultNavigation(*controller);
}

} // namespace Kvl::UiToolkit
