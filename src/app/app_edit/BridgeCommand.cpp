/*
 * Joins two picked stretches of mesh boundary by running the bridge tool on the current selection.
 * A click in the panel arrives as a signal at one of two slots, which stores the fill type and
 * starts an execution; onExecuteAsync then takes the selection, runs the tool and leaves the
 * outcome as the end message. Beginning the command sets up display and brush, and selection
 * changes after that keep the panel's buttons in step.
 */
#include "BridgeCommand.h"

#include "BridgeToolFlyout.h"
#include "GraphicsSystem.h"

#include <Mavix/Graphics/QvmSelectionManager.h>
#include <Mavix/Graphics/QvmSelectionSet.h>
#include <common_res/String.h>
#include <ui_base/command/CommandContext.h>
#include <ui_base/command/CommandState.h>
#include <ui_base/command/State.h>
#include <ui_base/flyout/FlyoutBase.h>
#include <ui_base/toolkit/QtUiToolkit.h>
#include <ui_toolkit/commands/display/DisplayModeCommands.h>
#include <ui_toolkit/commands/selection/SelectionModeCommands.h>
#include <ui_toolkit/meshview/MeshViewController.h>

namespace Kvl::AppEdit {

BridgeCommand::BridgeCommand(EditableMeshVC* controller) : BridgeCommand(new BridgeToolFlyout(), controller) {}

// The public constructor creates the panel and passes it on, so that one pointer can serve both
// the flyout handed to the base and m_panel, which is initialised after the base.
BridgeCommand::BridgeCommand(BridgeToolFlyout* panel, EditableMeshVC* controller)
    : EditSelectionFlyoutCommand(
        Kvl::UiBase::QtUiToolkit::Instance().CreateFlyout(Kvl::Resource::String::MESH_BRIDGE_WIDGET_TITLE, panel,
                                                          nullptr, true, false, false, false),
        controller),
      m_panel(panel)
{
    setObjectName(commandId());
    setIcon(Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(QStringLiteral("ap_bridge")));
    setText(Kvl::Resource::String::MESH_BRIDGE_BUTTON_TEXT);
    setToolTip(Kvl::Resource::String::MESH_BRIDGE_TOOLTIP);
    setExecutionQoS(Mavix::Core::eQoSBackground);
    enableExecutionNotification(true);
    connect(panel, &BridgeToolFlyout::FlatFill, this, &BridgeCommand::onFlatFill);
    connect(panel, &BridgeToolFlyout::SmoothFill, this, &BridgeCommand::onSmoothFill);
}

BridgeCommand::~BridgeCommand()
{
    // A frame with a Qt parent is deleted by that parent; one without a parent has to be deleted
    // here or it would leak.
    if (Kvl::UiBase::FlyoutBase* frame = flyout(); frame != nullptr && frame->parent() == nullptr)
        delete frame;
}

BridgeToolFlyout* BridgeCommand::panel() const
{
    return m_panel;
}

void BridgeCommand::onFlatFill()
{
    bridge(Mavix::Graphics::eFillFlat);
}

void BridgeCommand::onSmoothFill()
{
    bridge(Mavix::Graphics::eFillSmooth);
}

void BridgeCommand::bridge(Mavix::Graphics::EQvmFillType mode)
{
    // Must be stored before onExecute, since onExecuteAsync reads the fill type from this member
    // and its bool argument cannot carry it.
    m_fillMode = mode;
    (void)onExecute(false);
}

bool BridgeCommand::onExecuteAsync(bool)
{
    // The local pointer holds the set until the function returns, so the raw pointer given to the
    // tool stays valid for the whole run.
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmSelectionSet> selection = takeSelection();
    const int32_t status =
        GraphicsSystem::RunFillTool(getView(), Mavix::Graphics::EQvmToolKind::Bridge, m_fillMode, selection.get());
    const bool succeeded = GraphicsSystem::Succeeded(status);
    // Set on both outcomes, so that a success after a failure replaces the old failure text with
    // an empty one.
    setEndMessage(succeeded ? QString() : QString(Kvl::Resource::String::MESH_BRIDGE_OPERATION_FAIL_INDICATOR));
    return succeeded;
}

Kvl::UiBase::CommandContext BridgeCommand::getBeginCommandContext() const
{
    using Kvl::UiBase::State;
    Kvl::UiBase::CommandContext context = EditSelectionFlyoutCommand::getBeginCommandContext();
    // The first state is "enabled", the second "checked": the wireframe display is switched on
    // while its availability is left unchanged.
    context.overwrite(Kvl::UiToolkit::SolidWithWireframeDisplayModeCommand::className(),
                      Kvl::UiBase::CommandState(State(State::Unchanged), State(State::On)));
    return context;
}

// Brush strokes add to the selection, so that the two edges can be picked
// one after the other.
void BridgeCommand::onSafeBegin()
{
    EditSelectionFlyoutCommand::onSafeBegin();
    // A selection may already exist when the command begins, so the buttons take their state from
    // it here instead of waiting for the next selectionModified.
    if (m_panel)
        m_panel->setFillEnabled(hasSelection());
    if (Kvl::UiToolkit::MeshViewController* controller = getViewController())
        if (Kvl::UiBase::CommandBase* add = controller->findCommand(Kvl::UiToolkit::AddSelectionCommand::className()))
            if (add->isCheckable() && !add->isChecked())
                add->trigger();
    pushBrush(Mavix::Graphics::eBrushFaces, 0.0);
}

void BridgeCommand::onSafeFinalize()
{
    removeBrush();
}

void BridgeCommand::selectionModified(Mavix::Graphics::QvmSelectionManager*, bool hasSelection)
{
    if (m_panel)
        m_panel->setFillEnabled(hasSelection);
}

} // namespace Kvl::AppEdit
