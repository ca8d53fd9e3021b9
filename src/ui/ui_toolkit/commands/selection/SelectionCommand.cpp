/*
 * Runs window, lasso and brush selection on the left mouse button and announces the tool groups
 * that belong to them. A derived command makes its tool on the first checked execution, keeps it,
 * pushes it and sets the add and remove modes. It then calls SelectionCommand::onExecuteAsync,
 * which pops the tool on unchecking and refreshes the shared modes group. Callbacks from the
 * selection manager drive the isolation groups separately. Commands and groups are found by id
 * through the controller, and a missing one is skipped.
 */
#include <Mavix/Graphics/QvmSelectionManager.h>
#include <common_res/String.h>
#include <ui_base/command/CommandGroup.h>
#include <ui_base/tool/EToolActivationButton.h>
#include <ui_base/toolkit/QtUiToolkit.h>
#include <ui_toolkit/commands/display/SetBrushSizeCommand.h>
#include <ui_toolkit/commands/selection/SelectionCommand.h>
#include <ui_toolkit/commands/selection/SelectionModeCommands.h>
#include <ui_toolkit/meshview/MeshView.h>
#include <ui_toolkit/meshview/MeshViewController.h>
#include <ui_toolkit/tools/BrushSelection.h>
#include <ui_toolkit/tools/PolygonSelection.h>
#include <ui_toolkit/tools/WindowSelection.h>

namespace Kvl::UiToolkit {

namespace Str = Kvl::Resource::String;

using Kvl::UiBase::CommandGroup;
using Kvl::UiBase::DynamicCommandGroupStateProtocol;
using Kvl::UiBase::EToolActivationButton_Left;

namespace {

// Returns the base pointer type so that each kind of tool fits the same m_tool member.
template<class Tool>
std::shared_ptr<SelectionTool> makeTool(MeshViewController& controller)
{
    return std::make_shared<Tool>(controller.getView());
}

// Null counts as unchecked, so the result of findCommand can be passed in directly.
bool isCheckedCommand(const Kvl::UiBase::CommandBase* command)
{
    return command != nullptr && command->isChecked();
}

} // namespace

// SelectionCommand

SelectionCommand::SelectionCommand(MeshViewController* controller) : MeshCommand(controller)
{
    setExecutionQoS(Mavix::Core::eQoSMain);
    setCheckable(true);
}

SelectionCommand::~SelectionCommand() = default;

QStringList SelectionCommand::commandTags() const
{
    return MeshCommand::commandTags() << Kvl::Resource::String::TAG_SELECTION;
}

std::shared_ptr<SelectionTool> SelectionCommand::getSelectionTool() const
{
    return m_tool;
}

// Only stores the tool; it reaches the mouse button through pushSelectionTool, so it has to be set
// first.
void SelectionCommand::setSelectionTool(std::shared_ptr<SelectionTool> tool)
{
    m_tool = std::move(tool);
}

// Called from the derived constructors, because a virtual call made in the SelectionCommand
// constructor would not reach a derived class's commandId.
void SelectionCommand::describe(const QString& icon, const QString& text, const QString& toolTip)
{
    setObjectName(commandId());
    setIcon(Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(icon));
    setText(text);
    setToolTip(toolTip);
}

CommandGroup* SelectionCommand::findAttachedGroup(const QString& objectName) const
{
    MeshViewController* controller = getViewController();
    if (controller == nullptr)
        return nullptr;
    // A group's id is its class name followed by its object name. The cast yields null both for an
    // unknown id and for a command that is not a group.
    return qobject_cast<CommandGroup*>(controller->findCommand(CommandGroup::className() + objectName));
}

// The group is not touched directly: delegates are told that it began or ended. No earlier state
// is compared, so repeated calls announce it again.
void SelectionCommand::showGroup(CommandGroup* group, bool shown)
{
    if (group == nullptr)
        return;
    if (shown)
        delegate(&DynamicCommandGroupStateProtocol::commandGroupBegan, group);
    else
        delegate(&DynamicCommandGroupStateProtocol::commandGroupEnded, group);
}

void SelectionCommand::triggerModeCommandUnless(const QString& id, bool checked) const
{
    MeshViewController* controller = getViewController();
    Kvl::UiBase::CommandBase* command = controller != nullptr ? controller->findCommand(id) : nullptr;
    // Triggering a checkable command toggles it, so it must happen only when the state differs;
    // triggering an already checked command would switch it off.
    if (command != nullptr && command->isChecked() != checked)
        command->trigger();
}

void SelectionCommand::pushSelectionTool()
{
    MeshViewController* controller = getViewController();
    if (controller == nullptr || !m_tool)
        return;
    // Compares the instance, not the type. Two checked executions in a row thus leave one entry,
    // and the single pop on unchecking removes it.
    if (controller->getTool(EToolActivationButton_Left) == m_tool)
        return;
    controller->pushTool(EToolActivationButton_Left, m_tool);
}

bool SelectionCommand::onExecuteAsync(bool checked)
{
    MeshViewController* controller = getViewController();
    if (controller == nullptr)
        return false;
    // Pops only this command's own tool. If another selection command has already pushed its tool
    // on top, that one stays.
    if (!checked && m_tool && controller->getTool(EToolActivationButton_Left) == m_tool)
        (void)controller->popTool(EToolActivationButton_Left);

    CommandGroup* modes = findAttachedGroup(Kvl::Resource::String::COMMAND_TOOLPANEL_GROUP_ATTACHED_SELECTION);
    if (modes == nullptr)
        return false;
    // The modes group serves all three selection commands, so its visibility depends on their
    // joint state. If window is unchecked while lasso is checked, anyChecked is true and the group
    // stays announced.
    bool anyChecked = false;
    for (const QString& id :
         {WindowSelectionCommand::className(), BrushSelectionCommand::className(), LassoSelectionCommand::className()})
        anyChecked = anyChecked || isCheckedCommand(controller->findCommand(id));
    showGroup(modes, anyChecked);
    return true;
}

// Follows the selection itself, not the checked commands, so the isolation group can appear
// whichever way the selection was made.
void SelectionCommand::selectionModified(Mavix::Graphics::QvmSelectionManager* /*manager*/, bool hasSelection)
{
    showGroup(findAttachedGroup(Kvl::Resource::String::COMMAND_TOOLPANEL_GROUP_ATTACHED_ISOLATION), hasSelection);
}

void SelectionCommand::isolationModified(Mavix::Graphics::QvmSelectionManager* /*manager*/, bool isolated)
{
    showGroup(findAttachedGroup(Kvl::Resource::String::COMMAND_TOOLPANEL_GROUP_ATTACHED_ENDISOLATION), isolated);
}

// Window and lasso: a selection starts with both modes off.

namespace {

// Clears each mode in two places: the command, so that its button is unchecked, and the manager,
// so that the mode is off even when no command is found. Without a manager the buttons are still
// reset.
void switchModesOff(SelectionCommand& command)
{
    Mavix::Graphics::QvmSelectionManager* manager = command.getSelectionManager();
    MeshViewController* controller = command.getViewController();
    for (const QString& id : {AddSelectionCommand::className(), RemoveSelectionCommand::className()}) {
        Kvl::UiBase::CommandBase* mode = controller != nullptr ? controller->findCommand(id) : nullptr;
        if (isCheckedCommand(mode))
            mode->trigger();
        if (manager == nullptr)
            continue;
        if (id == AddSelectionCommand::className())
            manager->setAdditiveMode(false);
        else
            manager->setSubtractiveMode(false);
    }
}

} // namespace

WindowSelectionCommand::WindowSelectionCommand(MeshViewController* controller) : SelectionCommand(controller)
{
    describe(QStringLiteral("tp_selwindow"), Str::SELECTION_WINDOW_BUTTON_TEXT, Str::SELECTION_WINDOW_TOOLTIP);
}

WindowSelectionCommand::~WindowSelectionCommand() = default;

Kvl::UiBase::CommandState WindowSelectionCommand::defaultCommandState() const
{
    return Kvl::UiBase::CommandState(Kvl::UiBase::State(true), Kvl::UiBase::State(true));
}

bool WindowSelectionCommand::onExecuteAsync(bool checked)
{
    MeshViewController* controller = getViewController();
    if (checked && controller != nullptr) {
        // The tool is made once and reused, which keeps the instance comparisons on pushing and
        // popping valid across executions.
        if (!getSelectionTool())
            setSelectionTool(makeTool<WindowSelection>(*controller));
        pushSelectionTool();
        switchModesOff(*this);
    }
    (void)SelectionCommand::onExecuteAsync(checked);
    // The base result is dropped, so a missing controller or modes group does not make the command
    // report failure.
    return true;
}

LassoSelectionCommand::LassoSelectionCommand(MeshViewController* controller) : SelectionCommand(controller)
{
    describe(QStringLiteral("tp_selboundary"), Str::SELECTION_LASSO_BUTTON_TEXT, Str::SELECTION_LASSO_TOOLTIP);
}

LassoSelectionCommand::~LassoSelectionCommand() = default;

// Takes the same steps as window selection, with a PolygonSelection as the tool. Unchecking skips
// the block and leaves the pop to the base class.
bool LassoSelectionCommand::onExecuteAsync(bool checked)
{
    MeshViewController* controller = getViewController();
    if (checked && controller != nullptr) {
        if (!getSelectionTool())
            setSelectionTool(makeTool<PolygonSelection>(*controller));
        pushSelectionTool();
        switchModesOff(*this);
    }
    (void)SelectionCommand::onExecuteAsync(checked);
    return true;
}

// Brush

BrushSelectionCommand::BrushSelectionCommand(MeshViewController* controller) : SelectionCommand(controller)
{
    describe(QStringLiteral("tp_selsurfacebrush"), Str::SELECTION_BRUSH_BUTTON_TEXT, Str::SELECTION_BRUSH_TOOLTIP);
}

BrushSelectionCommand::~BrushSelectionCommand() = default;

// Hands out the stored tool as a brush; null until the first checked execution has made one.
std::shared_ptr<BrushSelection> BrushSelectionCommand::getSelectionTool() const
{
    return std::dynamic_pointer_cast<BrushSelection>(SelectionCommand::getSelectionTool());
}

// The brush-size command keeps the first tool it gets for its life.
void BrushSelectionCommand::handOverToBrushSize(MeshViewController& controller) const
{
    auto* brushSize = qobject_cast<SetBrushSizeCommand*>(controller.findCommand(SetBrushSizeCommand::className()));
    // A raw pointer shares no ownership: m_tool here keeps the brush alive. Do not replace that
    // tool later, since the size command would go on holding the first one.
    if (brushSize != nullptr && brushSize->brushSelection() == nullptr)
        brushSize->setBrushSelection(getSelectionTool().get());
}

bool BrushSelectionCommand::onExecuteAsync(bool checked)
{
    MeshViewController* controller = getViewController();
    CommandGroup* brushSize =
        findAttachedGroup(Kvl::Resource::String::COMMAND_TOOLPANEL_GROUP_ATTACHED_WRAPAROUNDBRUSHSIZE);
    if (controller == nullptr) {
        // A checked button with no brush behind it would mislead.
        if (checked)
            setChecked(false);
        return false;
    }
    if (checked) {
        if (!getSelectionTool())
            setSelectionTool(makeTool<BrushSelection>(*controller));
        // Set on every checked execution, so a reused brush also starts again with faces.
        getSelectionTool()->SetBrushType(Mavix::Graphics::eBrushFaces);
        // Needs the tool made above; before that there would be only a null pointer to hand over.
        handOverToBrushSize(*controller);
        pushSelectionTool();
        // Unlike window and lasso, the brush starts in add mode. The command is triggered only if
        // unchecked, and the manager is then set directly, so the mode holds even when the command
        // is not found.
        triggerModeCommandUnless(AddSelectionCommand::className(), true);
        if (Mavix::Graphics::QvmSelectionManager* manager = getSelectionManager())
            manager->setAdditiveMode(true);
    }
    // The size group follows this command's flag alone, whereas the modes group handled by the
    // base call depends on all three selection commands.
    showGroup(brushSize, checked);
    (void)SelectionCommand::onExecuteAsync(checked);
    return true;
}

} // namespace Kvl::UiToolkit
