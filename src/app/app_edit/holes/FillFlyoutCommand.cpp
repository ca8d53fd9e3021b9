/*
 * Runs one fill tool on the selection from a flyout with two buttons. A click goes through fill(),
 * which stores the mode and starts the command; onExecuteAsync() then takes the selection, runs
 * the tool with that mode and sets the end message.
 */
#include "FillFlyoutCommand.h"

#include "FillButtonsPanel.h"

#include <Mavix/Graphics/QvmSelectionSet.h>
#include <app_edit/workspace/GraphicsSystem.h>
#include <ui_base/command/CommandContext.h>
#include <ui_base/command/CommandState.h>
#include <ui_base/command/State.h>
#include <ui_base/flyout/FlyoutBase.h>
#include <ui_base/toolkit/QtUiToolkit.h>
#include <ui_toolkit/commands/display/DisplayModeCommands.h>

namespace Kvl::AppEdit {

FillFlyoutCommand::FillFlyoutCommand(FillButtonsPanel* panel, const QString& title, Mavix::Graphics::EQvmToolKind tool,
                                     const Kvl::Resource::Text& failureText, Mavix::Graphics::EQvmFillType mode,
                                     EditableMeshVC* controller)
    : EditSelectionFlyoutCommand(
        Kvl::UiBase::QtUiToolkit::Instance().CreateFlyout(title, panel, nullptr, true, false, false, false),
        controller),
      m_tool(tool), m_failureText(failureText), m_fillMode(mode)
{
    // The tool runs in the background, so its outcome reaches the user through the execution
    // notice and the end message.
    setExecutionQoS(Mavix::Core::eQoSBackground);
    enableExecutionNotification(true);
    connect(panel, &FillButtonsPanel::FlatFill, this, &FillFlyoutCommand::onFlatFill);
    connect(panel, &FillButtonsPanel::SmoothFill, this, &FillFlyoutCommand::onSmoothFill);
}

FillFlyoutCommand::~FillFlyoutCommand()
{
    // A frame with a parent is deleted by that parent under Qt's ownership rule; deleting it here
    // is only for one that has none.
    if (Kvl::UiBase::FlyoutBase* frame = flyout(); frame != nullptr && frame->parent() == nullptr)
        delete frame;
}

void FillFlyoutCommand::onFlatFill()
{
    fill(Mavix::Graphics::eFillFlat);
}

void FillFlyoutCommand::onSmoothFill()
{
    fill(Mavix::Graphics::eFillSmooth);
}

void FillFlyoutCommand::fill(Mavix::Graphics::EQvmFillType mode)
{
    // Must be stored before the start, because onExecuteAsync() reads the mode from the member and
    // not from an argument.
    m_fillMode = mode;
    (void)onExecute(false);
}

bool FillFlyoutCommand::onExecuteAsync(bool)
{
    // Held in a local pointer so that the set outlives the tool run, which gets only a raw
    // pointer.
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmSelectionSet> selection = takeSelection();
    const int32_t status = GraphicsSystem::RunFillTool(getView(), m_tool, m_fillMode, selection.get());
    const bool succeeded = GraphicsSystem::Succeeded(status);
    // Success sets an empty text, so the message of an earlier failed run is replaced.
    setEndMessage(succeeded ? QString() : QString(m_failureText));
    return succeeded;
}

Kvl::UiBase::CommandContext FillFlyoutCommand::getBeginCommandContext() const
{
    using Kvl::UiBase::State;
    // Starts from the base class's context and overwrites just the wireframe display entry,
    // keeping the rest.
    Kvl::UiBase::CommandContext context = EditSelectionFlyoutCommand::getBeginCommandContext();
    context.overwrite(Kvl::UiToolkit::SolidWithWireframeDisplayModeCommand::className(),
                      Kvl::UiBase::CommandState(State(State::Unchanged), State(State::On)));
    return context;
}

} // namespace Kvl::AppEdit
