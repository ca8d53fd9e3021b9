/*
 * Runs the smooth boundary tool on the current selection, with a flyout whose opening pushes a
 * boundary brush and whose closing clears the selection and removes that brush. onExecuteAsync
 * takes the selection, passes it to the viewport tool and turns the status into a result and an
 * end message. The panel sits in a frame made by the toolkit, and the destructor deletes that
 * frame when it has no parent.
 */
#include "SmoothBoundaryCommand.h"

#include "SmoothBoundaryFlyout.h"

#include <Mavix/Graphics/QvmSelectionManager.h>
#include <Mavix/Graphics/QvmSelectionSet.h>
#include <app_edit/workspace/GraphicsSystem.h>
#include <common_res/String.h>
#include <ui_base/command/CommandContext.h>
#include <ui_base/command/CommandState.h>
#include <ui_base/command/State.h>
#include <ui_base/flyout/FlyoutBase.h>
#include <ui_base/toolkit/QtUiToolkit.h>
#include <ui_toolkit/commands/display/DisplayModeCommands.h>

namespace Kvl::AppEdit {

namespace {

constexpr double kBoundaryBrushSize = 2.0;

} // namespace

SmoothBoundaryCommand::SmoothBoundaryCommand(EditableMeshVC* controller)
    : SmoothBoundaryCommand(new SmoothBoundaryFlyout(controller), controller)
{}

// Takes the panel as an argument because the base class needs it for the frame before m_panel is
// initialised.
SmoothBoundaryCommand::SmoothBoundaryCommand(SmoothBoundaryFlyout* panel, EditableMeshVC* controller)
    : EditSelectionFlyoutCommand(
        Kvl::UiBase::QtUiToolkit::Instance().CreateFlyout(Kvl::Resource::String::MESH_SMOOTH_BOUNDARY_BUTTON_TEXT,
                                                          panel, nullptr, true, false, true, false),
        controller),
      m_panel(panel)
{
    setObjectName(QStringLiteral("smooth boundary"));
    setIcon(Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(QStringLiteral("ap_smoothboundary")));
    setText(Kvl::Resource::String::MESH_SMOOTH_BOUNDARY_BUTTON_TEXT);
    setToolTip(Kvl::Resource::String::MESH_SMOOTHBOUNDARY_TOOLTIP);
    setCheckable(false);
    setExecutionQoS(Mavix::Core::eQoSBackground);
    enableExecutionNotification(true);
}

SmoothBoundaryCommand::~SmoothBoundaryCommand()
{
    // A frame with a parent is left to that parent, since Qt parents delete their children; one
    // without a parent is deleted here.
    if (Kvl::UiBase::FlyoutBase* frame = flyout(); frame != nullptr && frame->parent() == nullptr)
        delete frame;
}

SmoothBoundaryFlyout* SmoothBoundaryCommand::panel() const
{
    return m_panel;
}

bool SmoothBoundaryCommand::onExecuteAsync(bool)
{
    // The AutoPtr holds the set for the whole call, as the tool gets only the raw pointer.
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmSelectionSet> selection = takeSelection();
    const int32_t status =
        GraphicsSystem::RunViewportTool(getView(), Mavix::Graphics::EQvmToolKind::SmoothBoundary, selection.get());
    const bool succeeded = GraphicsSystem::Succeeded(status);
    // The message is set on success too, as an empty text, so no failure text remains from an
    // earlier run.
    setEndMessage(succeeded ? QString()
                            : QString(Kvl::Resource::String::MESH_SMOOTH_BOUNDARY_OPERATION_FAIL_INDICATOR));
    return succeeded;
}

Kvl::UiBase::CommandContext SmoothBoundaryCommand::getBeginCommandContext() const
{
    using Kvl::UiBase::State;
    // Starts from the base context and overwrites the entry of the solid with wireframe mode
    // alone.
    Kvl::UiBase::CommandContext context = EditSelectionFlyoutCommand::getBeginCommandContext();
    context.overwrite(Kvl::UiToolkit::SolidWithWireframeDisplayModeCommand::className(),
                      Kvl::UiBase::CommandState(State(State::Unchanged), State(State::On)));
    return context;
}

// The selection made before stays: Apply may smooth it at once.
void SmoothBoundaryCommand::onSafeBegin()
{
    switchSelectionModesOff();
    pushBrush(Mavix::Graphics::eBrushBoundary, kBoundaryBrushSize);
    // Called by hand because a selection made before the panel opened brings no change of its own
    // to react to.
    selectionModified(getSelectionManager(), hasSelection());
}

void SmoothBoundaryCommand::onSafeFinalize()
{
    if (Mavix::Graphics::QvmSelectionManager* selection = getSelectionManager())
        selection->clearSelection();
    // Stands outside the check above, so the brush pushed in onSafeBegin goes even when there is
    // no selection manager.
    removeBrush();
}

} // namespace Kvl::AppEdit
